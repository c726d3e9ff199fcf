#include "cli/wiretrace.h"

#include "cli/command.h"
#include "cli/inputfile.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/folderowner.h"
#include "link/qmvlink.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
QByteArray Escaped(const QByteArray &bytes)
{
    QByteArray text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (byte == '\\')
            text += "\\\\";
        else if (value >= 0x20 && value < 0x7F)
            text += byte;
        else
            text += "\\x" + QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
    }
    return text;
}
} // namespace

WireTrace::WireTrace(const QString &path, const QStringList &commandFiles, const Texts &texts, Terminal &terminal)
    : m_shownName(QDir::toNativeSeparators(path)), m_texts(texts), m_terminal(terminal)
{
    const auto fail = [&](const QString &reason) {
        throw CommandFailure(ExitStatus::Failure, texts.Cli(QStringLiteral("MESSAGE-TRACE_FILE_NN_CANNOT_BE_WRITTEN_NN"),
                                                            {m_shownName, reason}));
    };
    const bool toStandardError = path == StandardStream;
    if (toStandardError)
        m_shownName = texts.Cli(QStringLiteral("NAME-STANDARD_ERROR"));
    // Standard error may be redirected into a file the command reads or writes, too.
    const QString traced = toStandardError ? QStringLiteral("/dev/stderr") : path;
    for (const QString &file : commandFiles) {
        if (IsSameFile(traced, file)) {
            throw CommandFailure(ExitStatus::Failure, texts.Cli(QStringLiteral("MESSAGE-TRACE_FILE_NN_IS_NN"),
                                                                {m_shownName, QDir::toNativeSeparators(file)}));
        }
    }
    if (toStandardError) {
        if (!m_file.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
            fail(m_file.errorString());
        return;
    }
    const bool isNew = !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
    // Without O_NONBLOCK a FIFO nobody reads would hold the command before its first word; with
    // it such a FIFO is refused (ENXIO), and blocking writes are restored for everything else.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC,
                          0666);
    if (fd < 0)
        fail(qt_error_string(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Run with sudo -E in a user's folder, the trace is the user's as the other files are.
    if (isNew)
        GiveToFolderOwner(path);
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(m_file.errorString());
    }
}

void WireTrace::Record(const QmvTraceEvent &event)
{
    // A trace with a gap would pass for a complete one.
    if (m_brokenOff)
        return;
    QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1();
    const bool sent = event.kind == QmvTraceEvent::Kind::Sent;
    line += sent ? " >" : " <";
    if (!event.bytes.isEmpty())
        line += ' ' + Escaped(event.bytes);
    if (!sent)
        line += " (" + QByteArray::number(event.result) + ')';
    else if (event.result == 0)
        line += " (not sent)";
    line += '\n';
    if (m_file.write(line) != line.size()) {
        m_brokenOff = true;
        m_terminal.ReportLost(m_texts.Cli(QStringLiteral("MESSAGE-TRACE_TO_NN_BROKE_OFF_NN"),
                                          {m_shownName, m_file.errorString()}));
    }
}
