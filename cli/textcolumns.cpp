/*
 * Formats hexadecimal numbers and image addresses, and pads text into terminal columns. The
 * padding is measured by display width per code point, so that combining marks and wide characters
 * keep the columns aligned.
 */
#include "cli/textcolumns.h"

#include <QList>

QString Hex(int value, int digits)
{
    // digits is a minimum, not a cap: Hex(10, 1) gives "A" and Hex(300, 2) gives "12C".
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

QString Address(int address)
{
    return QStringLiteral("0x") + Hex(address, 2);
}

qsizetype DisplayWidth(const QString &text)
{
    qsizetype width = 0;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        // Marks and format characters take no column of their own.
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Other_Format)
            continue;
        // Code points in these ranges count as two columns.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F)
                          || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
                          || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6)
                          || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF)
                          || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

QString Column(const QString &text, qsizetype width)
{
    const qsizetype shown = DisplayWidth(text);
    // "abc" at width 6 becomes "abc   ". "abcdef" at width 6 becomes "abcdef " with one space, so
    // adjacent cells never run together.
    return shown < width ? text + QString(width - shown, u' ') : text + u' ';
}
