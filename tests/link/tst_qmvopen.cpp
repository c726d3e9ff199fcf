/*
 * Covers finding and opening the QMV's serial port and the report kept when that fails.
 * RankSerialPorts orders candidate ports and marks the one chosen, and ClassifyOpenError turns a
 * QSerialPort error, an errno and an access check into a QmvOpenFailure. OpenQmv, CloseQmv and
 * LastOpenProblem are driven through a QmvLink with no device, with a missing named port, with a
 * transport whose writes fail, and with the simulator serving a pseudo-terminal. A port named in
 * QmvPortVariable overrides the search, so init and cleanup clear it around every test, and
 * cleanup also stops the simulator.
 */
#include "link/qmvcommands.h"
#include "link/qmvlink.h"
#include "link/serialtransport.h"
#include "tests/common/debugcapture.h"
#include "sim/qmvsimprocess.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

class QmvOpenTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void qmvIsChosenByItsUsbDescription_data();
    void qmvIsChosenByItsUsbDescription();
    void refusedOpenIsClassified_data();
    void refusedOpenIsClassified();
    void openFailsWithoutDevice();
    void openFailsOnAMissingNamedPort();
    void failedWriteIsLoggedWithItsReason();
    void simulatorAnswersOverAPseudoTerminal();
    void simulatorPressesByItselfBehindALink();

private:
    // Used only by the pseudo-terminal tests; start gives the port path that the test then names
    // through QmvPortVariable or a link path.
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
    QTest::addColumn<QString>("named");       // VANTIRO_QMV_PORT
    // order is the ranked list of port names; chosen is the single port marked, or empty when none
    // is marked.
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("chosen");
    // Only a port whose description equals QmvUsbDescription exactly is taken as the QMV.
    const QString qmv = QmvUsbDescription;
    QTest::newRow("none") << QList<SerialPortCandidate>{} << QString() << QStringList() << QString();
    QTest::newRow("only others") << QList<SerialPortCandidate>{{"/dev/ttyUSB0", "FT232R USB UART"}, {"/dev/ttyS0", ""}}
                                 << QString() << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << QString();
    QTest::newRow("among others") << QList<SerialPortCandidate>{{"/dev/ttyUSB0", "FT232R USB UART"}, {"/dev/ttyUSB1", qmv}}
                                  << QString() << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"} << "/dev/ttyUSB1";
    QTest::newRow("description must match exactly")
        << QList<SerialPortCandidate>{{"/dev/ttyUSB0", "qelt qmv - active usb interface"}, {"/dev/ttyUSB2", qmv + " 2"}}
        << QString() << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB2"} << QString();
    // Numbers inside names compare as numbers, so ttyUSB2 and ttyUSB9 sort before ttyUSB10, and
    // the first QMV in that order is chosen.
    QTest::newRow("first of several by number")
        << QList<SerialPortCandidate>{{"/dev/ttyUSB10", qmv}, {"/dev/ttyACM0", ""}, {"/dev/ttyUSB2", qmv}, {"/dev/ttyUSB9", qmv}}
        << QString() << QStringList{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB9", "/dev/ttyUSB10"} << "/dev/ttyUSB2";
    // A named port is chosen over a QMV found by its description.
    QTest::newRow("named port wins") << QList<SerialPortCandidate>{{"/dev/ttyUSB1", qmv}, {"/dev/ttyUSB3", ""}}
                                     << "/dev/ttyUSB3" << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB3"} << "/dev/ttyUSB3";
    // A named port missing from the list is still chosen and, as this row shows, ranks after the
    // listed ports.
    QTest::newRow("named port not listed") << QList<SerialPortCandidate>{{"/dev/ttyUSB1", qmv}}
                                           << "/dev/pts/7" << QStringList{"/dev/ttyUSB1", "/dev/pts/7"} << "/dev/pts/7";
}

void QmvOpenTest::qmvIsChosenByItsUsbDescription()
{
    QFETCH(QList<SerialPortCandidate>, ports);
    QFETCH(QString, named);
    QFETCH(QStringList, order);
    QFETCH(QString, chosen);
    QStringList names;
    QStringList marked;
    // Names are collected in ranked order, and the marked ones separately, so a row can tell a
    // wrong order from a wrong or doubled choice.
    for (const SerialPortCandidate &port : RankSerialPorts(ports, named)) {
        names.append(port.name);
        if (port.chosen)
            marked.append(port.name);
    }
    QCOMPARE(names, order);
    QCOMPARE(marked, chosen.isEmpty() ? QStringList() : QStringList{chosen});
}

