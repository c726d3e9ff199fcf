/*
 * Chooses a language file's encoding from its byte-order mark and decodes its bytes.
 * DetectEncoding names the encoding, ByteOrderMarkLength tells the caller how many mark bytes to
 * skip, and DecodeText converts the rest. Files without a mark are read as UTF-8 when they are
 * valid UTF-8 and as Windows-1252 otherwise.
 */
#include "lang/textdecoding.h"

#include <QStringDecoder>

#include <array>

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEBom[] = "\xFF\xFE";
constexpr char kUtf16BEBom[] = "\xFE\xFF";

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; its five unassigned bytes keep their
// C1 control code, as the Windows converter does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(QByteArrayView bytes)
{
    // Each byte gives one output character, so the text is sized once; bytes outside 0x80-0x9F map
    // to the same code point.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// The caller has already removed the byte-order mark it expects; any other mark is text, so
// the decoder must not drop it.
QStringDecoder decoderFor(QStringConverter::Encoding encoding)
{
    // Stateless keeps no partial sequence from a previous call, so each decode stands alone.
    return QStringDecoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder = decoderFor(encoding);
    return decoder.decode(bytes);
}

} // namespace

bool IsValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8 = decoderFor(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);  // decodes only when converted to text
    Q_UNUSED(text);
    // An empty input counts as valid UTF-8.
    return !utf8.hasError();
}

TextEncoding DetectEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf16LEBom))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith(kUtf16BEBom))
        return TextEncoding::Utf16BE;
    if (bytes.startsWith(kUtf8Bom))
        return TextEncoding::Utf8;
    return TextEncoding::Ansi;
}

qsizetype ByteOrderMarkLength(QByteArrayView bytes, TextEncoding encoding)
{
    QByteArrayView bom;
    switch (encoding) {
    case TextEncoding::Ansi: return 0;
    case TextEncoding::Utf8: bom = kUtf8Bom; break;
    case TextEncoding::Utf16LE: bom = kUtf16LEBom; break;
    case TextEncoding::Utf16BE: bom = kUtf16BEBom; break;
    }
    // A mark of another encoding is not skipped and reaches the decoder as text.
    return bytes.startsWith(bom) ? bom.size() : 0;
}

QString DecodeText(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Ansi:
        // The check runs on each file rather than once per reader, so a reader fixed to Ansi still
        // reads a later UTF-8 file as UTF-8.
        return IsValidUtf8(bytes) ? decodeWith(QStringConverter::Utf8, bytes) : decodeCp1252(bytes);
    case TextEncoding::Utf8: return decodeWith(QStringConverter::Utf8, bytes);
    case TextEncoding::Utf16LE: return decodeWith(QStringConverter::Utf16LE, bytes);
    case TextEncoding::Utf16BE: return decodeWith(QStringConverter::Utf16BE, bytes);
    }
    return {};
}
