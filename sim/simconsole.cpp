#include "sim/simconsole.h"

#include "sim/qmvsimulator.h"

#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

void PrintLine(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

SimConsole::SimConsole(QmvSimulator &simulator, QObject *parent)
    : QObject(parent), m_simulator(simulator), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &SimConsole::readInput);
}

void SimConsole::readInput()
{
    char buffer[256];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // End of input: keep serving, stop listening.
        m_notifier.setEnabled(false);
        return;
    }
    m_pending.append(buffer, count);
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        execute(QString::fromLocal8Bit(line));
    }
}

void SimConsole::execute(const QString &line)
{
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    const QString argument = words.value(1);
    if (command.isEmpty())
        return;
    if (command == QLatin1String("press")) {
        if (!m_simulator.press(argument.toLatin1()))
            PrintLine(QStringLiteral("No job waits for that transmitter"));
    } else if (command == QLatin1String("fault")) {
        const std::optional<QmvSimulator::Fault> fault = QmvSimulator::faultNamed(argument);
        if (fault)
            m_simulator.injectFault(*fault);
        else
            PrintLine(QStringLiteral("Faults: ") + QmvSimulator::faultNames().join(QLatin1Char(' ')));
    } else if (command == QLatin1String("status")) {
        PrintLine(m_simulator.statusReport());
    } else if (command == QLatin1String("quit")) {
        emit quitRequested();
    } else {
        PrintLine(QStringLiteral("Commands: press [RADIOID], fault NAME, status, quit"));
    }
}
