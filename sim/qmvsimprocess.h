#pragma once

// The qmv-sim program built beside the test, serving a pseudo-terminal:
//
//   QmvSimProcess simulator;
//   const QString port = simulator.start({"--transmitter", path});
//   QVERIFY2(!port.isEmpty(), qPrintable(simulator.error()));
//
// It is told to quit (killed if it does not) by stop() and when the object goes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

class QmvSimProcess
{
public:
    static constexpr int LineWaitMs = 5000;
    static constexpr int QuitWaitMs = 2000;

    QmvSimProcess() = default;
    ~QmvSimProcess() { stop(); }
    QmvSimProcess(const QmvSimProcess &) = delete;
    QmvSimProcess &operator=(const QmvSimProcess &) = delete;

    // Starts qmv-sim and returns the pseudo-terminal it announces on its first line; empty when
    // it did not start or announced none (error() says why).
    QString start(const QStringList &arguments)
    {
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/qmv-sim"));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted()) {
            m_error = m_process.errorString();
            return QString();
        }
        const QString first = readLine();
        if (!IsAnnouncement(first)) {
            m_error = QStringLiteral("first line: ") + first;
            return QString();
        }
        return first.section(u' ', 3);
    }

    // "QMV simulator on /dev/pts/N", printed at start and after every re-plug.
    static bool IsAnnouncement(const QString &line) { return line.startsWith(QLatin1String("QMV simulator on /dev/")); }

    // The next line printed, trimmed; empty when none comes within LineWaitMs.
    QString readLine()
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine() && clock.elapsed() < LineWaitMs)
            m_process.waitForReadyRead(100);
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

    // A command on its standard input, such as "press\n".
    void write(const QByteArray &command) { m_process.write(command); }

    // Gives an operator command and returns the lines it printed, once the simulator has carried
    // it out. An announcement of a fresh terminal printed meanwhile is kept for waitForReplug().
    QStringList command(const QString &line)
    {
        write(line.toLocal8Bit() + "\nstatus\n");
        QStringList printed;
        for (QString next = readLine(); !next.startsWith(QLatin1String("version ")); next = readLine()) {
            if (next.isEmpty()) {
                m_error = QStringLiteral("no status after ") + line;
                break;
            }
            if (IsAnnouncement(next))
                ++m_announcements;
            else
                printed.append(next);
        }
        return printed;
    }

    // True once the simulator serves a fresh terminal after the QMV vanished.
    bool waitForReplug()
    {
        if (m_announcements > 0) {
            --m_announcements;
            return true;
        }
        for (QString next = readLine(); !next.isEmpty(); next = readLine()) {
            if (IsAnnouncement(next))
                return true;
        }
        return false;
    }

    // True when it was not running or quit when told to.
    bool stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        write("quit\n");
        const bool quit = m_process.waitForFinished(QuitWaitMs);
        if (!quit) {
            m_process.kill();
            m_process.waitForFinished();
        }
        return quit;
    }

    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_error;
    int m_announcements = 0;
};
