#pragma once

#include "cli/interruption.h"
#include "cli/wiretrace.h"
#include "link/qmvlink.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <optional>

struct Invocation;

// --trace FILE, taken by every command that talks to the QMV.
extern const QCommandLineOption TraceOption;

// The file "-" stands for (stream: "/dev/stdin" or "/dev/stdout"), which the trace file must not
// be either.
QString StreamFile(const QString &path, const char *stream);

// What a device command holds from its start to its end: the link to the QMV at the port named
// (--port) or found when the command began, the trace file (--trace) and Ctrl+C.
class QmvConnection
{
public:
    // files: those the command reads or writes, which the trace file must not be.
    QmvConnection(const Invocation &invocation, const QStringList &files);
    QmvConnection(const QmvConnection &) = delete;
    QmvConnection &operator=(const QmvConnection &) = delete;

    QmvLink &Link() { return m_link; }
    // The port the QMV is looked for at: named, or the one found when the command began.
    const QString &PortLocation() const { return m_location; }
    Interruption &Interrupt() { return m_interruption; }

private:
    std::optional<WireTrace> m_trace;
    Interruption m_interruption;
    QmvLink m_link;
    QString m_location;
};
