#pragma once

#include "series/csv.h"
#include "series/fileproblem.h"
#include "series/loglayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// One row of a log, its cells in the schema's column order.
struct LogRow
{
    QStringList cells;  // a column the file lacks is empty
    qsizetype line = 0;
    qsizetype fields = 0;   // how many fields its record has
    bool complete = false;  // as many as the header names
};

// Reads a log row by row, as the rows come: the window, vantiro-cli and the writer of a log read
// it through this one reader with one set of limits, and what it holds in memory does not grow
// with the number of rows. The log is outside input: UTF-8 (with or without byte-order mark), a
// header of its schema's names, rows with the header's delimiter; its first line is judged as
// soon as it has been read, and a line that runs past the length of any row is refused as soon as
// it does, not when it ends. A log whose last line breaks off (a crash during a write) is refused
// there. Blank lines are left out. An older layout's row gets what the schema's fillFromEarlier
// tells.
class LogReader
{
public:
    // More than a log of a million transmitters takes.
    static constexpr qint64 MaxBytes = qint64(256) << 20;
    // Far beyond the longest row this program writes (a location typed into a field of 32,767
    // characters, a path).
    static constexpr qsizetype MaxRecordLength = qsizetype(1) << 20;

    // Reads from input, open for reading; a device that is not sequential (a file) and holds
    // more than MaxBytes is refused before anything is read.
    LogReader(const LogSchema &schema, QIODevice &input);

    enum class Step {
        Row,      // row holds the next one
        End,      // every row has been read
        Refused,  // the log cannot be used: Problem() says why
        Failed,   // the input could not be read: Error() gives the system's reason
    };
    // The next row that is not blank. After End, Refused or Failed it stays there.
    Step Next(LogRow &row);

    // Known once the first Next has read the header.
    const LogLayout &Layout() const { return *m_layout; }
    // The record of the last row, as the file has it.
    const QStringList &Record() const { return m_record.fields; }
    bool HadByteOrderMark() const { return m_byteOrderMark; }
    // At End: the file ends with a line break.
    bool EndsWithLineEnd() const { return m_endsWithLineEnd; }
    const FileProblem &Problem() const { return m_problem; }
    QString Error() const { return m_error; }

private:
    bool ReadHeader();
    // The next record, read as far as it takes; false at the end of the input or when the input
    // is refused or failed (m_stopped).
    bool TakeRecord(Csv::Reader::Record &record);
    // Reads and decodes the next piece of the input into m_text; false when it is refused or
    // failed (m_stopped).
    bool ReadMore();
    Step Refuse(FileProblem problem);
    Step Fail(const QString &error);

    const LogSchema &m_schema;
    QIODevice &m_input;
    QByteArray m_piece;      // what the input gave last
    QByteArray m_undecoded;  // the start of a character cut off by the end of the last piece
    QString m_text;          // decoded, not yet given to the CSV reader
    qint64 m_bytesRead = 0;
    bool m_ended = false;    // the input has ended
    bool m_notUtf8 = false;  // the input holds a byte that is not UTF-8 after m_text: nothing more is read
    bool m_byteOrderMark = false;
    bool m_byteOrderMarkChecked = false;
    std::optional<Csv::Reader> m_csv;
    std::optional<LogLayout> m_layout;
    Csv::Reader::Record m_record;
    std::optional<Step> m_stopped;
    bool m_endsWithLineEnd = true;
    FileProblem m_problem{FileProblem::Kind::NotASiteLog};
    QString m_error;
};
