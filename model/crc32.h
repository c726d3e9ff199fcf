#pragma once

#include "model/progdata.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// CRC-32 as zlib, PNG and Ethernet compute it (reflected polynomial 0xEDB88320, initial value and
// final XOR 0xFFFFFFFF): "123456789" gives 0xCBF43926.
std::uint32_t Crc32(QByteArrayView bytes);
// Of the 256 bytes of an image, as a save writes them into a configuration file.
std::uint32_t ImageCrc32(const ImageBytes &image);
// A checksum as the site log and the papers write it: 0x and eight upper-case hex digits, so that
// a spreadsheet keeps it a text.
QString Crc32Text(std::uint32_t crc);
