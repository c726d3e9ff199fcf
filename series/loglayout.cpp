/*
 * Maps a log schema's columns to their places in a file's records. The constructor gives a new
 * log's layout, and FromHeader matches a file's header names to the schema, placing the columns it
 * lacks after its last field. Line and RowOf translate between rows in column order and the file's
 * records, guarding and unguarding each cell, while PaddedLine widens a record as it stands.
 */
#include "series/loglayout.h"

#include "series/csv.h"

#include <algorithm>

LogLayout::LogLayout(const LogSchema &schema)
    : m_schema(&schema),
      m_delimiter(u','),
      m_lineEnd(QStringLiteral("\r\n")),
      m_header(schema.columns),
      m_fields(schema.columns.size())
{
    // Column i at field i, so m_fields equals the header's size and Complete holds.
    for (qsizetype column = 0; column < schema.columns.size(); ++column)
        m_positions.append(column);
}

std::optional<LogLayout> LogLayout::FromHeader(const LogSchema &schema, const QStringList &header, QChar delimiter,
                                               const QString &lineEnd)
{
    LogLayout layout(schema);
    layout.m_delimiter = delimiter;
    layout.m_lineEnd = lineEnd;
    layout.m_header = header;
    qsizetype next = header.size();  // where the columns the header lacks go
    for (qsizetype column = 0; column < schema.columns.size(); ++column) {
        const QString &name = schema.columns.at(column);
        // The header's name is trimmed and compared without case; the schema's name is taken as it
        // is.
        const auto matches = [&name](const QString &field) { return field.trimmed().compare(name, Qt::CaseInsensitive) == 0; };
        const auto found = std::find_if(header.begin(), header.end(), matches);
        if (found != header.end() && std::find_if(found + 1, header.end(), matches) != header.end())
            return std::nullopt;
        if (found == header.end() && column < schema.earliestColumns)
            return std::nullopt;
        // With columns A, B, C, earliestColumns 2 and header x, b, A, this puts A at 2, B at 1 and
        // C at 3, and m_fields becomes 4, so Complete is false.
        layout.m_positions[column] = found != header.end() ? found - header.begin() : next++;
    }
    layout.m_fields = next;
    return layout;
}

QStringList LogLayout::HeaderNames() const
{
    QStringList names = m_header;
    for (qsizetype column = 0; column < m_positions.size(); ++column) {
        // Positions past the header belong to lacking columns, handed out in column order, so
        // their names follow in the order of their positions.
        if (m_positions.at(column) >= m_header.size())
            names.append(m_schema->columns.at(column));
    }
    return names;
}

QString LogLayout::Header() const
{
    return Csv::Line(HeaderNames(), m_delimiter, m_lineEnd);
}

QString LogLayout::Line(const QStringList &row) const
{
    // Starts with every field empty, so the file's own columns stay empty, and so does any column
    // the row lacks, since value gives an empty string.
    QStringList record(m_fields);
    for (qsizetype column = 0; column < m_positions.size(); ++column)
        record[m_positions.at(column)] = Csv::Guarded(row.value(column));
    return Csv::Line(record, m_delimiter, m_lineEnd);
}

QStringList LogLayout::RowOf(const QStringList &record) const
{
    QStringList row;
    row.reserve(m_positions.size());
    // A short record gives empty cells. A lacking column's position lies past the header, so its
    // cell is empty unless the record has more fields than the header.
    for (const qsizetype position : m_positions)
        row.append(Csv::Unguarded(record.value(position)));
    return row;
}

QString LogLayout::PaddedLine(const QStringList &record) const
{
    QStringList padded = record;
    // Fields are copied unchanged; a record already as wide or wider is left as it is.
    while (padded.size() < m_fields)
        padded.append(QString());
    return Csv::Line(padded, m_delimiter, m_lineEnd);
}
