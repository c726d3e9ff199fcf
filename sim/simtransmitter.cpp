/*
 * Keeps a transmitter's parameter memory in a fixed byte array, reached through addresses that
 * wrap modulo MemorySize. Most other members build on read and write.
 */
#include "sim/simtransmitter.h"

#include <QFile>

QByteArray SimTransmitter::builtInImage()
{
    QByteArray image(MemorySize, '\0');
    image[RadioIdAddress] = 0x12;
    image[RadioIdAddress + 1] = 0x34;
    image[FirmwareTypeAddress] = 25;
    return image;
}

std::optional<SimTransmitter> SimTransmitter::fromImage(const QByteArray &image)
{
    // Any other size is refused, so an image never fills memory only partly.
    if (image.size() != MemorySize)
        return std::nullopt;
    SimTransmitter transmitter;
    transmitter.write(0, image);
    return transmitter;
}

std::optional<SimTransmitter> SimTransmitter::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than an image is enough to tell that the file is not one.
    return fromImage(file.read(MemorySize + 1));
}

QByteArray SimTransmitter::memory() const
{
    return read(0, MemorySize);
}

QByteArray SimTransmitter::radioId() const
{
    return read(RadioIdAddress, 2).toHex().toUpper();
}

bool SimTransmitter::setRadioId(const QByteArray &radioId)
{
    const QByteArray bytes = QByteArray::fromHex(radioId);
    // The hex round trip requires four characters that decode to exactly two bytes. Example:
    // "ab12" passes as 0xAB 0x12, because lower case compares equal after toUpper.
    if (radioId.size() != 4 || bytes.size() != 2 || bytes.toHex().toUpper() != radioId.toUpper())
        return false;
    write(RadioIdAddress, bytes);
    return true;
}

int SimTransmitter::firmwareType() const
{
    // The element is an unsigned byte, so the result lies between 0 and 255.
    return m_memory[FirmwareTypeAddress];
}

QByteArray SimTransmitter::read(int address, int count) const
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(m_memory[static_cast<std::size_t>((address + i) % MemorySize)]);
    return bytes;
}

void SimTransmitter::write(int address, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        m_memory[static_cast<std::size_t>((address + i) % MemorySize)] = static_cast<std::uint8_t>(bytes[i]);
}