void QmvOpenTest::refusedOpenIsClassified_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    // openErrno is the errno left by the failed open; accessible is the outcome of the access
    // check handed to ClassifyOpenError.
    QTest::addColumn<int>("openErrno");
    QTest::addColumn<bool>("accessible");
    QTest::addColumn<QmvOpenFailure>("kind");
    QTest::newRow("no such port") << QSerialPort::DeviceNotFoundError << ENOENT << false << QmvOpenFailure::NotFound;
    QTest::newRow("no permission") << QSerialPort::PermissionError << EACCES << false << QmvOpenFailure::AccessDenied;
    // EBUSY means Busy whether or not the device looked accessible.
    QTest::newRow("exclusive elsewhere") << QSerialPort::PermissionError << EBUSY << true << QmvOpenFailure::Busy;
    QTest::newRow("busy, whatever access says") << QSerialPort::PermissionError << EBUSY << false << QmvOpenFailure::Busy;
    // The lock file of another program: errno is whatever the look-up left.
    QTest::newRow("locked by another program") << QSerialPort::PermissionError << ENOENT << true << QmvOpenFailure::Busy;
    // An error that is neither not-found nor permission falls to Other.
    QTest::newRow("not a serial port") << QSerialPort::UnsupportedOperationError << ENOTTY << true << QmvOpenFailure::Other;
}

void QmvOpenTest::refusedOpenIsClassified()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(int, openErrno);
    QFETCH(bool, accessible);
    QFETCH(QmvOpenFailure, kind);
    QCOMPARE(ClassifyOpenError(error, openErrno, accessible), kind);
}

void QmvOpenTest::openFailsWithoutDevice()
{
    // The test needs no QMV attached, so it skips on a machine that lists one.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.description() == QLatin1String(QmvUsbDescription))
            QSKIP("a QMV is attached to this machine");
    }
    QmvLink link;
    // With no port named and none found, the open fails, leaves no transport and reports NotFound
    // without a port name.
    QCOMPARE(OpenQmv(link), QMV_OPEN_FAILED);
    QVERIFY(!link.transport);
    QCOMPARE(LastOpenProblem(link).kind, QmvOpenFailure::NotFound);
    QCOMPARE(LastOpenProblem(link).port, QString());
    // Closing twice must be harmless, and a command on the closed link fails with QMV_NO_ACK and
    // empties its output.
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
    // DebugCapture collects the debug lines written while it lives, so the single line of the
    // failed open can be compared in full.
    const DebugCapture capture;
    QCOMPARE(OpenQmv(link), QMV_OPEN_FAILED);
    const QmvPortProblem &problem = LastOpenProblem(link);
    QCOMPARE(problem.kind, QmvOpenFailure::NotFound);
    QCOMPARE(problem.port, QStringLiteral("/dev/pts/vantiro-no-such-port"));
    // The reason is the system's text for ENOENT, in the local encoding.
    QCOMPARE(problem.reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
    // The line names the port, the result, the failure kind in words and the reason, then the
    // QSerialPort error number.
    QCOMPARE(capture.lines(), QStringList{QStringLiteral("OpenQmv(/dev/pts/vantiro-no-such-port) --> QMV_OPEN_FAILED "
                                                         "(not found): ") + problem.reason
                                          + QStringLiteral(" (QSerialPort error ")
                                          + QString::number(QSerialPort::DeviceNotFoundError) + QLatin1Char(')')});
    CloseQmv(link);
    // CloseQmv also clears the stored problem.
    QCOMPARE(LastOpenProblem(link).kind, QmvOpenFailure::None);
}

namespace {

// A channel that opens but loses every byte written to it.
class BrokenWireTransport : public QmvTransport
{
public:
    // An empty QmvPortProblem from open and configure counts as success, so OpenQmv takes this
    // link as open.
    QmvPortProblem open() override { return {}; }
    QmvPortProblem configure() override { return {}; }
    bool isOpen() const override { return true; }
    bool write(const char *, qint64) override
    {
        // recordFailure stores the text that QmvTransact then puts in its log line for the failed
        // write.
        recordFailure(QStringLiteral("Error writing to device (QSerialPort error 7)"));
        return false;
    }
    qint64 bytesWaiting() const override { return 0; }
    qint64 read(char *, qint64) override { return 0; }
    void clearInput() override {}
    void close() override {}
};

} // namespace

void QmvOpenTest::failedWriteIsLoggedWithItsReason()
{
    QmvLink link;
    // The factory builds the link's transport when OpenQmv runs, so a test can put any
    // QmvTransport behind a link.
    link.factory = [] { return std::make_unique<BrokenWireTransport>(); };
    QCOMPARE(OpenQmv(link), QMV_OK);
    const DebugCapture capture;
    // StopRadio sends "s0"; the failed write logs its own reason first, then the command logs its
    // result.
    QCOMPARE(StopRadio(link), QMV_NO_ACK);
    QCOMPARE(capture.lines(), (QStringList{"QmvTransact(s0) write failed: Error writing to device (QSerialPort error 7)",
                                           "StopRadio() --> QMV_NO_ACK"}));
    CloseQmv(link);
}

