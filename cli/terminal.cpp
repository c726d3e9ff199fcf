/*
 * Writes lines and raw bytes to the process's standard streams, flushing after each write so that
 * a failure shows at once. Out and OutText go to stdout, or to stderr once stdout has been
 * reserved for data. OutData keeps the first reason a write to stdout failed. ChunkedOutput
 * gathers text and hands it to OutText at most once per 64 KiB.
 */
#include "cli/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// False when the bytes did not reach the stream's file.
bool Write(std::FILE *stream, QByteArrayView bytes)
{
    // Cleared so that a stale errno is not blamed for this write; OutData falls back to EIO when
    // it stays zero.
    errno = 0;
    const std::size_t written = std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stream);
    // Success needs both a successful flush and every byte accepted.
    return std::fflush(stream) == 0 && written == static_cast<std::size_t>(bytes.size());
}
} // namespace

void Terminal::Out(const QString &line)
{
    OutText(line.toUtf8() + '\n');
}

void Terminal::OutText(QByteArrayView text)
{
    if (m_outputForData)
        Write(stderr, text);
    else
        OutData(text);
}

void Terminal::Err(const QString &line)
{
    Write(stderr, line.toUtf8() + '\n');
}

void Terminal::ReportLost(const QString &message)
{
    m_reportLost = true;
    Err(message);
}

bool Terminal::OutData(QByteArrayView bytes)
{
    if (Write(stdout, bytes))
        return true;
    // Only the first failure's reason is kept.
    if (m_outputFailure.isEmpty())
        m_outputFailure = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
    return false;
}

void ChunkedOutput::Append(QByteArrayView utf8)
{
    m_pending += utf8;
    // A chunk is written once 64 KiB or more is pending, so a single Append can produce a larger
    // write.
    if (m_pending.size() >= ChunkSize)
        Flush();
}

void ChunkedOutput::Flush()
{
    if (!m_pending.isEmpty())
        m_terminal.OutText(m_pending);
    m_pending.clear();
}
