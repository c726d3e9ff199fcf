/*
 * Gathers what a device command keeps for its whole run: an optional wire trace fed by the link's
 * trace callback, and the port location the link opens. StreamFile maps "-" to the named stream.
 */
#include "cli/qmvconnection.h"

#include "cli/command.h"
#include "cli/inputfile.h"
#include "cli/qmvport.h"
#include "cli/texts.h"

const QCommandLineOption TraceOption(QStringLiteral("trace"),
                                     QStringLiteral("Writes every payload sent to the QMV and every reply to "
                                                    "FILE (\"-\": stderr)."),
                                     QStringLiteral("FILE"));

QString StreamFile(const QString &path, const char *stream)
{
    return path == StandardStream ? QString::fromLatin1(stream) : path;
}

QmvConnection::QmvConnection(const Invocation &invocation, const QStringList &files)
{
    if (invocation.options.isSet(TraceOption)) {
        // The trace file is checked against the command's files together with texts.Files().
        m_trace.emplace(invocation.options.value(TraceOption), files + invocation.texts.Files(), invocation.texts,
                        invocation.terminal);
        // m_link is declared after m_trace, so it is destroyed first and the callback never
        // outlives the trace it writes to.
        m_link.trace = [this](const QmvTraceEvent &event) { m_trace->Record(event); };
    }
    // The location is settled once here, so the whole command uses the same port.
    m_location = QmvPortLocation(invocation.options.value(QmvPortOption));
    UseQmvPort(m_link, m_location);
}
