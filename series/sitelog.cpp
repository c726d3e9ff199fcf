#include "series/sitelog.h"

#include "config/filesizelimit.h"
#include "config/folderowner.h"
#include "series/regularfile.h"
#include "series/seriesunit.h"

#include <QFileInfo>

#include <cerrno>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

bool SyncToDisk(const QFile &file)
{
    return ::fsync(file.handle()) == 0;
}

// A new file's name reaches the disk with its folder's entry.
void SyncFolder(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}
} // namespace

SiteLog::Opened SiteLog::Open(const QString &path)
{
    Close();
    m_error.clear();
    m_layout = SiteLogLayout();
    m_contents = SiteLogContents();
    m_needsLineEnd = false;
    m_file.setFileName(path);

    const QFileInfo info(path);
    if (m_error = NotARegularFile(info); !m_error.isEmpty())
        return Opened::CannotWrite;
    if (info.exists() && info.size() > 0) {
        if (const Opened existing = ReadExisting(); existing != Opened::Ready)
            return existing;
    }
    for (const QStringList &row : std::as_const(m_waiting))
        m_contents.Add(row);
    const bool created = !info.exists();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return Opened::CannotWrite;
    }
    if (created)
        GiveToFolderOwner(path);
    if (m_file.size() == 0) {
        if (!WriteDurably(QByteArray(ByteOrderMark) + m_layout.Header().toUtf8())) {
            Close();
            return Opened::CannotWrite;
        }
        SyncFolder(path);
    }
    return Opened::Ready;
}

SiteLog::Opened SiteLog::ReadExisting()
{
    const std::optional<QByteArray> bytes = ReadRegularFile(m_file.fileName(), m_error);
    if (!bytes)
        return Opened::CannotWrite;
    auto read = SiteLogFormat::Read(*bytes);
    if (const FileProblem *problem = std::get_if<FileProblem>(&read)) {
        m_problem = *problem;
        return problem->kind == FileProblem::Kind::NotASiteLog ? Opened::NotASiteLog : Opened::Unreadable;
    }
    SiteLogFormat::Log &log = std::get<SiteLogFormat::Log>(read);
    m_layout = log.layout;
    m_contents = std::move(log.contents);
    m_needsLineEnd = !log.endsWithLineEnd;
    return Opened::Ready;
}

void SiteLog::Close()
{
    m_file.close();
}

bool SiteLog::Append(const SeriesUnit &unit)
{
    const QStringList row = SiteLogFormat::RowOf(unit);
    m_contents.Add(row);
    m_waiting.append(row);
    return AppendWaiting();
}

bool SiteLog::AppendWaiting()
{
    while (!m_waiting.isEmpty()) {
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

bool SiteLog::WriteDurably(const QByteArray &bytes)
{
    if (!m_file.isOpen()) {
        m_error = m_file.errorString();
        return false;
    }
    IgnoreFileSizeSignal();
    const qint64 before = m_file.size();
    m_file.unsetError();
    errno = 0;
    if (m_file.write(bytes) == bytes.size() && SyncToDisk(m_file))
        return true;
    // A short write (a full disk) sets errno without QFile noticing.
    m_error = m_file.error() != QFileDevice::NoError || errno == 0 ? m_file.errorString()
                                                                   : qt_error_string(errno);
    m_file.resize(before);
    return false;
}
