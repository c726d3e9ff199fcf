#pragma once

#include "series/sitelogformat.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

struct SeriesUnit;

// The site log of a series, which the installer hands to the alarm receiver's operator (its text:
// SiteLogFormat). Rows are only ever appended, each one on the disk before the next transmitter is
// programmed. A row the disk refuses (a full disk, the file-size limit) waits in memory, with its
// radio IDs in use all the same, and is appended first once the file can be written again; so a
// crash loses at most the transmitter in progress and the rows the disk refused, and no radio ID
// is given twice. A new file is UTF-8 with
// a byte-order mark (so that spreadsheets read it as such), quoted as RFC 4180 says, with CR LF
// line ends; rows appended to an existing log follow its delimiter and line ends.
class SiteLog
{
public:
    enum class Opened {
        Ready,        // appending; the header is on the disk
        NotASiteLog,  // its first line is not a site log's header
        Unreadable,   // Problem() says where it cannot be understood; nothing was appended
        CannotWrite,  // not a regular file, or the system refused: Error() says why
    };

    SiteLog() = default;
    SiteLog(const SiteLog &) = delete;
    SiteLog &operator=(const SiteLog &) = delete;

    // Opens path for appending: a new or empty file gets the header, an existing log keeps its
    // rows. Never opens anything but a regular file (a FIFO would block). Rows still waiting
    // belong to the log opened next, which must be the same file.
    Opened Open(const QString &path);
    void Close();
    QString Path() const { return m_file.fileName(); }
    QString Error() const { return m_error; }
    const FileProblem &Problem() const { return m_problem; }
    // The radio IDs in use and the transmitters known: the file's and every appended row's,
    // whether it reached the disk or waits.
    const SiteLogContents &Contents() const { return m_contents; }

    // Registers the unit's row and writes it after the rows still waiting. False when not all of
    // them reached the disk: the rest wait, Error() says why.
    bool Append(const SeriesUnit &unit);
    // Writes the rows still waiting; true when none waits any more.
    bool AppendWaiting();
    qsizetype Waiting() const { return m_waiting.size(); }

private:
    Opened ReadExisting();
    bool WriteDurably(const QByteArray &bytes);

    QFile m_file;
    QString m_error;
    FileProblem m_problem{FileProblem::Kind::NotASiteLog};
    SiteLogLayout m_layout;
    SiteLogContents m_contents;
    QList<QStringList> m_waiting;
    bool m_needsLineEnd = false;  // the file does not end with a line break
};
