/*
 * Turns one operator line into simulator calls and the lines to print. The line is split on
 * whitespace and the first word picks the command. Fault names are looked up in one fixed table
 * that pairs each name with an action. The same table drives both the lookup and the help list, so
 * a name added to it is accepted and listed at once.
 */
#include "sim/simcommands.h"

#include "sim/qmvsimulator.h"

#include <QRegularExpression>

#include <array>

namespace {

using Fault = QmvSimulator::Fault;

// Pairs a fault word with its action. apply receives the parsed COUNT, and only the
// vanish-after-records entry uses it.
struct NamedFault
{
    const char *name;
    void (*apply)(QmvSimulator &simulator, int count);
};

// Each Fault value gets its own function at compile time, so a plain fault fits the table's
// function pointer just as the capture-less lambdas below do.
template <Fault fault>
void Inject(QmvSimulator &simulator, int)
{
    simulator.injectFault(fault);
}

// The declared size must equal the number of entries listed, because SimFaultNames and ApplyFault
// walk every slot.
constexpr std::array<NamedFault, 20> Faults = {{
    {"no-reply", &Inject<Fault::NoReply>},
    {"bad-checksum", &Inject<Fault::WrongChecksum>},
    {"garbage", &Inject<Fault::GarbageBeforeStx>},
    {"stray-first", &Inject<Fault::StrayBytesFirst>},
    {"split", &Inject<Fault::SplitReply>},
    {"trickle", &Inject<Fault::Trickle>},
    {"trickle-slow", &Inject<Fault::TrickleSlow>},
    {"overlong", &Inject<Fault::OverLong>},
    {"bare-byte", &Inject<Fault::BareByte>},
    {"late", &Inject<Fault::LateReply>},
    {"fail", &Inject<Fault::JobsFail>},
    {"give-up", &Inject<Fault::GiveUp>},
    {"vanish", &Inject<Fault::Vanish>},
    {"vanish-at-source", &Inject<Fault::VanishAtSource>},
    {"refuse-source", &Inject<Fault::RefuseSource>},
    {"drop", &Inject<Fault::DropCommand>},
    {"vanish-after-records", [](QmvSimulator &simulator, int count) { simulator.vanishAfterRecords(count); }},
    {"busy", [](QmvSimulator &simulator, int) {
         simulator.setOpenFailure(QmvOpenFailure::Busy, QStringLiteral("held by another program (simulated)"));
     }},
    {"denied", [](QmvSimulator &simulator, int) {
         simulator.setOpenFailure(QmvOpenFailure::AccessDenied, QStringLiteral("permission denied (simulated)"));
     }},
    {"none", [](QmvSimulator &simulator, int) { simulator.clearFaults(); }},
}};

// The name must match exactly, case included. An unknown or empty name changes nothing and answers
// with every valid name. A missing or non-numeric COUNT becomes 0 through toInt, so "fault
// vanish-after-records" passes 0.
QStringList ApplyFault(QmvSimulator &simulator, const QString &name, const QString &count)
{
    for (const NamedFault &fault : Faults) {
        if (name == QLatin1String(fault.name)) {
            fault.apply(simulator, count.toInt());
            // A known fault answers with no lines, so the console prints nothing.
            return {};
        }
    }
    return {QStringLiteral("Faults: ") + SimFaultNames().join(QLatin1Char(' '))};
}

// Percent-encoded, so that every payload is one word of the line.
QString PayloadsLine(const QList<QByteArray> &payloads)
{
    // Example: payloads "AB" and "a b" give "payloads: AB a%20b", and no payloads give just
    // "payloads:".
    QString line = QStringLiteral("payloads:");
    for (const QByteArray &payload : payloads)
        line += QLatin1Char(' ') + QString::fromLatin1(payload.toPercentEncoding());
    return line;
}

} // namespace

QStringList SimFaultNames()
{
    QStringList names;
    for (const NamedFault &fault : Faults)
        names.append(QLatin1String(fault.name));
    return names;
}

QStringList RunSimCommand(QmvSimulator &simulator, const QString &line)
{
    // Runs of whitespace split the words and empty parts are skipped, so leading, trailing and
    // repeated spaces do no harm. value() yields an empty string for a missing word, so an absent
    // argument needs no check.
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    const QString argument = words.value(1);
    if (command.isEmpty())
        return {};
    if (command == QLatin1String("press")) {
        // Without a RADIOID the empty array goes to press as is. A false result means no waiting
        // job matched.
        if (!simulator.press(argument.toLatin1()))
            return {QStringLiteral("No job waits for that transmitter")};
        return {};
    }
    if (command == QLatin1String("fault"))
        return ApplyFault(simulator, argument, words.value(2));
    if (command == QLatin1String("status"))
        return {simulator.statusReport()};
    if (command == QLatin1String("payloads"))
        return {PayloadsLine(simulator.payloads())};
    // Any other word answers with the usage line. quit is listed but not handled here, because
    // SimConsole catches it before calling.
    return {QStringLiteral("Commands: press [RADIOID], fault NAME [COUNT], status, payloads, quit")};
}
