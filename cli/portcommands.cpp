// ports: where the QMV is, and whether it may be opened.
#include "cli/commands.h"
#include "cli/jsonoutput.h"
#include "cli/qmvport.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "link/portaccess.h"
#include "link/qmvports.h"

#include <QJsonArray>

#include <algorithm>

namespace {

QList<QCommandLineOption> JsonOnly()
{
    return {JsonOption};
}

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
    switch (access.verdict) {
    case PortAccess::Allowed: return {texts.Cli(QStringLiteral("PORTS-MAY_OPEN"))};
    case PortAccess::Missing: return {texts.Cli(QStringLiteral("PORTS-MISSING"))};
    case PortAccess::Failed: return {texts.Cli(QStringLiteral("PORTS-CANNOT_OPEN_NN"), {access.reason})};
    case PortAccess::Denied: break;
    }
    QStringList lines{texts.Cli(QStringLiteral("PORTS-DENIED_NN_NN_NN_NN"),
                                {access.reason, access.owner, access.group, access.mode})};
    if (!access.groupToJoin.isEmpty())
        lines.append(texts.Cli(QStringLiteral("PORTS-JOIN_GROUP_NN"), {access.groupToJoin}));
    return lines;
}

QJsonValue TextOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// {format, ports: [{name, description, manufacturer, usbIds, serialNumber, qmv}], qmvPort,
// access: {verdict, reason, owner, group, mode, groupToJoin}}; qmvPort and access are
// null when no port is the QMV's.
void PrintPortsJson(const QList<SerialPortCandidate> &ports, const QString &qmv, Terminal &terminal)
{
    QJsonArray listed;
    for (const SerialPortCandidate &port : ports) {
        listed.append(QJsonObject{{QStringLiteral("name"), port.name},
                                  {QStringLiteral("description"), TextOrNull(port.description)},
                                  {QStringLiteral("manufacturer"), TextOrNull(port.manufacturer)},
                                  {QStringLiteral("usbIds"), TextOrNull(port.usbIds)},
                                  {QStringLiteral("serialNumber"), TextOrNull(port.serialNumber)},
                                  {QStringLiteral("qmv"), port.chosen}});
    }
    QJsonValue access;
    if (!qmv.isEmpty()) {
        static const char *const Verdicts[] = {"allowed", "missing", "denied", "failed"};
        const PortAccess checked = CheckPortAccess(qmv);
        access = QJsonObject{{QStringLiteral("verdict"), QLatin1String(Verdicts[checked.verdict])},
                             {QStringLiteral("reason"), TextOrNull(checked.reason)},
                             {QStringLiteral("owner"), TextOrNull(checked.owner)},
                             {QStringLiteral("group"), TextOrNull(checked.group)},
                             {QStringLiteral("mode"), TextOrNull(checked.mode)},
                             {QStringLiteral("groupToJoin"), TextOrNull(checked.groupToJoin)}};
    }
    PrintJson(terminal, {{QStringLiteral("ports"), listed},
                         {QStringLiteral("qmvPort"), TextOrNull(qmv)},
                         {QStringLiteral("access"), access}});
}

int RunPorts(const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    // A port named by VANTIRO_QMV_PORT is listed too, even one that is not enumerated (a
    // pseudo-terminal).
    const QList<SerialPortCandidate> ports = ListSerialPorts();
    const auto chosen = std::find_if(ports.begin(), ports.end(), [](const auto &port) { return port.chosen; });
    const QString qmv = chosen == ports.end() ? QString() : chosen->name;
    if (invocation.options.isSet(JsonOption)) {
        PrintPortsJson(ports, qmv, invocation.terminal);
        return ExitStatus::Success;
    }
    for (SerialPortCandidate port : ports) {
        if (port.description.isEmpty() && port.name == qEnvironmentVariable(QmvPortVariable))
            port.description = QString::fromLatin1(QmvPortVariable);
        invocation.terminal.Out(PortLine(port));
    }
    if (ports.isEmpty())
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

} // namespace

const Command PortsCommand{
    "ports", "[--json]", "the serial ports and the QMV's among them",
    "Lists the serial ports with their USB descriptions and marks with \"*\" the one the programmer\n"
    "would use (VANTIRO_QMV_PORT, else the port whose USB description is the QMV's). For that port\n"
    "it says whether the current user may open it, judged with access(2), and if not, the port's\n"
    "owner, group and mode. Exit status 0 whether or not a QMV is attached.\n"
    "With --json: one object {format, ports: [{name, description, manufacturer, usbIds,\n"
    "serialNumber, qmv}], qmvPort, access: {verdict (allowed, missing, denied, failed), reason,\n"
    "owner, group, mode, groupToJoin}}; qmvPort and access are null without a QMV port.",
    0, 0, JsonOnly, RunPorts, Effect::Reports};
