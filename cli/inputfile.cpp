/*
 * Reads, checks and saves configuration files for the commands, turning each refusal into a
 * CommandFailure with exit status Failure and a message naming the file. A path of "-"
 * (StandardStream) or an already open pipe is read as a stream with a size cap; any other path
 * must be an existing regular file of exactly MemoryMap::ImageSize bytes. StreamFile maps "-" to
 * /dev/stdin or /dev/stdout so that IsSameFile and RequireOutputApart can compare it with real
 * files. A read checks its output with RequireSavablePath before the device is touched, and saves
 * with StoreConfiguration and then ReportSaved.
 */
#include "cli/inputfile.h"

#include "cli/command.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/imagefile.h"
#include "config/savefile.h"
#include "model/editorfields.h"
#include "model/parametervalues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Following stops after 40 hops so that a loop of links ends; the link reached last then
    // stands for the path.
    constexpr int MaxLinkHops = 40;
    QFileInfo info(path);
    for (int hop = 0; hop < MaxLinkHops && info.isSymLink(); ++hop)
        info.setFile(info.symLinkTarget());
    // canonicalFilePath is empty when the folder does not exist, and the absolute path is then
    // used as written.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

// A configuration's size is exactly 256 bytes; a file of any other size is told by its own.
[[noreturn]] void FailWrongSize(const QString &shown, qint64 size, const Texts &texts)
{
    // A one-byte file gets the singular message; any other size, 0 or 300 for example, gets the
    // numbered one.
    if (size == 1)
        Fail(texts, "MESSAGE-FILE_NN_HAS_1_BYTE", {shown});
    Fail(texts, "MESSAGE-FILE_NN_HAS_NN_BYTES", {shown, QString::number(size)});
}

[[noreturn]] void FailUnreadable(const QString &path, const QString &reason, const Texts &texts)
{
    Fail(texts, "MESSAGE-FILE_NN_CANNOT_BE_READ_NN", {Shown(path), reason});
}

// A pipe that is open already, named by a path: process substitution (/dev/fd/63) or /dev/stdin.
// Its writer is there, so reading it never waits for one to come, unlike a FIFO in a folder.
bool IsOpenPipe(const QString &path)
{
    QByteArray current = QFile::encodeName(path);
    // Eight links at most are followed; a longer chain, or a name that is not a link (readlink
    // gives 0 or fails), counts as no pipe.
    for (int hop = 0; hop < 8; ++hop) {
        char target[PATH_MAX];
        // readlink does not end the target with a NUL, so its length is taken explicitly for the
        // QByteArray.
        const ssize_t length = ::readlink(current.constData(), target, sizeof target);
        if (length <= 0)
            return false;
        const QByteArray next(target, length);
        if (next.startsWith("pipe:["))
            return true;
        // A relative target is taken from the link's folder: a link /a/b whose target is c/d is
        // followed to /a/c/d.
        current = next.startsWith('/') ? next : QFile::encodeName(QFileInfo(QFile::decodeName(current)).path()) + '/' + next;
    }
    return false;
}

// What standard input or a pipe holds, read until it ends or has shown itself longer than limit
// bytes (then limit + 1 of them), so that an endless stream cannot hold the command.
QByteArray ReadStream(const QString &path, qsizetype limit, const Texts &texts)
{
    const QString shown = ShownName(path, texts);
    // Standard input is read from its descriptor and is never closed here; any other pipe is
    // opened by its name and closed on every way out below.
    const int fd = path == StandardStream ? STDIN_FILENO : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(texts, "MESSAGE-FILE_NN_CANNOT_BE_READ_NN", {shown, qt_error_string(errno)});
    // Grown as the bytes come: the limit is far above what a stream usually holds.
    QByteArray bytes;
    char chunk[64 * 1024];
    // With limit 256 the loop stops once 257 bytes are held, which is enough to tell that a stream
    // is too long without reading it to its end.
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is simply retried, not reported.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            if (fd != STDIN_FILENO)
                ::close(fd);
            Fail(texts, "MESSAGE-FILE_NN_CANNOT_BE_READ_NN", {shown, qt_error_string(error)});
        }
        if (got == 0)
            break;
        // Appends no more than limit + 1 bytes in all: with 250 held and a full 64 KiB chunk, only
        // 7 are kept.
        bytes.append(chunk, std::min(qsizetype(got), limit + 1 - bytes.size()));
    }
    if (fd != STDIN_FILENO)
        ::close(fd);
    return bytes;
}

