#pragma once

// Runs the vantiro-cli built beside the test and collects what it prints:
//
//   const CliRun run = RunCli({"show", path});
//   QCOMPARE(run.exitCode, 0);
//   QVERIFY(run.out.contains("serial_number"));
//
// or keeps it running while the test acts on it:
//
//   CliProcess tool({"read", "--output", path});
//   QVERIFY(tool.waitForErr("Press the button"));
//   tool.signal(SIGINT);                 // or tool.type("\n") for an answer it waits for
//   const CliRun run = tool.finish();
//
// The environment is the test's own plus extra ("NAME=value" entries). Standard output goes to
// standardOutputFile when one is named ("/dev/full" for a full disk). RunCliScript runs a bash
// command line in which "$CLI" is the tool, for pipes, process substitution and arguments that
// are not UTF-8 ($'caf\\351.vantiro').

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <signal.h>

struct CliRun
{
    int exitCode = -1;
    QString out;
    QByteArray outBytes;  // the same, as it came
    QString err;
};

class CliProcess
{
public:
    static constexpr int WaitMs = 30000;

    static QString ToolPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/vantiro-cli"); }

    // program: what runs the tool, when not the tool itself (a shell).
    explicit CliProcess(const QStringList &arguments, const QStringList &extraEnvironment = {},
                        const QString &standardOutputFile = {}, const QString &program = ToolPath())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tool's own output only: ctest turns the diagnostic lines on for the test programs.
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        for (const QString &entry : extraEnvironment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        m_process.setProcessEnvironment(environment);
        m_process.setReadChannel(QProcess::StandardError);
        if (!standardOutputFile.isEmpty())
            m_process.setStandardOutputFile(standardOutputFile);
        m_process.start(program, arguments);
    }
    ~CliProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    CliProcess(const CliProcess &) = delete;
    CliProcess &operator=(const CliProcess &) = delete;

    // True once stderr holds text count times.
    bool waitForErr(const QString &text, int count = 1)
    {
        const QDeadlineTimer deadline(WaitMs);
        for (;;) {
            m_err += QString::fromUtf8(m_process.readAllStandardError());
            if (m_err.count(text) >= count)
                return true;
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        }
    }

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    // Types keys on the tool's standard input.
    void type(const QByteArray &keys)
    {
        m_process.write(keys);
        m_process.waitForBytesWritten(WaitMs);
    }

    CliRun finish()
    {
        CliRun run;
        if (!m_process.waitForFinished(WaitMs) || m_process.exitStatus() != QProcess::NormalExit) {
            m_process.kill();
            m_process.waitForFinished();
            run.err = QStringLiteral("vantiro-cli did not finish: ") + m_process.errorString();
            return run;
        }
        run.exitCode = m_process.exitCode();
        run.outBytes = m_process.readAllStandardOutput();
        run.out = QString::fromUtf8(run.outBytes);
        run.err = m_err + QString::fromUtf8(m_process.readAllStandardError());
        return run;
    }

private:
    QProcess m_process;
    QString m_err;
};

inline CliRun RunCli(const QStringList &arguments, const QStringList &extraEnvironment = {},
                     const QString &standardOutputFile = {})
{
    return CliProcess(arguments, extraEnvironment, standardOutputFile).finish();
}

inline CliRun RunCliScript(const QString &script, const QStringList &extraEnvironment = {})
{
    return CliProcess({QStringLiteral("-c"), script}, extraEnvironment + QStringList{"CLI=" + CliProcess::ToolPath()}, {},
                      QStringLiteral("/bin/bash"))
        .finish();
}
