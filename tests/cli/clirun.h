#pragma once

// Runs the vantiro-cli built beside the test and collects what it prints:
//
//   const CliRun run = RunCli({"show", path});
//   QCOMPARE(run.exitCode, 0);
//   QVERIFY(run.out.contains("serial_number"));
//
// The environment is the test's own plus extra ("NAME=value" entries).

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliRun RunCli(const QStringList &arguments, const QStringList &extraEnvironment = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool's own output only: ctest turns the diagnostic lines on for the test programs.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    for (const QString &entry : extraEnvironment)
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vantiro-cli"), arguments);
    CliRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("vantiro-cli did not finish: ") + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