ImageBytes ReadConfigurationStream(const QString &path, const Texts &texts)
{
    const QByteArray bytes = ReadStream(path, MemoryMap::ImageSize, texts);
    const QString shown = ShownName(path, texts);
    // A longer stream gets its own message, because its true size is unknown once reading stopped
    // at 257 bytes.
    if (bytes.size() > MemoryMap::ImageSize)
        Fail(texts, "MESSAGE-FILE_NN_HAS_MORE_THAN_NN_BYTES", {shown, QString::number(MemoryMap::ImageSize)});
    if (bytes.size() < MemoryMap::ImageSize)
        FailWrongSize(shown, bytes.size(), texts);
    ImageBytes image{};
    // The size is exactly ImageSize here, so the copy fills the image without reading past bytes.
    std::copy_n(bytes.constData(), image.size(), reinterpret_cast<char *>(image.data()));
    return image;
}
} // namespace

QString ShownName(const QString &path, const Texts &texts, Access access)
{
    if (path != StandardStream)
        return Shown(path);
    return texts.Cli(access == Access::Read ? QStringLiteral("NAME-STANDARD_INPUT")
                                            : QStringLiteral("NAME-STANDARD_OUTPUT"));
}

void RequireReadableFile(const QString &path, const Texts &texts)
{
    // Checked in this order so that the message names the first problem: missing, a folder, some
    // other non-regular file (a FIFO or device), then not openable.
    const QFileInfo info(path);
    if (!info.exists())
        Fail(texts, "MESSAGE-FILE_NN_NOT_FOUND", {Shown(path)});
    if (info.isDir())
        Fail(texts, "MESSAGE-FILE_NN_IS_A_FOLDER", {Shown(path)});
    if (!info.isFile())
        Fail(texts, "MESSAGE-FILE_NN_IS_NOT_A_REGULAR_FILE", {Shown(path)});
    // Opened only to learn that it can be; QFile closes it again when file leaves scope.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailUnreadable(path, file.errorString(), texts);
}

ImageBytes ReadConfiguration(const QString &path, const Texts &texts)
{
    // A stream's size cannot be asked beforehand, so it is judged by what it holds; a file's size
    // is checked before any byte is loaded.
    if (IsStream(path))
        return ReadConfigurationStream(path, texts);
    RequireReadableFile(path, texts);
    const qint64 size = DiskFileSize(path);
    if (size != MemoryMap::ImageSize)
        FailWrongSize(Shown(path), size, texts);
    ImageBytes image{};
    // The reason given is the last system error (errno), through qt_error_string's default.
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
    // readAll returns what it got even when reading fails, so the device's error is checked
    // afterwards.
    if (file.error() != QFileDevice::NoError)
        FailUnreadable(path, file.errorString(), texts);
    return bytes;
}

bool IsStream(const QString &path)
{
    return path == StandardStream || IsOpenPipe(path);
}

QString StreamFile(const QString &path, Access access)
{
    // A path other than "-" is returned unchanged; "-" is turned into the device that stands for
    // that stream.
    if (path != StandardStream)
        return path;
    return access == Access::Read ? QStringLiteral("/dev/stdin") : QStringLiteral("/dev/stdout");
}

void RequireOutputApart(const QString &output, const QStringList &inputs, const Texts &texts)
{
    // Nothing is refused unless the output already exists as a regular file: a terminal or pipe
    // behind /dev/stdout is not one, so the check ends there.
    const QString written = StreamFile(output, Access::Write);
    struct stat target {};
    // Nothing there yet, or nothing a save or a stream could destroy.
    if (::stat(QFile::encodeName(written).constData(), &target) != 0 || !S_ISREG(target.st_mode))
        return;
    // Refuses on the first input that is the same file, naming both as the user wrote them.
    for (const QString &input : inputs) {
        if (IsSameFile(written, StreamFile(input, Access::Read)))
            Fail(texts, "MESSAGE-OUTPUT_NN_IS_INPUT_NN",
                 {ShownName(output, texts, Access::Write), ShownName(input, texts)});
    }
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // Same device and inode means the same file, hard links included; when either path cannot be
    // stat'ed, the resolved paths are compared instead.
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return ResolvedPath(a) == ResolvedPath(b);
}

QString AboutFile(const QString &path, const QString &message, const Texts &texts)
{
    return texts.Cli(QStringLiteral("MESSAGE-ABOUT_NN_NN"), {ShownName(path, texts), message});
}

