#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a durable CSV log holds, declared once per kind of log (the site log, ...): its columns'
// names in the order a new log has them, in English whatever language the program speaks so that
// programs can rely on them, and the older layouts it still reads and appends to. Every column
// added later goes after the last one; a log begun by an earlier version has the first
// earliestColumns of them.
struct LogSchema
{
    QStringList columns;
    qsizetype earliestColumns;
    // Gives a row of an older layout what the columns it lacks say, where its own cells tell
    // (in place; the row in column order). Nothing for a schema with nothing to tell.
    void (*fillFromEarlier)(QStringList &row) = nullptr;
};

// Where a file puts each column of its schema, and how it separates fields and ends lines. A file
// may have been saved by a spreadsheet: with another delimiter, other line ends, the columns in
// another order and columns of its own, which a row leaves empty; the columns its header lacks go
// after its last one.
class LogLayout
{
public:
    // A new log's: every column in order, commas, CR LF.
    explicit LogLayout(const LogSchema &schema);
    // The layout a header record names; nothing when it lacks a column of the earliest layout or
    // names one twice.
    static std::optional<LogLayout> FromHeader(const LogSchema &schema, const QStringList &header, QChar delimiter,
                                               const QString &lineEnd);

    // The header: the file's names, then those of the columns it lacks.
    QStringList HeaderNames() const;
    QString Header() const;
    // A row (in the schema's column order) as this file's line: every field a spreadsheet could
    // take for a formula guarded, the file's own columns empty.
    QString Line(const QStringList &row) const;
    // A record of this file as a row, each cell as it was before Line; missing cells are empty.
    QStringList RowOf(const QStringList &record) const;
    // A record of this file with empty fields added for the columns its header lacks.
    QString PaddedLine(const QStringList &record) const;
    // Where the column stands in a record of the file.
    qsizetype Position(qsizetype column) const { return m_positions.at(column); }
    qsizetype HeaderFields() const { return m_header.size(); }
    // The header names every column of the schema.
    bool Complete() const { return m_fields == m_header.size(); }
    QChar Delimiter() const { return m_delimiter; }
    QString LineEnd() const { return m_lineEnd; }
    const LogSchema &Schema() const { return *m_schema; }

private:
    const LogSchema *m_schema;
    QChar m_delimiter;
    QString m_lineEnd;
    QStringList m_header;          // the names in the file's header
    QList<qsizetype> m_positions;  // of each column in a record of the file
    qsizetype m_fields;            // of a record with every column: the header's and the lacking ones
};
