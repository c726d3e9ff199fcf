/*
 * Keeps the radio IDs in use and the known transmitters in step with the durable log. Open resets
 * them, since TakeRow adds into them as the file is read, then adds the rows still waiting. Append
 * records a row in memory before trying the disk.
 */
#include "series/sitelog.h"

SiteLog::Opened SiteLog::Open(const QString &path)
{
    m_contents = SiteLogContents();
    const auto take = [this](const LogRow &row, const LogLayout &layout) {
        return SiteLogFormat::TakeRow(row, layout, m_contents);
    };
    switch (m_log.Open(path, take)) {
    case DurableLog::Opened::Ready:
        break;
    case DurableLog::Opened::NotALog:
        // Rows taken before the failure are dropped, so a failed open leaves no IDs in use.
        m_contents = SiteLogContents();
        return Opened::NotASiteLog;
    case DurableLog::Opened::Unreadable:
        m_contents = SiteLogContents();
        return Opened::Unreadable;
    case DurableLog::Opened::CannotWrite:
        m_contents = SiteLogContents();
        return Opened::CannotWrite;
    }
    for (const QStringList &row : m_log.WaitingRows())
        m_contents.Add(row);
    return Opened::Ready;
}

bool SiteLog::Append(const SeriesUnit &unit)
{
    const QStringList row = SiteLogFormat::RowOf(unit);
    // Added first, so a row the disk refuses still marks its IDs in use.
    m_contents.Add(row);
    return m_log.Append(row);
}
