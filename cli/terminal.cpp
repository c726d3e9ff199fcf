#include "cli/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// False when the line did not reach the stream's file.
bool WriteLine(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    errno = 0;
    const std::size_t written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    return std::fflush(stream) == 0 && written == static_cast<std::size_t>(bytes.size());
}
} // namespace

void Terminal::Out(const QString &line)
{
    if (!WriteLine(stdout, line) && m_outputFailure.isEmpty())
        m_outputFailure = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
}

void Terminal::Err(const QString &line)
{
    WriteLine(stderr, line);
}
