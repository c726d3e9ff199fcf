#include "config/imagefile.h"

#include "config/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A configuration opened through a symbolic link (to a stick, a share) is saved where the link
// points, as the user set it up. A link someone else planted in a folder everyone may write to is
// not followed but replaced, as the kernel's own protection of such folders would have it.
QString SaveTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink() || !info.exists())
        return path;
    struct stat link {};
    struct stat folder {};
    if (::lstat(QFile::encodeName(path).constData(), &link) != 0
        || ::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0)
        return path;
    const bool foreignLinkInSharedFolder = (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid()
                                           && link.st_uid != folder.st_uid;
    return foreignLinkInSharedFolder ? path : info.canonicalFilePath();
}

// Neither a read-only file nor anything but a regular file is replaced by a configuration:
// the error number that says why not, 0 when it may be.
int ReplaceRefusal(const QFileInfo &target)
{
    if (!target.exists())
        return 0;
    if (target.isDir())
        return EISDIR;
    if (!target.isFile())
        return EINVAL;
    return IsReadOnlyFile(target) ? EACCES : 0;
}

} // namespace

SaveResult WriteFileBytes(const QString &path, const std::uint8_t *data, qsizetype count)
{
    const QString target = SaveTarget(path);
    if (count < 0 || (count > 0 && data == nullptr))
        return SaveResult::Failed(EINVAL);
    if (const int refusal = ReplaceRefusal(QFileInfo(target)))
        return SaveResult::Failed(refusal);
    return SaveFileAtomically(target, QByteArrayView(reinterpret_cast<const char *>(data), count));
}

SaveResult SaveImageFile(const QString &path, const ImageBytes &image)
{
    return WriteFileBytes(path, image.data(), static_cast<qsizetype>(image.size()));
}

bool ReadFileBytes(const QString &path, std::uint8_t *buffer, qsizetype count)
{
    if (count < 0 || (count > 0 && buffer == nullptr) || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return false;
    std::vector<char> bytes(static_cast<std::size_t>(count));
    if (file.read(bytes.data(), count) != count)
        return false;
    std::copy(bytes.begin(), bytes.end(), buffer);
    return true;
}

bool LoadImageFile(const QString &path, ImageBytes &image)
{
    return ReadFileBytes(path, image.data(), static_cast<qsizetype>(image.size()));
}

qint64 DiskFileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() ? info.size() : 0;
}
