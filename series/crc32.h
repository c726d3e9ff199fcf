#pragma once

#include <QByteArrayView>

#include <cstdint>

// CRC-32 as zlib, PNG and Ethernet compute it (reflected polynomial 0xEDB88320, initial value and
// final XOR 0xFFFFFFFF): "123456789" gives 0xCBF43926.
std::uint32_t Crc32(QByteArrayView bytes);
