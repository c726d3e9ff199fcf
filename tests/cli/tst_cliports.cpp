/*
 * Runs the command-line tool's qmv and ports commands against a simulated QMV device and checks
 * their exit status, standard output and standard error. Before each test, init starts the
 * simulator with a transmitter file and a version text and keeps the port path it returns; cleanup
 * stops it again. Each test names that port either with --port or with VANTIRO_QMV_PORT, then runs
 * the tool through RunCli or RunCliScript. Faults are sent to the simulator before the run: each
 * "fault no-reply" drops one reply. Exit status 0 means success, 3 a device that is missing or
 * does not answer, and 2 an argument the tool rejects.
 */
#include "tests/cli/clirun.h"
#include "sim/qmvsimprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// The simulator reports this version text, and the expected output is built from it, so both stay
// in step.
const QString QmvVersion = QStringLiteral("QMV-2.07.31");
// The part after the colon is passed to the simulator as it stands, together with the transmitter
// file path.
const QString Transmitter = QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro:2B4C");
} // namespace

class CliPorts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void qmvPrintsTheVersionText_data();
    void qmvPrintsTheVersionText();
    void qmvMissingIsADeviceError();
    void qmvAsksAgainWithinTheTimeout_data();
    void qmvAsksAgainWithinTheTimeout();
    void qmvTracesItsQuestionAndTheAnswer();
    void qmvIsAskedOnceMore_data();
    void qmvIsAskedOnceMore();
    void portsMarksTheQmvPortAndSaysWhetherItOpens();
    void jsonForScripts();
    void portsTellsWhyAPortDoesNotOpen_data();
    void portsTellsWhyAPortDoesNotOpen();

private:
    // init starts the simulator anew before every test, so no fault left over from an earlier test
    // carries over.
    QmvSimProcess m_simulator;
    QString m_port;
};

void CliPorts::init()
{
    // The returned port path is where the tool must connect; it is empty when the simulator did
    // not start.
    m_port = m_simulator.start({QStringLiteral("--transmitter"), Transmitter, QStringLiteral("--version"), QmvVersion});
    // An empty port ends the test here, with the simulator's own error text as the reason.
    QVERIFY2(!m_port.isEmpty(), qPrintable(m_simulator.error()));
}

void CliPorts::cleanup()
{
    // cleanup runs after every test, also after a failed one, so the next init never finds a
    // simulator still running.
    m_simulator.stop();
}

void CliPorts::qmvPrintsTheVersionText_data()
{
    QTest::addColumn<bool>("byOption");
    QTest::newRow("--port") << true;
    // The two rows show that either way of naming the port gives the same output.
    QTest::newRow("VANTIRO_QMV_PORT") << false;
}

void CliPorts::qmvPrintsTheVersionText()
{
    QFETCH(bool, byOption);
    // The second list holds environment entries in NAME=value form.
    const CliRun run = byOption ? RunCli({QStringLiteral("qmv"), QStringLiteral("--port"), m_port})
                                : RunCli({QStringLiteral("qmv")}, {QStringLiteral("VANTIRO_QMV_PORT=") + m_port});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "QMV version: " + QmvVersion + u'\n');
}

void CliPorts::qmvMissingIsADeviceError()
{
    // A path that does not exist gives exit status 3, which sets a device error apart from the 2
    // used for rejected arguments.
    const CliRun run = RunCli({QStringLiteral("qmv"), QStringLiteral("--port"), QStringLiteral("/dev/no-such-qmv")});
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains("The QMV USB radio interface was not found."), qPrintable(run.err));
}

void CliPorts::qmvAsksAgainWithinTheTimeout_data()
{
    QTest::addColumn<QString>("port");    // empty: the simulator's
    QTest::addColumn<QString>("timeout");  // empty: none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    const QString notFound = QStringLiteral("The QMV USB radio interface was not found.");
    // With one reply dropped and 10 seconds to wait, the tool asks again, prints the version and
    // leaves stderr empty.
    QTest::newRow("a lost answer, asked again") << QString() << "10" << 0 << QString();
    // With no device, the 0.3-second wait runs out; the message names the timeout first and then
    // the not-found text.
    QTest::newRow("no QMV within the time") << "/dev/no-such-qmv" << "0.3" << 3
                                            << "No answer within 0.3 seconds (--timeout): the wait was ended.\n" + notFound;
    // Exit status 2: the argument is rejected before any device is tried.
    QTest::newRow("a timeout that is no number") << QString() << "soon" << 2 << "--timeout takes a number of seconds";
}

void CliPorts::qmvAsksAgainWithinTheTimeout()
{
    QFETCH(QString, port);
    QFETCH(QString, timeout);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // Every row drops one reply, but only rows that use the simulator's port ever reach it.
    m_simulator.command(QStringLiteral("fault no-reply"));
    QStringList arguments{QStringLiteral("qmv"), QStringLiteral("--port"), port.isEmpty() ? m_port : port};
    if (!timeout.isEmpty())
        arguments << QStringLiteral("--timeout") << timeout;

    const CliRun run = RunCli(arguments);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, exitCode == 0 ? "QMV version: " + QmvVersion + u'\n' : QString());
    // An empty expected text requires an empty stderr; any other text only has to appear within
    // it.
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
}

