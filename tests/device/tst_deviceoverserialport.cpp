// Read and write through the real serial path: the qmv-sim process serving a pseudo-terminal.
#include "devicefixture.h"

#include "link/serialtransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class DeviceOverSerialPortTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void writeThenReadBack();

private:
    QProcess m_simulator;
};

void DeviceOverSerialPortTest::cleanup()
{
    qunsetenv(QmvPortVariable);
    if (m_simulator.state() != QProcess::NotRunning) {
        m_simulator.write("quit\n");
        if (!m_simulator.waitForFinished(2000))
            m_simulator.kill();
        m_simulator.waitForFinished();
    }
}

void DeviceOverSerialPortTest::writeThenReadBack()
{
    QTemporaryDir folder;
    const QString transmitter = folder.filePath(QStringLiteral("transmitter.vantiro"));
    QFile file(transmitter);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(DeviceFixture::transmitterImage("0042", 25));
    file.close();

    m_simulator.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/qmv-sim"));
    m_simulator.setArguments({"--transmitter", transmitter, "--auto-press", "0.05"});
    m_simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_simulator.start();
    QVERIFY2(m_simulator.waitForStarted(), qPrintable(m_simulator.errorString()));
    QElapsedTimer clock;
    clock.start();
    while (!m_simulator.canReadLine() && clock.elapsed() < 5000)
        m_simulator.waitForReadyRead(100);
    const QString first = QString::fromLocal8Bit(m_simulator.readLine()).trimmed();
    QVERIFY2(first.startsWith(QLatin1String("QMV simulator on /dev/")), qPrintable(first));
    qputenv(QmvPortVariable, first.section(QLatin1Char(' '), 3).toLocal8Bit());

    DeviceFixture f;
    f.edit().Link.factory = &MakeSerialQmvTransport;
    f.field("edtEquipmentType")->setText(QStringLiteral("77"));
    f.field("edtRadioIdCode")->setText(QStringLiteral("0042"));
    f.edit().mnuCommWriteToDeviceClick();
    QCOMPARE(f.statusText(), f.text("DEVICE", "MESSAGE-WRITE_COMPLETE"));
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.linkClosedAndPollingStopped());

    f.field("edtEquipmentType")->setText(QStringLiteral("5"));
    f.edit().mnuCommReadFromDeviceClick();
    QCOMPARE(f.statusText(), f.text("DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE"));
    QCOMPARE(f.field("edtEquipmentType")->text(), QStringLiteral("77"));
    QCOMPARE(f.field("edtRadioIdCode")->text(), QStringLiteral("0042"));
    QCOMPARE(f.edit().CurrentData.Origin, ProgData::OriginDevice);
    QCOMPARE(f.waits, 4);
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.linkClosedAndPollingStopped());
}

QTEST_MAIN(DeviceOverSerialPortTest)
#include "tst_deviceoverserialport.moc"
