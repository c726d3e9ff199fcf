/*
 * Reads and writes delimited text. Reader takes text in chunks through Feed and keeps its quote
 * state, a pending carriage return, the open record and the line count between calls, so a field,
 * a quoted line break or a CRLF may be split across chunks. Finish closes a record left without a
 * line end, and Take hands out the finished records in order. Parse runs one reader over a whole
 * text. Line writes a record back, while Guarded and Unguarded add and remove the apostrophe that
 * keeps a spreadsheet from running a field as a formula.
 */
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
    // Leading apostrophes are skipped: "'=SUM" starts at index 1 and its '=' counts, so Guarded
    // turns it into "''=SUM" and Unguarded turns that back again.
    const qsizetype start = std::find_if(field.begin(), field.end(), [](QChar c) { return c != Apostrophe; }) - field.begin();
    return start < field.size() && QStringView(u"=+-@\t\r").contains(field[start]);
}
} // namespace

namespace Csv {

void Reader::Feed(QStringView text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        // A CR ends the record at once; an LF right after it, even at the start of the next chunk,
        // is then skipped, so CRLF ends one record, not two.
        if (std::exchange(m_afterCr, false) && c == u'\n') {
            ++i;
            continue;
        }
        if (!m_inRecord) {
            m_inRecord = true;
            m_record.line = m_line;
        }
        if (m_state == State::QuoteInQuoted) {
            // A doubled quote stands for one; any other character follows the closed field.
            if (c == Quote) {
                m_field += Quote;
                ++m_record.length;
                m_state = State::Quoted;
                ++i;
                continue;
            }
            m_state = State::Plain;
        }
        if (m_state == State::Quoted) {
            // Up to the next quote, in one piece.
            const qsizetype close = text.indexOf(Quote, i);
            const qsizetype end = close < 0 ? size : close;
            const QStringView part = text.sliced(i, end - i);
            // Only LFs are counted here, so a line break inside quotes advances the line number
            // only where it has an LF.
            m_line += part.count(u'\n');
            m_field += part;
            m_record.length += end - i;
            if (close >= 0) {
                m_state = State::QuoteInQuoted;
                ++m_record.length;
            }
            // Steps past the closing quote; with no quote in this chunk it goes past the end,
            // leaving the state Quoted for the next Feed.
            i = end + 1;
            continue;
        }
        // A quote opens a quoted field only at the field's start; one in the middle of a field
        // falls to the plain branch and is kept as a character.
        if (c == Quote && m_field.isEmpty()) {
            m_state = State::Quoted;
            ++m_record.length;
            ++i;
        } else if (c == m_delimiter) {
            EndField();
            ++m_record.length;
            ++i;
        } else if (IsLineEnd(c)) {
            ++m_line;
            EndField();
            EndRecord();
            m_afterCr = c == u'\r';
            ++i;
        } else {
            // Plain characters up to the next delimiter, quote or line end, in one piece.
            qsizetype j = i + 1;
            while (j < size && text[j] != m_delimiter && !IsLineEnd(text[j]) && text[j] != Quote)
                ++j;
            m_field += text.sliced(i, j - i);
            m_record.length += j - i;
            i = j;
        }
    }
}

void Reader::Finish()
{
    if (!m_inRecord)
        return;
    // Only a record with text after the last line end reaches here, marked unended, and marked
    // unclosed when it is still inside quotes.
    m_record.unended = true;
    m_record.unclosedQuote = m_state == State::Quoted;
    m_state = State::Plain;
    EndField();
    EndRecord();
}

bool Reader::Take(Record &record)
{
    if (m_ready.isEmpty())
        return false;
    record = m_ready.takeFirst();
    return true;
}

void Reader::EndField()
{
    m_record.fields.append(std::exchange(m_field, QString()));
}

void Reader::EndRecord()
{
    m_ready.append(std::exchange(m_record, Record()));
    m_inRecord = false;
}

Table Parse(QStringView text, QChar delimiter)
{
    Reader reader(delimiter);
    reader.Feed(text);
    reader.Finish();
    Table table;
    Reader::Record record;
    while (reader.Take(record)) {
        table.records.append(record.fields);
        table.lines.append(record.line);
        // Overwritten on each record, so these two flags describe the last one, the only one
        // Finish can mark.
        table.lastUnended = record.unended;
        table.unclosedQuote = record.unclosedQuote;
    }
    return table;
}

bool IsBlank(const QStringList &record)
{
    // An empty record counts as blank too.
    return std::all_of(record.begin(), record.end(), [](const QString &field) { return field.trimmed().isEmpty(); });
}

QString Line(const QStringList &fields, QChar delimiter, QStringView lineEnd)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += delimiter;
        const QString &field = fields.at(i);
        // Only a field with the delimiter, a quote or a line break is quoted, with each quote
        // inside doubled: a"b becomes "a""b".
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
    // Removes one apostrophe only where the rest would still start a formula, so "'abc" stays as
    // it is.
    return field.startsWith(Apostrophe) && StartsFormula(field) ? field.mid(1) : field;
}

QChar GuessDelimiter(QStringView text)
{
    // The first semicolon or tab outside quotes on the first line decides; a doubled quote flips
    // the flag twice and leaves it as it was.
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