void CliPorts::qmvTracesItsQuestionAndTheAnswer()
{
    // The trace file lives in a temporary folder, which is removed when the test ends.
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));

    const CliRun run = RunCli({QStringLiteral("qmv"), QStringLiteral("--port"), m_port, QStringLiteral("--trace"), trace});

    QCOMPARE(run.exitCode, 0);
    QFile file(trace);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines, one question and one answer, also show that no second question was sent.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].endsWith(" > v"), qPrintable(lines[0]));
    // The answer's leading 0x02 byte appears in the trace as escaped text, directly followed by
    // the version.
    QVERIFY2(lines[1].contains(" < \\x02" + QmvVersion), qPrintable(lines[1]));
}

void CliPorts::qmvIsAskedOnceMore_data()
{
    QTest::addColumn<int>("lost");  // version replies lost in a row
    QTest::newRow("one reply lost") << 1;
    QTest::newRow("two replies lost") << 2;
}

// One lost reply proves nothing; two in a row are told as what they are.
void CliPorts::qmvIsAskedOnceMore()
{
    QFETCH(int, lost);
    // Each command drops one more reply. With lost = 2, both the first question and the one retry
    // go unanswered.
    for (int i = 0; i < lost; ++i)
        m_simulator.command(QStringLiteral("fault no-reply"));

    const CliRun run = RunCli({QStringLiteral("qmv"), QStringLiteral("--port"), m_port});

    // The tool asks only once more: one lost reply still ends in success, while two end in exit
    // status 3.
    if (lost == 1) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "QMV version: " + QmvVersion + u'\n');
    } else {
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains("did not answer properly"), qPrintable(run.err));
    }
}

void CliPorts::portsMarksTheQmvPortAndSaysWhetherItOpens()
{
    const CliRun run = RunCli({QStringLiteral("ports")}, {QStringLiteral("VANTIRO_QMV_PORT=") + m_port});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(u'\n');
    // The port line is whole-line matched: "* " marks it, and two spaces set off where its name
    // came from.
    QVERIFY2(lines.contains("* " + m_port + "  VANTIRO_QMV_PORT"), qPrintable(run.out));
    QVERIFY2(lines.contains("The programmer would use " + m_port + "."), qPrintable(run.out));
    QVERIFY2(lines.contains("You may open it."), qPrintable(run.out));
}

void CliPorts::jsonForScripts()
{
    const QStringList environment{QStringLiteral("VANTIRO_QMV_PORT=") + m_port};
    const CliRun qmv = RunCli({QStringLiteral("qmv"), QStringLiteral("--json")}, environment);
    QCOMPARE(qmv.exitCode, 0);
    // The whole object is compared, so any extra or missing key fails the test.
    QCOMPARE(QJsonDocument::fromJson(qmv.out.toUtf8()).object(),
             (QJsonObject{{"format", 1}, {"port", m_port}, {"version", QmvVersion}}));

    const CliRun ports = RunCli({QStringLiteral("ports"), QStringLiteral("--json")}, environment);
    QCOMPARE(ports.exitCode, 0);
    const QJsonObject listed = QJsonDocument::fromJson(ports.out.toUtf8()).object();
    QCOMPARE(listed.value("format"), QJsonValue(1));
    QCOMPARE(listed.value("qmvPort"), QJsonValue(m_port));
    const QJsonArray all = listed.value("ports").toArray();
    // Finds the listed port whose name is the simulator's path.
    const auto qmvPort = std::find_if(all.begin(), all.end(), [this](const QJsonValue &port) {
        return port["name"] == QJsonValue(m_port);
    });
    QVERIFY2(qmvPort != all.end(), qPrintable(ports.out));
    QCOMPARE((*qmvPort).toObject().value("qmv"), QJsonValue(true));
    // value() gives Undefined for a missing key, and that is not equal to Null, so the key must be
    // present with a null value.
    QCOMPARE((*qmvPort).toObject().value("description"), QJsonValue());  // a pseudo-terminal has none
    QCOMPARE(listed.value("access").toObject().value("verdict"), QJsonValue("allowed"));
    // "crw" is the start of an ls-style mode: a character device the owner may read and write.
    QVERIFY(listed.value("access").toObject().value("mode").toString().startsWith("crw"));
}

void CliPorts::portsTellsWhyAPortDoesNotOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("none named or found") << "none" << QStringList{"No port has the QMV's USB description"};
    QTest::newRow("missing") << "missing" << QStringList{"It does not exist."};
    QTest::newRow("no permission") << "denied"
                                   << QStringList{"You may not open it (Permission denied): it belongs to user",
                                                  "mode ----------."};
}

// Still exit status 0: the question was answered.
void CliPorts::portsTellsWhyAPortDoesNotOpen()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, told);
    QTemporaryDir dir;
    QString port = dir.filePath(QStringLiteral("ttyQMV"));
    // "none" sets VANTIRO_QMV_PORT to empty; "missing" names a file in the temporary folder that
    // is never made.
    if (kind == "none") {
        port.clear();
    } else if (kind == "denied") {
        // Root passes permission checks, so no denial could be shown.
        if (::geteuid() == 0)
            QSKIP("root may open every port");
        QFile file(port);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An empty permission set clears every bit, which the tool reports as "mode ----------.".
        QVERIFY(file.setPermissions({}));
    }
    const CliRun run = RunCli({QStringLiteral("ports")}, {QStringLiteral("VANTIRO_QMV_PORT=") + port});
    QCOMPARE(run.exitCode, 0);
    // With no port named, the tool looks for one by USB description, so an attached QMV would be
    // found and the expected text could not appear.
    if (kind == "none" && run.out.contains("The programmer would use"))
        QSKIP("a QMV is attached");
    for (const QString &text : told)
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
}

QTEST_GUILESS_MAIN(CliPorts)
#include "tst_cliports.moc"