QString AboutParameters(const QString &path, const ImageBytes &image, int address, const QString &message,
                        const Texts &texts, Access access)
{
    const auto parameters = Parameters::all();
    const std::vector<Parameters::Shown> shown = Parameters::Show(image, texts.Lists());
    QStringList about;
    // shown is indexed like parameters, one entry per parameter; every parameter stored at address
    // is named with its shown value, and the names are joined by commas.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].address == address)
            about.append(QLatin1String(parameters[i].name) + u' ' + shown[i].value.toString());
    }
    return texts.Cli(QStringLiteral("MESSAGE-ABOUT_NN_NN_NN"),
                     {ShownName(path, texts, access), about.join(QStringLiteral(", ")), message});
}

QString UnsupportedFirmwareMessage(const QString &path, const ImageBytes &image, const Texts &texts)
{
    return AboutFile(path,
                     texts.Format(QStringLiteral("COMMON"), QStringLiteral("MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN"),
                                  {QString::number(image[MemoryMap::FirmwareType])}),
                     texts);
}

void RequireSupportedFirmware(const QString &path, const ImageBytes &image, const Texts &texts)
{
    // The firmware type byte in the image decides; in the message it is shown as a plain number.
    if (!MemoryMap::IsSupportedFirmware(image[MemoryMap::FirmwareType]))
        throw CommandFailure(ExitStatus::Failure, UnsupportedFirmwareMessage(path, image, texts));
}

void RequireConvertibleConfiguration(const QString &path, const ImageBytes &image, const Texts &texts)
{
    RequireSupportedFirmware(path, image, texts);
    const CodedLists lists = texts.Lists();
    EditorFields fields;
    // A round trip like the window's write: fields from the image, then back onto a copy. Any
    // result other than Converted is the address refused, which names the parameters stored there.
    EditorMapping::ImageToFields(image, lists, fields);
    ImageBytes converted = image;
    const int refused = EditorMapping::FieldsToImage(fields, lists, converted);
    if (refused != EditorMapping::Converted) {
        throw CommandFailure(ExitStatus::Failure,
                             AboutParameters(path, image, refused,
                                             texts.Outcome(DeviceOperation::Write,
                                                           {DeviceOutcome::ConversionRefused, {QString::number(refused)}}),
                                             texts));
    }
}

void RequireSavablePath(const QString &path, const Texts &texts)
{
    // Standard output needs no check here; a failed write to it is reported by StoreConfiguration.
    if (path == StandardStream)
        return;
    const QFileInfo info(path);
    if (info.isDir())
        Fail(texts, "MESSAGE-FILE_NN_IS_A_FOLDER", {Shown(path)});
    if (info.exists() && !info.isFile())
        Fail(texts, "MESSAGE-FILE_NN_IS_NOT_A_REGULAR_FILE", {Shown(path)});
    // CheckSaveTarget runs before any press, so an unsavable path ends the command before the
    // transmitter is touched.
    if (const SaveResult savable = CheckSaveTarget(path); !savable)
        Fail(texts, "MESSAGE-FILE_NN_COULD_NOT_BE_SAVED_NN", {Shown(path), savable.reason});
}

void StoreConfiguration(const QString &path, const ImageBytes &image, const Texts &texts, Terminal &terminal)
{
    if (path == StandardStream) {
        // Standard output is reserved for the raw 256 bytes, which are written as they are; a
        // failed write is reported with the terminal's reason.
        terminal.ReserveOutputForData();
        if (!terminal.OutData(QByteArrayView(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()))))
            Fail(texts, "MESSAGE-FILE_NN_COULD_NOT_BE_SAVED_NN",
                 {ShownName(path, texts, Access::Write), terminal.OutputFailure()});
        return;
    }
    // A failed save keeps the reason SaveImageFile gives.
    const SaveResult saved = SaveImageFile(path, image);
    if (!saved)
        Fail(texts, "MESSAGE-FILE_NN_COULD_NOT_BE_SAVED_NN", {Shown(path), saved.reason});
}

void ReportSaved(const QString &path, const Texts &texts, Terminal &terminal)
{
    // The bytes on stdout say it themselves.
    if (path != StandardStream)
        terminal.Out(texts.Format(QStringLiteral("FILE"), QStringLiteral("STATUS-CONFIGURATION_NN_SAVED"), {Shown(path)}));
}

void SaveConfiguration(const QString &path, const ImageBytes &image, const Texts &texts, Terminal &terminal)
{
    // Both steps in a row; RunRead calls them apart so that the operation's outcome is reported
    // between the save and its confirmation.
    StoreConfiguration(path, image, texts, terminal);
    ReportSaved(path, texts, terminal);
}
