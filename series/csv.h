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

struct Table
{
    QList<QStringList> records;
    QList<qsizetype> lines;  // the line each record begins on, from 1 (quoted fields may span lines)
    bool lastUnended = false;   // the text does not end with a line break after its last record
    bool unclosedQuote = false;  // a quoted field runs to the end of the text
};

// CR LF, LF and a lone CR each end a record. A quote opens a quoted field only at the start of
// one; elsewhere it is part of the field.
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
