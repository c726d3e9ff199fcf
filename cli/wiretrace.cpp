#include "cli/wiretrace.h"

#include "cli/command.h"
#include "cli/texts.h"
#include "link/qmvlink.h"

#include <QDateTime>
#include <QDir>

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

WireTrace::WireTrace(const QString &path, const Texts &texts) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        throw CommandFailure(ExitStatus::Failure,
                             texts.Cli(QStringLiteral("MESSAGE-TRACE_FILE_NN_CANNOT_BE_WRITTEN_NN"),
                                       {QDir::toNativeSeparators(path), m_file.errorString()}));
    }
}

void WireTrace::Record(const QmvTraceEvent &event)
{
    QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1();
    const bool sent = event.kind == QmvTraceEvent::Kind::Sent;
    line += sent ? " >" : " <";
    if (!event.bytes.isEmpty())
        line += ' ' + Escaped(event.bytes);
    if (!sent)
        line += " (" + QByteArray::number(event.result) + ')';
    m_file.write(line + '\n');
}
