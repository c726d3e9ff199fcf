/*
 * Feeds standard input to RunSimCommand one line at a time and prints each answer at once, while
 * the event loop keeps serving the simulator between reads.
 */
#include "sim/simconsole.h"

#include "sim/simcommands.h"

#include <cstdio>
#include <unistd.h>

void PrintLine(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Flushing after each line lets a program reading the pipe see the answer without waiting for
    // the buffer to fill.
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
    // One notification reads at most 256 bytes, so a line can arrive split across reads. The bytes
    // collect in m_pending until a newline completes them, and a trailing part waits for the next
    // read.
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
    if (line.trimmed() == QLatin1String("quit")) {
        emit quitRequested();
        return;
    }
    for (const QString &answer : RunSimCommand(m_simulator, line))
        PrintLine(answer);
}
