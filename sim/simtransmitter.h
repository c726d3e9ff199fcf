#pragma once

#include "model/progdata.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// A virtual transmitter: its 256-byte parameter memory, with the radio ID at 0x30-0x31 and the
// firmware type at 46.
class SimTransmitter
{
public:
    static constexpr int MemorySize = MemoryMap::ImageSize;
    static constexpr int RadioIdAddress = MemoryMap::RadioId;
    static constexpr int FirmwareTypeAddress = MemoryMap::FirmwareType;

    // The transmitter qmv-sim holds when given none: radio ID 1234, firmware type 25, every
    // other byte 0.
    static QByteArray builtInImage();

    // image must hold exactly 256 bytes.
    static std::optional<SimTransmitter> fromImage(const QByteArray &image);
    static std::optional<SimTransmitter> fromFile(const QString &path);

    QByteArray memory() const;
    QByteArray radioId() const;                 // four uppercase hex digits
    bool setRadioId(const QByteArray &radioId); // four hex digits
    int firmwareType() const;

    // Bytes from address on, wrapping past 0xFF.
    QByteArray read(int address, int count) const;
    void write(int address, const QByteArray &bytes);

private:
    std::array<std::uint8_t, MemorySize> m_memory{};
};
