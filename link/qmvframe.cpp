/*
 * Builds and checks QMV frames, in which a payload is wrapped in STX, two uppercase hex digits of
 * its 8-bit byte sum, and ETX. BuildQmvFrame writes the frame into a caller's buffer with a
 * trailing zero byte, and QmvFrameOf wraps it for QByteArray. EvaluateQmvReply turns received
 * bytes into a bare byte, a payload copied into a QmvReply, or nothing.
 */
#include "link/qmvframe.h"

#include <cstring>

namespace {

char HexDigit(int nibble)
{
    // nibble is 0 to 15. Uppercase letters match what DigitValue accepts, so built frames pass
    // IsValidQmvFrame.
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
}

// Only '0'-'9' and 'A'-'F' carry a value; -1 for everything else.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::uint8_t QmvChecksum(const char *payload, int size)
{
    std::uint8_t sum = 0;
    for (int i = 0; i < size; ++i)
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(payload[i]));
    return sum;
}

int BuildQmvFrame(const char *payload, int size, char *out, int outSize, std::uint8_t &checksum)
{
    const int length = size + QmvFrame::Overhead;
    // The + 1 leaves room for the zero byte, so a 3-byte payload needs an outSize of 8.
    if (size < 0 || length + 1 > outSize)
        return 0;
    checksum = QmvChecksum(payload, size);
    out[0] = QmvFrame::Stx;
    std::memcpy(out + 1, payload, static_cast<std::size_t>(size));
    // A checksum of 0x3C is written as '3', then 'C'.
    out[size + 1] = HexDigit(checksum >> 4);
    out[size + 2] = HexDigit(checksum & 0x0F);
    out[size + 3] = QmvFrame::Etx;
    out[length] = '\0';
    return length;
}

QByteArray QmvFrameOf(const QByteArray &payload)
{
    // Sized to fit exactly, so the build succeeds for any payload; truncate then drops the zero
    // byte.
    QByteArray frame(payload.size() + QmvFrame::Overhead + 1, '\0');
    std::uint8_t checksum = 0;
    const int length = BuildQmvFrame(payload.constData(), static_cast<int>(payload.size()),
                                     frame.data(), static_cast<int>(frame.size()), checksum);
    frame.truncate(length);
    return frame;
}

bool IsValidQmvFrame(const char *bytes, int count)
{
    // count >= 4 keeps both checksum digits after the STX. A four-byte frame with an empty payload
    // is valid when its digits are "00".
    if (count < QmvFrame::Overhead || bytes[0] != QmvFrame::Stx || bytes[count - 1] != QmvFrame::Etx)
        return false;
    const int high = DigitValue(bytes[count - 3]);
    const int low = DigitValue(bytes[count - 2]);
    if (high < 0 || low < 0)
        return false;
    return QmvChecksum(bytes + 1, count - QmvFrame::Overhead) == high * 16 + low;
}

int EvaluateQmvReply(const char *bytes, int count, QmvReply &reply)
{
    if (count <= 0)
        return 0;
    // A single byte is taken as it is, with no check.
    if (count == 1) {
        reply[0] = bytes[0];
        return 1;
    }
    const int dataSize = count - QmvFrame::Overhead;
    // Capping count at ReceiveRoom keeps the payload and its zero byte inside reply: 250 bytes
    // give 246 data bytes.
    if (count > QmvFrame::ReceiveRoom || !IsValidQmvFrame(bytes, count))
        return 0;
    std::memcpy(reply.data(), bytes + 1, static_cast<std::size_t>(dataSize));
    reply[static_cast<std::size_t>(dataSize)] = '\0';
    return dataSize;
}
