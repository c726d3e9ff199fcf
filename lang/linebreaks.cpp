/*
 * Copies the text one character at a time, writing one "\n" for each break and skipping the second
 * half of a "\r\n" or "\n\r" pair.
 */
#include "lang/linebreaks.h"

QString UnifyLineBreaks(const QString &text)
{
    QString unified;
    unified.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            unified.append(c);
            continue;
        }
        unified.append(u'\n');
        const QChar partner = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < text.size() && text.at(i + 1) == partner)
            ++i;
    }
    return unified;
}
