#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// The site log of a series: a CSV file with one line per programmed transmitter, which the
// installer hands to the alarm receiver's operator. Lines are only ever appended, each one on the
// disk before the next transmitter is programmed, so a crash loses at most the transmitter in
// progress. The file is UTF-8 (with a byte-order mark, so that spreadsheets read it as such),
// quoted as RFC 4180 says, with CR LF line ends and a fixed English header that programs can rely
// on. Radio IDs are written as 0x and four hex digits: a spreadsheet would read 0042 as the
// number 42 and 1E10 as ten billion.
class SiteLog
{
public:
    enum class Opened {
        Ready,        // appending; the header is on the disk
        NotASiteLog,  // its first line is not the header
        CannotWrite,  // not a regular file, or the system refused: Error() says why
    };

    struct Line
    {
        QString time;  // ISO 8601 with the offset from UTC
        QString result;
        QString radioIdBefore;  // four hex digits, or empty
        QString radioIdAfter;
        QString serialNumber;
        QString productType;
        QString firmwareType;
        QString firmwareVersion;
        QString location;
        QString configurationFile;
    };

    static const QStringList Header;
    static constexpr int RadioIdAfterColumn = 3;

    SiteLog() = default;
    SiteLog(const SiteLog &) = delete;
    SiteLog &operator=(const SiteLog &) = delete;

    // Opens path for appending: a new or empty file gets the header, an existing log keeps its
    // lines. Never opens anything but a regular file (a FIFO would block).
    Opened Open(const QString &path);
    void Close();
    QString Path() const { return m_file.fileName(); }
    QString Error() const { return m_error; }
    // The radio IDs after of the lines that were in the file when it was opened, upper case.
    QStringList RadioIdsAfter() const { return m_radioIdsAfter; }

    // Writes the line and waits until it is on the disk. A line that cannot be written in full
    // is taken back, so the file ends with the last complete line; false then, with Error().
    bool Append(const Line &line);

    static QByteArray CsvLine(const QStringList &fields);
    // Records of RFC 4180 text (quoted fields may hold line breaks); CR LF and LF both end one.
    static QList<QStringList> ParseCsv(const QString &text);
    static QString RadioIdField(const QString &radioId);
    // The four hex digits of a radio ID field, upper case; empty when it holds none.
    static QString RadioIdOfField(const QString &field);

private:
    Opened ReadExisting();
    bool WriteDurably(const QByteArray &bytes);

    QFile m_file;
    QString m_error;
    QStringList m_radioIdsAfter;
    bool m_needsLineEnd = false;  // the file does not end with a line break
};
