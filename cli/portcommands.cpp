// ports and qmv: where the QMV is, whether it may be opened, and what it reports.
#include "cli/commands.h"
#include "cli/qmvport.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "link/qmvcommands.h"
#include "link/qmvlink.h"
#include "link/serialtransport.h"

namespace {

const QCommandLineOption PortOption(QStringLiteral("port"),
                                    QStringLiteral("The QMV's port (default: VANTIRO_QMV_PORT, else the port "
                                                   "with the QMV's USB description)."),
                                    QStringLiteral("PORT"));

QList<QCommandLineOption> NoOptions()
{
    return {};
}

QList<QCommandLineOption> PortOnly()
{
    return {PortOption};
}

QString PortLine(const SerialPortEntry &port, bool chosen)
{
    QStringList details;
    for (const QString &detail : {port.usbIds, port.manufacturer, port.serialNumber}) {
        if (!detail.isEmpty())
            details.append(detail);
    }
    QString line = (chosen ? QStringLiteral("* ") : QStringLiteral("  ")) + port.location;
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
    switch (access.verdict) {
    case PortAccess::Allowed: return {texts.Cli(QStringLiteral("PORTS-MAY_OPEN"))};
    case PortAccess::Missing: return {texts.Cli(QStringLiteral("PORTS-MISSING"))};
    case PortAccess::Failed: return {texts.Cli(QStringLiteral("PORTS-CANNOT_OPEN_NN"), {access.reason})};
    case PortAccess::Denied: break;
    }
    QStringList lines{texts.Cli(QStringLiteral("PORTS-DENIED_NN_NN_NN_NN"),
                                {access.reason, access.owner, access.group, access.mode})};
    if (!access.inGroup)
        lines.append(texts.Cli(QStringLiteral("PORTS-JOIN_GROUP_NN"), {access.group}));
    return lines;
}

int RunPorts(const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    const QList<SerialPortEntry> ports = ListSerialPorts();
    const QString qmv = QmvPortLocation();
    bool listed = false;
    for (const SerialPortEntry &port : ports) {
        listed = listed || port.location == qmv;
        invocation.terminal.Out(PortLine(port, port.location == qmv));
    }
    // A port named by VANTIRO_QMV_PORT may be one that is not enumerated, such as a pseudo-terminal.
    if (!qmv.isEmpty() && !listed)
        invocation.terminal.Out(PortLine({qmv, QString::fromLatin1(QmvPortVariable), {}, {}, {}}, true));
    if (ports.isEmpty() && qmv.isEmpty())
        invocation.terminal.Out(texts.Cli(QStringLiteral("PORTS-NONE")));

    if (qmv.isEmpty()) {
        invocation.terminal.Out(texts.Cli(QStringLiteral("PORTS-NO_QMV")));
        return ExitStatus::Success;
    }
    invocation.terminal.Out(texts.Cli(QStringLiteral("PORTS-QMV_PORT_NN"), {qmv}));
    for (const QString &line : AccessLines(qmv, texts))
        invocation.terminal.Out(line);
    return ExitStatus::Success;
}

[[noreturn]] void QmvUnavailable(const QString &location, const Texts &texts)
{
    const QString common = QStringLiteral("COMMON");
    const bool denied = !location.isEmpty() && CheckPortAccess(location).verdict == PortAccess::Denied;
    throw CommandFailure(ExitStatus::DeviceError,
                         denied ? texts.Format(common, QStringLiteral("MESSAGE-QMV_PORT_ACCESS_DENIED_NN"), {location})
                                : texts.Get(common, QStringLiteral("MESSAGE-QMV_NOT_FOUND")));
}

int RunQmv(const Invocation &invocation)
{
    const QString location = QmvPortLocation(invocation.options.value(PortOption));
    if (location.isEmpty())
        QmvUnavailable(location, invocation.texts);
    QmvLink link;
    link.factory = [location] { return std::make_unique<SerialQmvTransport>(location); };
    QByteArray version;
    const bool answered = OpenQmv(link) == QMV_OK && GetQmvVersion(link, version) == QMV_OK;
    CloseQmv(link);
    if (!answered)
        QmvUnavailable(location, invocation.texts);
    invocation.terminal.Out(invocation.texts.Get(QStringLiteral("HELP-ABOUT"), QStringLiteral("TEXT-QMV_INFO")) + u' '
                            + QString::fromLatin1(version));
    return ExitStatus::Success;
}

} // namespace

const Command PortsCommand{
    "ports", "", "the serial ports and the QMV's among them",
    "Lists the serial ports with their USB descriptions and marks with \"*\" the one the programmer\n"
    "would use (VANTIRO_QMV_PORT, else the port whose USB description is the QMV's). For that port\n"
    "it says whether the current user may open it, judged with access(2), and if not, the port's\n"
    "owner, group and mode. Exit status 0 whether or not a QMV is attached.",
    0, 0, NoOptions, RunPorts};

const Command QmvCommand{
    "qmv", "[--port PORT]", "the QMV's version text",
    "Asks the QMV for its version text (what the About box shows) and prints it. Exit status 3\n"
    "when the QMV is missing, cannot be opened or does not answer.",
    0, 0, PortOnly, RunQmv};
