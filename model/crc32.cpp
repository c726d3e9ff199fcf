/*
 * Computes the reflected CRC-32 bit by bit without a lookup table, for raw bytes and for an image,
 * and writes a checksum as fixed-width hex text.
 */
#include "model/crc32.h"

std::uint32_t Crc32(QByteArrayView bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t ImageCrc32(const ImageBytes &image)
{
    return Crc32(QByteArrayView(reinterpret_cast<const char *>(image.data()), qsizetype(image.size())));
}

QString Crc32Text(std::uint32_t crc)
{
    // Zero-padded to eight digits: 0x1F is written 0x0000001F.
    return QStringLiteral("0x") + QString::number(crc, 16).rightJustified(8, u'0').toUpper();
}
