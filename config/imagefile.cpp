#include "config/imagefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

// The mode's write bits, not the caller's access: root may write anything, yet a read-only
// file must not be renamed over by the atomic replace.
constexpr QFileDevice::Permissions AnyWriteBit =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

bool IsReplaceableTarget(const QFileInfo &target)
{
    if (!target.exists())
        return true;
    return target.isFile() && target.isWritable() && (target.permissions() & AnyWriteBit);
}

} // namespace

bool WriteFileBytes(const QString &path, const std::uint8_t *data, qsizetype count)
{
    if (count < 0 || (count > 0 && data == nullptr) || !IsReplaceableTarget(QFileInfo(path)))
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // commit() alone may report success after the final flush failed: check both first.
    if (file.write(reinterpret_cast<const char *>(data), count) != count || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