void QmvOpenTest::simulatorAnswersOverAPseudoTerminal()
{
    const QString transmitter = QStringLiteral(VANTIRO_FIXTURE_DIR "/link/transmitter-4321-type25.vantiro");
    // start returns the pseudo-terminal's path, or an empty string with the reason in error().
    const QString port = m_simulator.start({"--transmitter", transmitter + ":ABCD", "--version", "18-1.00.001"});
    QVERIFY2(!port.isEmpty(), qPrintable(m_simulator.error()));
    // Naming the port through the variable makes OpenQmv use it instead of searching by USB
    // description.
    qputenv(QmvPortVariable, port.toLocal8Bit());

    QmvLink link;
    {
        // A pseudo-terminal has no low-latency mode: said, and no failure.
        const DebugCapture capture;
        QCOMPARE(OpenQmv(link), QMV_OK);
        // Exactly one debug line, the low-latency notice, is written, so the open logs nothing
        // else.
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().constFirst().startsWith(QStringLiteral("QMV port ") + port + QStringLiteral(" without low latency: ")));
    }
    QByteArray version;
    QCOMPARE(GetQmvVersion(link, version), QMV_OK);
    QCOMPARE(version, QByteArray("18-1.00.001"));
    // A second close in a row must be harmless, and the same link must open again afterwards.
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
    // Before the button is pressed the status reads "02"; after the simulator's press it reads
    // "03" and a record can be fetched.
    QCOMPARE(status, QByteArray("02"));
    m_simulator.write("press\n");
    QCOMPARE(m_simulator.readLine(), QStringLiteral("Pressing the button of transmitter ABCD"));
    QCOMPARE(PollGetStatus_X(link, status), QMV_OK);
    QCOMPARE(status, QByteArray("03"));
    QByteArray record;
    QCOMPARE(GetData_X(link, record), QMV_OK);
    // The record begins with the transmitter ID given to the simulator and the "0830" passed to
    // GetParameter_X above.
    QCOMPARE(record.left(8), QByteArray("ABCD0830"));
    QCOMPARE(record.mid(8, 8), QByteArray("ABCD6168"));  // the new ID, then bytes 0x32, 0x33 of the file

    // Unplugging ends the transaction at once and closes the port; the simulator serves anew.
    m_simulator.write("fault vanish\nstatus\n");
    // Reading the status line first makes sure the vanish fault is in force before StopRadio is
    // sent.
    QVERIFY(m_simulator.readLine().startsWith(QLatin1String("version 18-1.00.001")));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(StopRadio(link), QMV_NO_ACK);
    // The failure must come sooner than QmvFirstWait, the wait that silence costs.
    QVERIFY(clock.elapsed() < QmvFirstWait.count());
    QVERIFY(!link.transport->isOpen());
    // After the vanish the simulator announces a fresh port, which IsAnnouncement recognises.
    const QString replugged = m_simulator.readLine();
    QVERIFY2(QmvSimProcess::IsAnnouncement(replugged), qPrintable(replugged));
    CloseQmv(link);
}

void QmvOpenTest::simulatorPressesByItselfBehindALink()
{
    QTemporaryDir folder;
    const QString linkPath = folder.filePath(QStringLiteral("qmv"));
    // --link makes the simulator serve through a link at linkPath, and --auto-press with 0.1 lets
    // it press the button without being told.
    const QString port = m_simulator.start({"--auto-press", "0.1", "--link", linkPath});
    QVERIFY2(!port.isEmpty(), qPrintable(m_simulator.error()));

    QmvLink link;
    // This transport opens the link path directly, so no port search or variable is involved.
    link.factory = [linkPath] { return std::make_unique<SerialQmvTransport>(linkPath); };
    QCOMPARE(OpenQmv(link), QMV_OK);
    QCOMPARE(SetParameter_X(link, "016005"), QMV_OK);
    QCOMPARE(DefineSource_X(link, "1234"), QMV_OK);
    // The press follows DefineSource_X with no press command from the test.
    QCOMPARE(m_simulator.readLine(), QStringLiteral("Pressing the button of transmitter 1234"));
    QByteArray status;
    QCOMPARE(PollSetParameter_X(link, status), QMV_OK);
    QCOMPARE(status, QByteArray("03"));
    CloseQmv(link);

    QVERIFY(m_simulator.stop());
    // A clean stop also removes the link the simulator made.
    QVERIFY(!QFileInfo::exists(linkPath));
}

QTEST_GUILESS_MAIN(QmvOpenTest)
#include "tst_qmvopen.moc"
