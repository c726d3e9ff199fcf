#include "config/imagefile.h"

#include "config/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Neither a read-only file nor anything but a regular file is replaced by a configuration.
bool IsReplaceableTarget(const QFileInfo &target)
{
    return !target.exists() || (target.isFile() && !IsReadOnlyFile(target));
}

} // namespace

bool WriteFileBytes(const QString &path, const std::uint8_t *data, qsizetype count)
{
    if (count < 0 || (count > 0 && data == nullptr) || !IsReplaceableTarget(QFileInfo(path)))
        return false;
    return SaveFileAtomically(path, QByteArrayView(reinterpret_cast<const char *>(data), count));
}

bool SaveImageFile(const QString &path, const ImageBytes &image)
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
