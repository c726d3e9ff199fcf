#include "tests/cli/clirun.h"
#include "sim/qmvsimprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
const QString QmvVersion = QStringLiteral("QMV-2.07.31");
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
    void qmvIsAskedOnceMore_data();
    void qmvIsAskedOnceMore();
    void portsMarksTheQmvPortAndSaysWhetherItOpens();
    void portsTellsWhyAPortDoesNotOpen_data();
    void portsTellsWhyAPortDoesNotOpen();

private:
    QmvSimProcess m_simulator;
    QString m_port;
};

void CliPorts::init()
{
    m_port = m_simulator.start({QStringLiteral("--transmitter"), Transmitter, QStringLiteral("--version"), QmvVersion});
    QVERIFY2(!m_port.isEmpty(), qPrintable(m_simulator.error()));
}

void CliPorts::cleanup()
{
    m_simulator.stop();
}

void CliPorts::qmvPrintsTheVersionText_data()
{
    QTest::addColumn<bool>("byOption");
    QTest::newRow("--port") << true;
    QTest::newRow("VANTIRO_QMV_PORT") << false;
}

void CliPorts::qmvPrintsTheVersionText()
{
    QFETCH(bool, byOption);
    const CliRun run = byOption ? RunCli({QStringLiteral("qmv"), QStringLiteral("--port"), m_port})
                                : RunCli({QStringLiteral("qmv")}, {QStringLiteral("VANTIRO_QMV_PORT=") + m_port});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "QMV version: " + QmvVersion + u'\n');
}

void CliPorts::qmvMissingIsADeviceError()
{
    const CliRun run = RunCli({QStringLiteral("qmv"), QStringLiteral("--port"), QStringLiteral("/dev/no-such-qmv")});
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains("The QMV USB radio interface was not found."), qPrintable(run.err));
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
    for (int i = 0; i < lost; ++i)
        m_simulator.command(QStringLiteral("fault no-reply"));

    const CliRun run = RunCli({QStringLiteral("qmv"), QStringLiteral("--port"), m_port});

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
    QVERIFY2(lines.contains("* " + m_port + "  VANTIRO_QMV_PORT"), qPrintable(run.out));
    QVERIFY2(lines.contains("The programmer would use " + m_port + "."), qPrintable(run.out));
    QVERIFY2(lines.contains("You may open it."), qPrintable(run.out));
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
    if (kind == "none") {
        port.clear();
    } else if (kind == "denied") {
        if (::geteuid() == 0)
            QSKIP("root may open every port");
        QFile file(port);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setPermissions({}));
    }
    const CliRun run = RunCli({QStringLiteral("ports")}, {QStringLiteral("VANTIRO_QMV_PORT=") + port});
    QCOMPARE(run.exitCode, 0);
    if (kind == "none" && run.out.contains("The programmer would use"))
        QSKIP("a QMV is attached");
    for (const QString &text : told)
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
}

QTEST_GUILESS_MAIN(CliPorts)
#include "tst_cliports.moc"
