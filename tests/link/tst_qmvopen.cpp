#include "link/qmvcommands.h"
#include "link/qmvlink.h"
#include "link/serialtransport.h"
#include "tests/common/debugcapture.h"
#include "tests/link/qmvsimprocess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QTest>

class QmvOpenTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void qmvIsChosenByItsUsbDescription_data();
    void qmvIsChosenByItsUsbDescription();
    void openFailsWithoutDevice();
    void openFailsOnAMissingNamedPort();
    void simulatorAnswersOverAPseudoTerminal();
    void simulatorPressesByItselfBehindALink();

private:
    QmvSimProcess m_simulator;
};

void QmvOpenTest::init()
{
    qunsetenv(QmvPortVariable);
}

void QmvOpenTest::cleanup()
{
    qunsetenv(QmvPortVariable);
    m_simulator.stop();
}

void QmvOpenTest::qmvIsChosenByItsUsbDescription_data()
{
    QTest::addColumn<QList<SerialPortCandidate>>("ports");
    QTest::addColumn<QString>("chosen");
    const SerialPortCandidate qmv{"/dev/ttyUSB1", "Qelt QMV - Active USB Interface"};
    QTest::newRow("none") << QList<SerialPortCandidate>{} << QString();
    QTest::newRow("only others") << QList<SerialPortCandidate>{{"/dev/ttyS0", ""}, {"/dev/ttyUSB0", "FT232R USB UART"}}
                                 << QString();
    QTest::newRow("among others") << QList<SerialPortCandidate>{{"/dev/ttyUSB0", "FT232R USB UART"}, qmv}
                                  << QString("/dev/ttyUSB1");
    QTest::newRow("description must match exactly")
        << QList<SerialPortCandidate>{{"/dev/ttyUSB0", "qelt qmv - active usb interface"},
                                      {"/dev/ttyUSB2", "Qelt QMV - Active USB Interface 2"}}
        << QString();
    QTest::newRow("first of two") << QList<SerialPortCandidate>{qmv, {"/dev/ttyUSB3", qmv.description}}
                                  << QString("/dev/ttyUSB1");
}

void QmvOpenTest::qmvIsChosenByItsUsbDescription()
{
    QFETCH(QList<SerialPortCandidate>, ports);
    QFETCH(QString, chosen);
    QCOMPARE(ChooseQmvPort(ports), chosen);
}

void QmvOpenTest::openFailsWithoutDevice()
{
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.description() == QLatin1String(QmvUsbDescription))
            QSKIP("a QMV is attached to this machine");
    }
    QmvLink link;
    QCOMPARE(OpenQmv(link), QMV_OPEN_FAILED);
    QVERIFY(!link.transport);
    CloseQmv(link);
    CloseQmv(link);
    QByteArray version = "x";
    QCOMPARE(GetQmvVersion(link, version), QMV_NO_ACK);
    QCOMPARE(version, QByteArray());
}

void QmvOpenTest::openFailsOnAMissingNamedPort()
{
    qputenv(QmvPortVariable, "/dev/pts/vantiro-no-such-port");
    QmvLink link;
    QCOMPARE(OpenQmv(link), QMV_OPEN_FAILED);
    CloseQmv(link);
}

void QmvOpenTest::simulatorAnswersOverAPseudoTerminal()
{
    const QString transmitter = QStringLiteral(VANTIRO_FIXTURE_DIR "/link/transmitter-4321-type25.vantiro");
    const QString port = m_simulator.start({"--transmitter", transmitter + ":ABCD", "--version", "18-1.00.001"});
    QVERIFY2(!port.isEmpty(), qPrintable(m_simulator.error()));
    qputenv(QmvPortVariable, port.toLocal8Bit());

    QmvLink link;
    {
        // A pseudo-terminal has no low-latency mode: said, and no failure.
        const DebugCapture capture;
        QCOMPARE(OpenQmv(link), QMV_OK);
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().constFirst().startsWith(QStringLiteral("QMV port ") + port + QStringLiteral(" without low latency: ")));
    }
    QByteArray version;
    QCOMPARE(GetQmvVersion(link, version), QMV_OK);
    QCOMPARE(version, QByteArray("18-1.00.001"));
    CloseQmv(link);
    CloseQmv(link);

    // The programmer opens the port again for every operation.
    QCOMPARE(OpenQmv(link), QMV_OK);
    QCOMPARE(SetRadioSyncWordMode(link, '1'), QMV_OK);
    QCOMPARE(GetParameter_X(link, ""), QMV_OK);
    QCOMPARE(GetParameter_X(link, "0830"), QMV_OK);
    QCOMPARE(DefineSource_X(link, "FFFF"), QMV_OK);
    QByteArray status;
    QCOMPARE(PollGetStatus_X(link, status), QMV_OK);
    QCOMPARE(status, QByteArray("02"));
    m_simulator.write("press\n");
    QCOMPARE(m_simulator.readLine(), QStringLiteral("Pressing the button of transmitter ABCD"));
    QCOMPARE(PollGetStatus_X(link, status), QMV_OK);
    QCOMPARE(status, QByteArray("03"));
    QByteArray record;
    QCOMPARE(GetData_X(link, record), QMV_OK);
    QCOMPARE(record.left(8), QByteArray("ABCD0830"));
    QCOMPARE(record.mid(8, 8), QByteArray("ABCD6168"));  // the new ID, then bytes 0x32, 0x33 of the file

    // Unplugging ends the transaction at once and closes the port; the simulator serves anew.
    m_simulator.write("fault vanish\nstatus\n");
    QVERIFY(m_simulator.readLine().startsWith(QLatin1String("version 18-1.00.001")));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(StopRadio(link), QMV_NO_ACK);
    QVERIFY(clock.elapsed() < QmvFirstWait.count());
    QVERIFY(!link.transport->isOpen());
    const QString replugged = m_simulator.readLine();
    QVERIFY2(QmvSimProcess::IsAnnouncement(replugged), qPrintable(replugged));
    CloseQmv(link);
}

void QmvOpenTest::simulatorPressesByItselfBehindALink()
{
    QTemporaryDir folder;
    const QString linkPath = folder.filePath(QStringLiteral("qmv"));
    const QString port = m_simulator.start({"--auto-press", "0.1", "--link", linkPath});
    QVERIFY2(!port.isEmpty(), qPrintable(m_simulator.error()));

    QmvLink link;
    link.factory = [linkPath] { return std::make_unique<SerialQmvTransport>(linkPath); };
    QCOMPARE(OpenQmv(link), QMV_OK);
    QCOMPARE(SetParameter_X(link, "016005"), QMV_OK);
    QCOMPARE(DefineSource_X(link, "1234"), QMV_OK);
    QCOMPARE(m_simulator.readLine(), QStringLiteral("Pressing the button of transmitter 1234"));
    QByteArray status;
    QCOMPARE(PollSetParameter_X(link, status), QMV_OK);
    QCOMPARE(status, QByteArray("03"));
    CloseQmv(link);

    QVERIFY(m_simulator.stop());
    QVERIFY(!QFileInfo::exists(linkPath));
}

QTEST_GUILESS_MAIN(QmvOpenTest)
#include "tst_qmvopen.moc"
