/*
 * Expands translator patterns and lists the value indices they use. Both are driven by one
 * scanner, so they agree on what a placeholder is. ScanPattern walks the pattern once and hands
 * each literal character and each placeholder to two callbacks. FormatText appends the literals
 * and looked-up values, while PatternValueIndices only collects the indices. Errors leave as
 * CommandError, carrying the whole pattern.
 */
#include "lang/textformat.h"

#include "lang/commanderror.h"

#include <algorithm>

namespace {

CommandError malformed(const QString &pattern, qsizetype position)
{
    // The scanner's position is zero-based, so 1 is added; a bad "%x" at the very start is
    // reported as character 1.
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

namespace {

// Walks a pattern once: literal text goes to literal(QChar), every placeholder to
// value(index, placeholder text). Indices saturate at limit, so a long digit run cannot overflow.
template <typename Literal, typename Value>
void ScanPattern(const QString &pattern, qsizetype limit, Literal literal, Value value)
{
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c != u'%') {
            literal(c);
            ++i;
            continue;
        }
        const qsizetype start = i++;
        if (i < pattern.size() && pattern.at(i) == u'%') {
            literal(u'%');
            ++i;
            continue;
        }
        qsizetype index = next;
        if (i < pattern.size() && isDigit(pattern.at(i))) {
            index = 0;
            while (i < pattern.size() && isDigit(pattern.at(i))) {
                // Saturating keeps a long digit run from overflowing. With limit 3, "%12:s" reads
                // 1, then min(12, 3) = 3, which FormatText then finds missing.
                index = std::min<qsizetype>(index * 10 + pattern.at(i).digitValue(), limit);
                ++i;
            }
            // A digit run must be followed by ':' before the type letter, so "%1s" is malformed
            // and reported at its '%'.
            if (i >= pattern.size() || pattern.at(i) != u':')
                throw malformed(pattern, start);
            ++i;
        }
        if (i >= pattern.size() || (pattern.at(i) != u's' && pattern.at(i) != u'S'))
            throw malformed(pattern, start);
        ++i;
        value(index, QStringView(pattern).sliced(start, i - start));
        // After a saturated index, next can reach limit + 1; a following "%s" still fails the
        // value lookup in FormatText.
        next = index + 1;
    }
}

} // namespace

QString FormatText(const QString &pattern, const QStringList &values)
{
    QString result;
    // Only a starting size: the result grows past it as values are appended.
    result.reserve(pattern.size());
    ScanPattern(
        pattern, values.size(), [&result](QChar c) { result.append(c); },
        [&](qsizetype index, QStringView placeholder) {
            // Because limit is values.size(), any index that is too high or saturated ends here,
            // and the error names the placeholder as written, e.g. "%5:s".
            if (index >= values.size())
                throw missingValue(pattern, placeholder, values.size());
            result.append(values.at(index));
        });
    return result;
}

QList<int> PatternValueIndices(const QString &pattern)
{
    // Indices above 9999 read as 9999.
    constexpr qsizetype Limit = 9999;
    QList<int> indices;
    ScanPattern(
        pattern, Limit, [](QChar) {},
        [&indices](qsizetype index, QStringView) { indices.append(int(index)); });
    return indices;
}
