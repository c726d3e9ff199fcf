#include "config/savefile.h"

#include "config/filesizelimit.h"
#include "config/folderowner.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Written on the system calls rather than QSaveFile: QSaveFile follows a symbolic link at the
// target (even a dangling one) and writes wherever it points, and it gives the new file neither
// the old owner nor the old group.

namespace {

// The new content's file beside the target, removed again unless it was renamed into place.
class NewFile
{
public:
    explicit NewFile(QByteArray target) : m_target(std::move(target)) {}
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // A new file gets the usual permissions (0666 less the umask).
    bool create()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = m_target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_name = std::move(name);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool write(QByteArrayView bytes)
    {
        const char *data = bytes.data();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(m_fd, data, std::size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            left -= written;
        }
        return true;
    }

    // Owner and group as far as this process may give them away (root: always; a user: only a
    // group of theirs); where it may not, the file becomes this user's, as any new file would.
    // The mode comes last, as a change of owner clears the set-ID bits, which are kept only
    // together with the owner and group they belong to.
    bool takeOwnerAndMode(const struct stat &old)
    {
        struct stat now {};
        if (::fstat(m_fd, &now) != 0)
            return false;
        const bool ownerKept = now.st_uid == old.st_uid || ::fchown(m_fd, old.st_uid, gid_t(-1)) == 0;
        const bool groupKept = now.st_gid == old.st_gid || ::fchown(m_fd, uid_t(-1), old.st_gid) == 0;
        const mode_t mode = old.st_mode & (ownerKept && groupKept ? 07777 : 0777);
        return ::fchmod(m_fd, mode) == 0;
    }

    // A file new in the folder is the folder owner's when root writes it there (sudo -E).
    bool takeFolderOwner(const QString &path)
    {
        const std::optional<FolderOwner> owner = OwnerForNewEntry(path);
        return !owner || ::fchown(m_fd, owner->user, owner->group) == 0;
    }

    bool commit()
    {
        const bool synced = ::fsync(m_fd) == 0;
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (!synced || !closed || ::rename(m_name.constData(), m_target.constData()) != 0)
            return false;
        m_name.clear();
        return true;
    }

private:
    QByteArray m_target;
    QByteArray m_name;
    int m_fd = -1;
};

} // namespace

bool IsReadOnlyFile(const QFileInfo &file)
{
    constexpr QFileDevice::Permissions anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                                  | QFileDevice::WriteOther;
    return !(file.permissions() & anyWrite) || !file.isWritable();
}

SaveResult SaveResult::Failed(int error)
{
    return {false, qt_error_string(error)};
}

struct AtomicSave::State
{
    explicit State(const QString &path) : path(path), file(QFile::encodeName(path)) {}

    QString path;
    NewFile file;
    struct stat old {};
    bool replacesFile = false;
    int error = 0;  // of the first step that failed
};

AtomicSave::AtomicSave(const QString &path) : m_state(std::make_unique<State>(path))
{
    if (path.isEmpty()) {
        m_state->error = ENOENT;
        return;
    }
    IgnoreFileSizeSignal();
    const QByteArray target = QFile::encodeName(path);
    m_state->replacesFile = ::lstat(target.constData(), &m_state->old) == 0 && S_ISREG(m_state->old.st_mode);
    errno = 0;
    if (!m_state->file.create())
        m_state->error = errno != 0 ? errno : EIO;
}

AtomicSave::~AtomicSave() = default;

bool AtomicSave::Write(QByteArrayView bytes)
{
    if (m_state->error != 0)
        return false;
    errno = 0;
    if (m_state->file.write(bytes))
        return true;
    // A short write without an error number is a full disk.
    m_state->error = errno != 0 ? errno : ENOSPC;
    return false;
}

SaveResult AtomicSave::Commit()
{
    State &state = *m_state;
    if (state.error == 0) {
        errno = 0;
        if ((state.replacesFile ? state.file.takeOwnerAndMode(state.old) : state.file.takeFolderOwner(state.path))
            && state.file.commit())
            return SaveResult::Saved();
        state.error = errno != 0 ? errno : EIO;
    }
    return SaveResult::Failed(state.error);
}

SaveResult SaveFileAtomically(const QString &path, QByteArrayView bytes)
{
    AtomicSave save(path);
    save.Write(bytes);
    return save.Commit();
}
