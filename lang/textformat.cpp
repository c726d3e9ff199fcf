#include "lang/textformat.h"

#include "lang/commanderror.h"

#include <algorithm>

namespace {

CommandError malformed(const QString &pattern, qsizetype position)
{
    return CommandError("The text \"" + pattern + "\" has a malformed placeholder at character "
                        + QString::number(position + 1) + ".");
}

CommandError missingValue(const QString &pattern, QStringView placeholder, qsizetype count)
{
    return CommandError("The text \"" + pattern + "\" has no value for its placeholder \""
                        + placeholder.toString() + "\" (" + QString::number(count)
                        + " value(s) given).");
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString FormatText(const QString &pattern, const QStringList &values)
{
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c != u'%') {
            result.append(c);
            ++i;
            continue;
        }
        const qsizetype start = i++;
        if (i < pattern.size() && pattern.at(i) == u'%') {
            result.append(u'%');
            ++i;
            continue;
        }
        qsizetype index = next;
        if (i < pattern.size() && isDigit(pattern.at(i))) {
            index = 0;
            while (i < pattern.size() && isDigit(pattern.at(i))) {
                // Saturates once out of range, so a long digit run cannot overflow.
                index = std::min<qsizetype>(index * 10 + pattern.at(i).digitValue(), values.size());
                ++i;
            }
            if (i >= pattern.size() || pattern.at(i) != u':')
                throw malformed(pattern, start);
            ++i;
        }
        if (i >= pattern.size() || (pattern.at(i) != u's' && pattern.at(i) != u'S'))
            throw malformed(pattern, start);
        ++i;
        if (index >= values.size())
            throw missingValue(pattern, QStringView(pattern).sliced(start, i - start), values.size());
        result.append(values.at(index));
        next = index + 1;
    }
    return result;
}
