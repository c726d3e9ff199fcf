// ports and qmv: where the QMV is, whether it may be opened, and what it reports.
#include "cli/commands.h"
#include "cli/qmvport.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "link/qmvlink.h"
#include "device/deviceoperations.h"
#include "device/qmvversion.h"
#include "link/qmvports.h"

namespace {

QList<QCommandLineOption> NoOptions()
{
    return {};
}

QList<QCommandLineOption> PortOnly()
{
    return {QmvPortOption};
}

// Builds one line per port. "* " marks the chosen port, and two spaces keep the other names
// aligned. The description follows, then the non-empty USB ids, manufacturer and serial number in
// parentheses. For example, a port with only a serial number S1 reads "  ttyS0 (S1)".
QString PortLine(const SerialPortCandidate &port)
{
    QStringList details;
    for (const QString &detail : {port.usbIds, port.manufacturer, port.serialNumber}) {
        if (!detail.isEmpty())
            details.append(detail);
    }
    QString line = (port.chosen ? QStringLiteral("* ") : QStringLiteral("  ")) + port.name;
    if (!port.description.isEmpty())
        line += QStringLiteral("  ") + port.description;
    if (!details.isEmpty())
        line += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + u')';
    return line;
}

// Whether the current user may open the port, and if not, why not.
QStringList AccessLines(const QString &location, const Texts &texts)
{
    const PortAccess access = CheckPortAccess(location);
    // Every verdict but Denied returns a single line. Denied falls through to the lines built
    // below, which carry the reason, owner, group and mode.
    switch (access.verdict) {
    case PortAccess::Allowed: return {texts.Cli(QStringLiteral("PORTS-MAY_OPEN"))};
    case PortAccess::Missing: return {texts.Cli(QStringLiteral("PORTS-MISSING"))};
    case PortAccess::Failed: return {texts.Cli(QStringLiteral("PORTS-CANNOT_OPEN_NN"), {access.reason})};
    case PortAccess::Denied: break;
    }
    QStringList lines{texts.Cli(QStringLiteral("PORTS-DENIED_NN_NN_NN_NN"),
                                {access.reason, access.owner, access.group, access.mode})};
    // Joining a group that may not open the port either would not help.
    if (!access.inGroup && access.groupMayOpen)
        lines.append(texts.Cli(QStringLiteral("PORTS-JOIN_GROUP_NN"), {access.group}));
    return lines;
}

int RunPorts(const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    // A port named by VANTIRO_QMV_PORT is listed too, even one that is not enumerated (a
    // pseudo-terminal).
    const QList<SerialPortCandidate> ports = ListSerialPorts();
    QString qmv;
    // port is a copy, so the description added below changes only what is printed.
    for (SerialPortCandidate port : ports) {
        // If more than one port were chosen, the last one listed would be named as the QMV's.
        if (port.chosen)
            qmv = port.name;
        // A port named by the variable that has no description of its own shows the variable's
        // name in that place.
        if (port.description.isEmpty() && port.name == qEnvironmentVariable(QmvPortVariable))
            port.description = QString::fromLatin1(QmvPortVariable);
        invocation.terminal.Out(PortLine(port));
    }
    if (ports.isEmpty())
        invocation.terminal.Out(texts.Cli(QStringLiteral("PORTS-NONE")));

    // Finding no QMV still exits with Success, as the help text states; the command only reports.
    if (qmv.isEmpty()) {
        invocation.terminal.Out(texts.Cli(QStringLiteral("PORTS-NO_QMV")));
        return ExitStatus::Success;
    }
    invocation.terminal.Out(texts.Cli(QStringLiteral("PORTS-QMV_PORT_NN"), {qmv}));
    // The access check runs only for the chosen port.
    for (const QString &line : AccessLines(qmv, texts))
        invocation.terminal.Out(line);
    return ExitStatus::Success;
}

// Says why the QMV could not be opened, in the window's words.
[[noreturn]] void QmvUnavailable(const QmvPortProblem &problem, const Texts &texts)
{
    throw CommandFailure(ExitStatus::DeviceError,
                         texts.Outcome(DeviceOperation::Capture, OutcomeOfOpenProblem(problem)));
}

int RunQmv(const Invocation &invocation)
{
    const QString location = QmvPortLocation(invocation.options.value(QmvPortOption));
    // With no port at all, the failure is reported as NotFound without a link being built.
    // QmvUnavailable never returns.
    if (location.isEmpty())
        QmvUnavailable({QmvOpenFailure::NotFound, {}, {}}, invocation.texts);
    QmvLink link;
    UseQmvPort(link, location);
    const QmvVersionAnswer version = AskQmvVersion(link);
    // Any result other than done becomes exit status DeviceError, worded as the window words a
    // capture's outcome.
    if (!version.result.done())
        throw CommandFailure(ExitStatus::DeviceError,
                             invocation.texts.Outcome(DeviceOperation::Capture, version.result));
    // Prints the About box's label, a space, then the QMV's version text.
    invocation.terminal.Out(invocation.texts.Get(QStringLiteral("HELP-ABOUT"), QStringLiteral("TEXT-QMV_INFO")) + u' '
                            + version.text);
    return ExitStatus::Success;
}

} // namespace

// RunPorts returns Success on both of its paths, which the help text promises.
const Command PortsCommand{
    "ports", "", "the serial ports and the QMV's among them",
    "Lists the serial ports with their USB descriptions and marks with \"*\" the one the programmer\n"
    "would use (VANTIRO_QMV_PORT, else the port whose USB description is the QMV's). For that port\n"
    "it says whether the current user may open it, judged with access(2), and if not, the port's\n"
    "owner, group and mode. Exit status 0 whether or not a QMV is attached.",
    0, 0, NoOptions, RunPorts};

// Takes only --port; failures leave through CommandFailure with DeviceError, the exit status 3 the
// help text gives.
const Command QmvCommand{
    "qmv", "[--port PORT]", "the QMV's version text",
    "Asks the QMV for its version text (what the About box shows) and prints it. Exit status 3\n"
    "when the QMV is missing, cannot be opened or does not answer.",
    0, 0, PortOnly, RunQmv};
