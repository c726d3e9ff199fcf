#include "cli/inputfile.h"

#include "cli/command.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/imagefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>


namespace {
[[noreturn]] void Fail(const Texts &texts, const char *key, const QStringList &values)
{
    throw CommandFailure(ExitStatus::Failure, texts.Cli(QLatin1String(key), values));
}

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Where a path leads: through its links, in a folder named by its canonical path.
QString ResolvedPath(const QString &path)
{
    constexpr int MaxLinkHops = 40;
    QFileInfo info(path);
    for (int hop = 0; hop < MaxLinkHops && info.isSymLink(); ++hop)
        info.setFile(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

[[noreturn]] void FailUnreadable(const QString &path, const QString &reason, const Texts &texts)
{
    Fail(texts, "MESSAGE-FILE_NN_CANNOT_BE_READ_NN", {Shown(path), reason});
}
} // namespace

void RequireReadableFile(const QString &path, const Texts &texts)
{
    const QFileInfo info(path);
    if (!info.exists())
        Fail(texts, "MESSAGE-FILE_NN_NOT_FOUND", {Shown(path)});
    if (info.isDir())
        Fail(texts, "MESSAGE-FILE_NN_IS_A_FOLDER", {Shown(path)});
    if (!info.isFile())
        Fail(texts, "MESSAGE-FILE_NN_IS_NOT_A_REGULAR_FILE", {Shown(path)});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailUnreadable(path, file.errorString(), texts);
}

ImageBytes ReadConfiguration(const QString &path, const Texts &texts)
{
    RequireReadableFile(path, texts);
    const qint64 size = DiskFileSize(path);
    if (size != MemoryMap::ImageSize)
        Fail(texts, "MESSAGE-FILE_NN_HAS_NN_BYTES", {Shown(path), QString::number(size)});
    ImageBytes image{};
    if (!LoadImageFile(path, image))
        FailUnreadable(path, qt_error_string(), texts);
    return image;
}

QByteArray ReadWholeFile(const QString &path, const Texts &texts)
{
    RequireReadableFile(path, texts);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailUnreadable(path, file.errorString(), texts);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        FailUnreadable(path, file.errorString(), texts);
    return bytes;
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

void RequireSupportedFirmware(const ImageBytes &image, const Texts &texts)
{
    const int firmware = image[MemoryMap::FirmwareType];
    if (!MemoryMap::IsSupportedFirmware(firmware)) {
        throw CommandFailure(ExitStatus::Failure, texts.Format(QStringLiteral("COMMON"),
                                                               QStringLiteral("MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN"),
                                                               {QString::number(firmware)}));
    }
}

void RequireSavablePath(const QString &path, const Texts &texts)
{
    const QFileInfo info(path);
    if (info.isDir())
        Fail(texts, "MESSAGE-FILE_NN_IS_A_FOLDER", {Shown(path)});
    if (info.exists() && !info.isFile())
        Fail(texts, "MESSAGE-FILE_NN_IS_NOT_A_REGULAR_FILE", {Shown(path)});
    if (const SaveResult savable = CheckSaveTarget(path); !savable)
        Fail(texts, "MESSAGE-FILE_NN_COULD_NOT_BE_SAVED_NN", {Shown(path), savable.reason});
}

void StoreConfiguration(const QString &path, const ImageBytes &image, const Texts &texts)
{
    const SaveResult saved = SaveImageFile(path, image);
    if (!saved)
        Fail(texts, "MESSAGE-FILE_NN_COULD_NOT_BE_SAVED_NN", {Shown(path), saved.reason});
}

void ReportSaved(const QString &path, const Texts &texts, Terminal &terminal)
{
    terminal.Out(texts.Format(QStringLiteral("FILE"), QStringLiteral("STATUS-CONFIGURATION_NN_SAVED"), {Shown(path)}));
}

void SaveConfiguration(const QString &path, const ImageBytes &image, const Texts &texts, Terminal &terminal)
{
    StoreConfiguration(path, image, texts);
    ReportSaved(path, texts, terminal);
}
