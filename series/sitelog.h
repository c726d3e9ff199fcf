#pragma once

#include "series/durablelog.h"
#include "series/sitelogformat.h"

#include <QString>

struct SeriesUnit;

// The site log of a series, which the installer hands to the alarm receiver's operator: the
// site's schema (SiteLogFormat) on a durable log. A row the disk refuses waits in memory with its
// radio IDs in use all the same, so no radio ID is given twice.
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

    // Opens path for appending (DurableLog::Open), each row as a series takes it
    // (SiteLogFormat::TakeRow). Rows still waiting belong to the log opened next, which must be
    // the same file.
    Opened Open(const QString &path);
    void Close() { m_log.Close(); }
    QString Path() const { return m_log.Path(); }
    QString Error() const { return m_log.Error(); }
    const FileProblem &Problem() const { return m_log.Problem(); }
    // The radio IDs in use and the transmitters known: the file's and every appended row's,
    // whether it reached the disk or waits.
    const SiteLogContents &Contents() const { return m_contents; }

    // Registers the unit's row and writes it after the rows still waiting. False when not all of
    // them reached the disk: the rest wait, Error() says why.
    bool Append(const SeriesUnit &unit);
    // Writes the rows still waiting; true when none waits any more.
    bool AppendWaiting() { return m_log.AppendWaiting(); }
    qsizetype Waiting() const { return m_log.WaitingRows().size(); }

private:
    DurableLog m_log{SiteLogFormat::Schema()};
    SiteLogContents m_contents;
};
