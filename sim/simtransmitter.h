#pragma once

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
    static constexpr int MemorySize = 256;
    static constexpr int RadioIdAddress = 0x30;
    static constexpr int FirmwareTypeAddress = 46;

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
