#pragma once

#include "series/fileproblem.h"
#include "series/loglayout.h"
#include "series/logreader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A CSV log of a schema that rows are only ever appended to, each one on the disk before the next
// piece of work starts, so that a crash loses at most the row in progress. A row the disk refuses
// (a full disk, the file-size limit) waits in memory and is appended first once the file can be
// written again. A new file is UTF-8 with a byte-order mark (so that spreadsheets read it as
// such), quoted as RFC 4180 says, with CR LF line ends; rows appended to an existing log follow its
// delimiter and line ends. A log whose header lacks columns of the schema (an earlier version's)
// is opened by adding them to its header and an empty cell for each to its rows: the whole file
// is written anew beside it and renamed into place (its owner and mode kept, synced), so that
// whatever reads it by its header finds every column of every row, and an interruption leaves the
// earlier file whole. Blank lines are left out then.
class DurableLog
{
public:
    enum class Opened {
        Ready,        // appending; the header is on the disk
        NotALog,      // its first line is not the schema's header
        Unreadable,   // Problem() says where it cannot be understood; nothing was appended
        CannotWrite,  // not a regular file, or the system refused: Error() says why
    };
    // Judges a row of the log being opened: nothing when it is taken, else why the log is refused.
    using RowCheck = std::function<std::optional<FileProblem>(const LogRow &row, const LogLayout &layout)>;

    explicit DurableLog(const LogSchema &schema) : m_layout(schema) {}
    DurableLog(const DurableLog &) = delete;
    DurableLog &operator=(const DurableLog &) = delete;

    // Opens path for appending: a new or empty file gets the header, an existing log keeps its
    // rows, each of which goes through check. Never opens anything but a regular file (a FIFO
    // would block). Rows still waiting belong to the log opened next, which must be the same file.
    Opened Open(const QString &path, const RowCheck &check);
    void Close();
    QString Path() const { return m_file.fileName(); }
    QString Error() const { return m_error; }
    const FileProblem &Problem() const { return m_problem; }

    // Writes row (in the schema's column order) after the rows still waiting. False when not all
    // of them reached the disk: the rest wait, Error() says why.
    bool Append(const QStringList &row);
    // Writes the rows still waiting; true when none waits any more.
    bool AppendWaiting();
    const QList<QStringList> &WaitingRows() const { return m_waiting; }

private:
    // Reads the log at the path, each row through check, and writes it anew where its header
    // lacks columns.
    Opened ReadExisting(const RowCheck &check);
    bool WriteDurably(const QByteArray &bytes);

    QFile m_file;
    QString m_error;
    FileProblem m_problem{FileProblem::Kind::NotASiteLog};
    LogLayout m_layout;
    QList<QStringList> m_waiting;
    bool m_needsLineEnd = false;  // the file does not end with a line break
};
