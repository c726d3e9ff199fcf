#include "model/progdata.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Editing control codes that the key validators let through: copy, backspace, paste, cut.
bool IsEditingControlCode(char16_t code)
{
    return code == 3 || code == 8 || code == 22 || code == 24;
}

bool IsAsciiDigit(char16_t code)
{
    return code >= u'0' && code <= u'9';
}

// -1 when the character is not a hexadecimal digit.
int HexDigitValue(char16_t code)
{
    if (IsAsciiDigit(code))
        return code - u'0';
    if (code >= u'A' && code <= u'F')
        return code - u'A' + 10;
    if (code >= u'a' && code <= u'f')
        return code - u'a' + 10;
    return -1;
}

bool IsScanBlank(char16_t code)
{
    return code == u' ' || (code >= u'\t' && code <= u'\r');
}

// The "%x" conversion: blanks, an optional sign, an optional 0x prefix, then hex digits.
// Nothing scanned gives 0; a minus sign negates in unsigned arithmetic, as the C scan does.
std::uint32_t ScanHex(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsScanBlank(text.at(i).unicode()))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // "0x" counts as a prefix only before a digit; otherwise its 0 is the number.
    if (i + 2 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')
        && HexDigitValue(text.at(i + 2).unicode()) >= 0) {
        i += 2;
    }
    std::uint32_t value = 0;
    for (; i < n; ++i) {
        const int digit = HexDigitValue(text.at(i).unicode());
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return negative ? 0u - value : value;
}

// A data record is a NUL-terminated string; anything after a NUL is not part of it.
qsizetype RecordLength(const QByteArray &reply)
{
    return static_cast<qsizetype>(qstrnlen(reply.constData(), static_cast<size_t>(reply.size())));
}

} // namespace

bool ProgData::IsHexKey(QChar ch)
{
    return HexDigitValue(ch.unicode()) >= 0 || IsEditingControlCode(ch.unicode());
}

bool ProgData::IsDecimalKey(QChar ch)
{
    return IsAsciiDigit(ch.unicode()) || IsEditingControlCode(ch.unicode());
}

QString ProgData::ByteToHex(std::uint8_t b)
{
    return QString::fromLatin1(ByteToHexChars(b));
}

QByteArray ProgData::ByteToHexChars(std::uint8_t b)
{
    const char pair[2] = {HexDigits[b >> 4], HexDigits[b & 0x0F]};
    return QByteArray(pair, 2);
}

int ProgData::HexPairToByte(char high, char low)
{
    const auto worth = [](char c) {
        return std::max(0, HexDigitValue(static_cast<unsigned char>(c)));
    };
    return 16 * worth(high) + worth(low);
}

int ProgData::HexByteFrom(const QString &text, int first, int second)
{
    if (first < 1 || second < 1 || text.size() < first || text.size() < second)
        return 0;
    const auto low8 = [&text](int pos) {
        return static_cast<char>(text.at(pos - 1).unicode() & 0xFF);
    };
    return HexPairToByte(low8(first), low8(second));
}

int ProgData::HexByteAt(const QString &text, int pos)
{
    return HexByteFrom(text, pos, pos + 1);
}

QString ProgData::RadioIdToText(const std::uint8_t *id)
{
    if (id[0] == 0 && id[1] == 0)
        return QString();
    return ByteToHex(id[0]) + ByteToHex(id[1]);
}

void ProgData::TextToRadioId(const QString &text, std::uint8_t *id)
{
    const std::uint32_t value = (text.isEmpty() || text.size() > 4) ? 0 : ScanHex(text);
    id[0] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    id[1] = static_cast<std::uint8_t>(value & 0xFF);
}

QByteArray ProgData::TextToBytes(const QString &text)
{
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text.at(i).unicode() & 0xFF);
    return bytes;
}

bool ProgData::StoreDataReply(const QByteArray &reply, std::uint8_t marker)
{
    const qsizetype length = RecordLength(reply);
    const char *chars = reply.constData();
    // Pair k occupies characters 2k and 2k + 1; -1 when the record does not hold it in full.
    const auto pair = [&](qsizetype k) {
        return 2 * k + 1 < length ? HexPairToByte(chars[2 * k], chars[2 * k + 1]) : -1;
    };
    const auto store = [&](int position, int value) {
        if (value < 0 || position >= MemoryMap::ImageSize)
            return;
        Image[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(value);
        Received[static_cast<std::size_t>(position)] = marker;
    };

    store(MemoryMap::RadioId, pair(0));
    store(MemoryMap::RadioId + 1, pair(1));
    const int count = pair(2);
    const int start = pair(3);
    if (count < 0 || start < 0)
        return true;
    for (int i = 0; i < count; ++i)
        store(start + i, pair(4 + i));
    return true;
}

QString ProgData::ReplyRadioId(const QByteArray &reply)
{
    if (RecordLength(reply) < 10)
        return QString();
    return QString::fromLatin1(reply.constData(), 4);
}

void ProgData::ClearReceived()
{
    Received.fill(0);
}

void ProgData::TakeSnapshot()
{
    SavedImage = Image;
    CheckImage = Image;
}

bool ProgData::IsUnchanged() const
{
    return SavedImage == CheckImage;
}
