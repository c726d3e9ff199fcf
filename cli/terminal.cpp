#include "cli/terminal.h"

#include <cstdio>

namespace {
void WriteLine(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

void Terminal::Out(const QString &line)
{
    WriteLine(stdout, line);
}

void Terminal::Err(const QString &line)
{
    WriteLine(stderr, line);
}
