#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Comma-separated values as RFC 4180 writes them, with whichever delimiter a spreadsheet chose:
// a field that holds the delimiter, a quote or a line break is quoted and its quotes doubled.
namespace Csv {

// CR LF, LF and a lone CR each end a record. A quote opens a quoted field only at the start of
// one; elsewhere it is part of the field. The text may come in pieces of any size (a CR LF or a
// doubled quote split between two pieces too): records are the same as from the whole text.
class Reader
{
public:
    struct Record
    {
        QStringList fields;
        qsizetype line = 0;     // the line it begins on, from 1 (quoted fields may span lines)
        qsizetype length = 0;   // its characters, delimiters and quotes included
        bool unended = false;   // the text ended in it, without a line break
        bool unclosedQuote = false;  // ... and inside a quoted field
    };

    explicit Reader(QChar delimiter) : m_delimiter(delimiter) {}

    void Feed(QStringView text);
    // The text has ended: the record it ended in (if any) is complete.
    void Finish();
    // The oldest complete record not taken yet.
    bool Take(Record &record);

    // The record being read: its characters so far and the line it began on (0: none begun).
    qsizetype PendingLength() const { return m_inRecord ? m_record.length : 0; }
    qsizetype PendingLine() const { return m_inRecord ? m_record.line : 0; }

private:
    enum class State { Plain, Quoted, QuoteInQuoted };

    void EndField();
    void EndRecord();

    QChar m_delimiter;
    State m_state = State::Plain;
    bool m_inRecord = false;
    bool m_afterCr = false;  // a CR ended the last record: an LF right after it belongs to it
    qsizetype m_line = 1;
    QString m_field;
    Record m_record;
    QList<Record> m_ready;
};

struct Table
{
    QList<QStringList> records;
    QList<qsizetype> lines;  // the line each record begins on, from 1 (quoted fields may span lines)
    bool lastUnended = false;   // the text does not end with a line break after its last record
    bool unclosedQuote = false;  // a quoted field runs to the end of the text
};

// The records of a whole text.
Table Parse(QStringView text, QChar delimiter);

// Every field is empty or white space, as a spreadsheet writes an empty row.
bool IsBlank(const QStringList &record);

// One record and its line end.
QString Line(const QStringList &fields, QChar delimiter, QStringView lineEnd);

// A field a spreadsheet would take for a formula (it starts with =, +, -, @, a tab or a carriage
// return) with an apostrophe before it, which spreadsheets read as "text follows". A field that
// starts with apostrophes before such a character gets one more, so that Unguarded gives back
// exactly what went in.
QString Guarded(const QString &field);
// The field as it was before Guarded.
QString Unguarded(const QString &field);

// The delimiter the first line uses: a semicolon or a tab when it has one outside quotes, else
// a comma.
QChar GuessDelimiter(QStringView text);

} // namespace Csv
