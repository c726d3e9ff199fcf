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

// As many links in a row as the kernel follows.
constexpr int MaxLinkHops = 40;

// A link someone else planted in a folder everyone may write to, which the kernel's own
// protection of such folders would not follow either.
bool IsPlantedLink(const QFileInfo &link)
{
    struct stat entry {};
    struct stat folder {};
    if (::lstat(QFile::encodeName(link.filePath()).constData(), &entry) != 0
        || ::stat(QFile::encodeName(link.absolutePath()).constData(), &folder) != 0)
        return false;
    return (folder.st_mode & S_IWOTH) && entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid;
}

} // namespace

// A configuration saved through a symbolic link (to a stick, a share) is saved where the link
// points, link after link, whether or not that file exists yet, as the user set it up; a planted
// link is not followed but replaced. Neither a read-only file nor anything but a regular file is
// replaced by a configuration.
SaveTarget SaveTargetOf(const QString &path)
{
    QString target = path;
    for (int hop = 0; QFileInfo(target).isSymLink() && !IsPlantedLink(QFileInfo(target)); ++hop) {
        if (hop == MaxLinkHops)
            return {target, ELOOP};
        target = QFileInfo(target).symLinkTarget();
    }
    const QFileInfo info(target);
    if (!info.exists())
        return {target, 0};
    if (info.isDir())
        return {target, EISDIR};
    if (!info.isFile())
        return {target, EINVAL};
    return {target, IsReadOnlyFile(info) ? EACCES : 0};
}

SaveResult WriteFileBytes(const QString &path, const std::uint8_t *data, qsizetype count)
{
    if (count < 0 || (count > 0 && data == nullptr))
        return SaveResult::Failed(EINVAL);
    return SaveDocument(path, QByteArrayView(reinterpret_cast<const char *>(data), count));
}

SaveResult SaveDocument(const QString &path, QByteArrayView bytes)
{
    const SaveTarget target = SaveTargetOf(path);
    if (target.refusal)
        return SaveResult::Failed(target.refusal);
    return SaveFileAtomically(target.path, bytes);
}

SaveResult SaveImageFile(const QString &path, const ImageBytes &image)
{
    return WriteFileBytes(path, image.data(), static_cast<qsizetype>(image.size()));
}

SaveResult CheckSaveTarget(const QString &path)
{
    if (path.isEmpty())
        return SaveResult::Failed(ENOENT);
    const SaveTarget target = SaveTargetOf(path);
    if (target.refusal)
        return SaveResult::Failed(target.refusal);
    // The save writes a new file beside the old one and renames it over.
    if (::access(QFile::encodeName(QFileInfo(target.path).absolutePath()).constData(), W_OK | X_OK) != 0)
        return SaveResult::Failed(errno);
    return SaveResult::Saved();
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
