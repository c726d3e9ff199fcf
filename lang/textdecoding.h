#pragma once

#include <QByteArrayView>
#include <QString>

// Ansi is the system code page of a text without byte-order mark. This platform has none,
// so such a text is UTF-8 when its bytes are valid UTF-8 and Windows-1252 otherwise.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The encoding that the byte-order mark at the start of bytes names; Ansi without one.
TextEncoding DetectEncoding(QByteArrayView bytes);
// Length of encoding's byte-order mark when bytes start with it, else 0.
qsizetype ByteOrderMarkLength(QByteArrayView bytes, TextEncoding encoding);
// Whether the bytes are valid UTF-8, which decides how an Ansi text is read.
bool IsValidUtf8(QByteArrayView bytes);
// Never fails: bytes that are invalid in the encoding become replacement characters.
QString DecodeText(QByteArrayView bytes, TextEncoding encoding);
