/*
 * Keeps an append-only CSV log on disk. Open resets the layout, reads an existing log through
 * LogReader and then opens the file for unbuffered appending. That read rewrites the log through
 * AtomicSave when its header lacks columns, and an empty file gets the header. Append queues a row
 * and AppendWaiting writes the queue oldest first, each row through WriteDurably, which writes and
 * fsyncs it or cuts the file back to its earlier size. m_layout sets every line's delimiter, line
 * end and column positions, and m_needsLineEnd carries over from reading whether the file's last
 * line still lacks its break.
 */
#include "series/durablelog.h"

#include "config/filesizelimit.h"
#include "config/folderowner.h"
#include "config/regularfile.h"
#include "config/savefile.h"

#include <QFileInfo>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

bool SyncToDisk(const QFile &file)
{
    return ::fsync(file.handle()) == 0;
}

// A new file's name reaches the disk with its folder's entry.
void SyncFolder(const QString &path)
{
    // A folder that cannot be opened is left unsynced without an error; the file's own bytes were
    // synced before this is called.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}
} // namespace

DurableLog::Opened DurableLog::Open(const QString &path, const RowCheck &check)
{
    Close();
    m_error.clear();
    // Starts from the new-log layout so that nothing of a file opened before carries over;
    // ReadExisting replaces it with the existing file's.
    m_layout = LogLayout(m_layout.Schema());
    m_needsLineEnd = false;
    m_file.setFileName(path);

    const QFileInfo info(path);
    if (m_error = NotARegularFile(info); !m_error.isEmpty())
        return Opened::CannotWrite;
    if (info.exists() && info.size() > 0) {
        if (const Opened existing = ReadExisting(check); existing != Opened::Ready)
            return existing;
    }
    const bool created = !info.exists();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return Opened::CannotWrite;
    }
    if (created)
        GiveToFolderOwner(path);
    // An existing file that is empty gets the header too, as a new one does.
    if (m_file.size() == 0) {
        if (!WriteDurably(ByteOrderMark + m_layout.Header().toUtf8())) {
            Close();
            return Opened::CannotWrite;
        }
        SyncFolder(path);
    }
    return Opened::Ready;
}

DurableLog::Opened DurableLog::ReadExisting(const RowCheck &check)
{
    QFile existing(m_file.fileName());
    if (!existing.open(QIODevice::ReadOnly)) {
        m_error = existing.errorString();
        return Opened::CannotWrite;
    }
    LogReader reader(m_layout.Schema(), existing);
    // The new file when the header lacks columns: where a link leads, so that the link stays.
    std::unique_ptr<AtomicSave> rewrite;
    // Without a rewrite every write counts as done, so the loop below then only checks rows.
    const auto write = [&rewrite](QByteArrayView bytes) { return !rewrite || rewrite->Write(bytes); };
    LogRow row;
    LogReader::Step step = reader.Next(row);
    if ((step == LogReader::Step::Row || step == LogReader::Step::End) && !reader.Layout().Complete()) {
        const QFileInfo info(m_file.fileName());
        rewrite = std::make_unique<AtomicSave>(info.isSymLink() ? info.canonicalFilePath() : info.filePath());
        // The rewritten file keeps a byte-order mark only if the old one had it, and its header
        // gains the lacking columns.
        write((reader.HadByteOrderMark() ? ByteOrderMark : QByteArray()) + reader.Layout().Header().toUtf8());
    }
    for (; step == LogReader::Step::Row; step = reader.Next(row)) {
        if (std::optional<FileProblem> problem = check(row, reader.Layout())) {
            m_problem = std::move(*problem);
            return Opened::Unreadable;
        }
        // The record as the file holds it, not the row, so cells keep their guards and the file's
        // own columns stay; only empty fields for the lacking columns are added.
        write(reader.Layout().PaddedLine(reader.Record()).toUtf8());
    }
    switch (step) {
    case LogReader::Step::Row:
    case LogReader::Step::End:
        break;
    case LogReader::Step::Refused:
        m_problem = reader.Problem();
        return m_problem.kind == FileProblem::Kind::NotASiteLog ? Opened::NotALog : Opened::Unreadable;
    case LogReader::Step::Failed:
        m_error = reader.Error();
        return Opened::CannotWrite;
    }
    m_layout = reader.Layout();
    m_needsLineEnd = !reader.EndsWithLineEnd();
    if (rewrite) {
        if (const SaveResult saved = rewrite->Commit(); !saved) {
            m_error = saved.reason;
            return Opened::CannotWrite;
        }
        // Rebuilt from the full header so that Complete holds and Line writes records as wide as
        // it. Positions stay the same, since HeaderNames adds the lacking columns in the order
        // FromHeader placed them. Every rewritten line ends with the line end, so no break is
        // pending.
        m_layout = *LogLayout::FromHeader(m_layout.Schema(), m_layout.HeaderNames(), m_layout.Delimiter(),
                                          m_layout.LineEnd());
        m_needsLineEnd = false;
    }
    return Opened::Ready;
}

void DurableLog::Close()
{
    m_file.close();
}

bool DurableLog::Append(const QStringList &row)
{
    // Queued behind the rows still waiting, so that rows reach the disk in the order they were
    // appended.
    m_waiting.append(row);
    return AppendWaiting();
}

bool DurableLog::AppendWaiting()
{
    while (!m_waiting.isEmpty()) {
        // A row leaves the queue only once it is on the disk. The line end goes before it when the
        // file's last line had none, else the row would join that line.
        QByteArray bytes = m_layout.Line(m_waiting.constFirst()).toUtf8();
        if (m_needsLineEnd)
            bytes.prepend(m_layout.LineEnd().toUtf8());
        if (!WriteDurably(bytes))
            return false;
        m_needsLineEnd = false;
        m_waiting.removeFirst();
    }
    return true;
}

bool DurableLog::WriteDurably(const QByteArray &bytes)
{
    if (!m_file.isOpen()) {
        m_error = m_file.errorString();
        return false;
    }
    IgnoreFileSizeSignal();
    const qint64 before = m_file.size();
    m_file.unsetError();
    // Cleared so that an errno left by an earlier call is not taken for this write's.
    errno = 0;
    if (m_file.write(bytes) == bytes.size() && SyncToDisk(m_file))
        return true;
    // A short write (a full disk) sets errno without QFile noticing.
    m_error = m_file.error() != QFileDevice::NoError || errno == 0 ? m_file.errorString()
                                                                   : qt_error_string(errno);
    // Cuts off whatever part of the row landed: a 1000-byte file that took 80 of 120 bytes goes
    // back to 1000, so no half row stays and a retry writes the whole row.
    m_file.resize(before);
    return false;
}
