#include "series/csv.h"

#include <algorithm>
#include <utility>

namespace {
constexpr QChar Quote = u'"';

bool IsLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

constexpr QChar Apostrophe = u'\'';

// Whether a spreadsheet would run the field as a formula once its leading apostrophes are gone.
bool StartsFormula(QStringView field)
{
    const qsizetype start = std::find_if(field.begin(), field.end(), [](QChar c) { return c != Apostrophe; }) - field.begin();
    return start < field.size() && QStringView(u"=+-@\t\r").contains(field[start]);
}
} // namespace

namespace Csv {

Table Parse(QStringView text, QChar delimiter)
{
    Table table;
    QStringList record;
    QString field;
    qsizetype line = 1;
    qsizetype recordLine = 1;
    bool inRecord = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (!inRecord) {
            inRecord = true;
            recordLine = line;
        }
        if (c == Quote && field.isEmpty()) {
            // A quoted field: up to the quote that is not doubled.
            qsizetype j = i + 1;
            for (;;) {
                const qsizetype close = text.indexOf(Quote, j);
                if (close < 0) {
                    field += text.mid(j);
                    table.unclosedQuote = true;
                    i = size;
                    break;
                }
                const QStringView part = text.mid(j, close - j);
                line += part.count(u'\n');
                field += part;
                if (close + 1 < size && text[close + 1] == Quote) {
                    field += Quote;
                    j = close + 2;
                    continue;
                }
                i = close;
                break;
            }
            continue;
        }
        if (c == delimiter) {
            record.append(std::exchange(field, QString()));
        } else if (IsLineEnd(c)) {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            ++line;
            record.append(std::exchange(field, QString()));
            table.records.append(std::exchange(record, QStringList()));
            table.lines.append(recordLine);
            inRecord = false;
        } else {
            // Plain characters up to the next delimiter, quote or line end, in one piece.
            qsizetype j = i + 1;
            while (j < size && text[j] != delimiter && !IsLineEnd(text[j]) && text[j] != Quote)
                ++j;
            field += text.mid(i, j - i);
            i = j - 1;
        }
    }
    if (inRecord) {
        record.append(field);
        table.records.append(record);
        table.lines.append(recordLine);
        table.lastUnended = true;
    }
    return table;
}

bool IsBlank(const QStringList &record)
{
    return std::all_of(record.begin(), record.end(), [](const QString &field) { return field.trimmed().isEmpty(); });
}

QString Line(const QStringList &fields, QChar delimiter, QStringView lineEnd)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += delimiter;
        const QString &field = fields.at(i);
        if (field.contains(delimiter) || field.contains(Quote) || field.contains(u'\r') || field.contains(u'\n')) {
            QString quoted = field;
            line += Quote + quoted.replace(Quote, QStringLiteral("\"\"")) + Quote;
        } else {
            line += field;
        }
    }
    line += lineEnd;
    return line;
}

QString Guarded(const QString &field)
{
    return StartsFormula(field) ? Apostrophe + field : field;
}

QString Unguarded(const QString &field)
{
    return field.startsWith(Apostrophe) && StartsFormula(field) ? field.mid(1) : field;
}

QChar GuessDelimiter(QStringView text)
{
    bool quoted = false;
    for (QChar c : text) {
        if (c == Quote)
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u';' || c == u'\t')
            return c;
        else if (IsLineEnd(c))
            break;
    }
    return u',';
}

} // namespace Csv
