// Read and write through the real serial path: the qmv-sim process serving a pseudo-terminal.
#include "devicefixture.h"

#include "link/serialtransport.h"
#include "sim/qmvsimprocess.h"

#include <QTemporaryDir>
#include <QTest>

class DeviceOverSerialPortTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void writeThenReadBack();

private:
    QmvSimProcess m_simulator;
};

void DeviceOverSerialPortTest::cleanup()
{
    qunsetenv(QmvPortVariable);
    m_simulator.stop();
}

void DeviceOverSerialPortTest::writeThenReadBack()
{
    QTemporaryDir folder;
    const QString transmitter = folder.filePath(QStringLiteral("transmitter.vantiro"));
    QFile file(transmitter);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(DeviceFixture::transmitterImage("0042", 25));
    file.close();

    const QString port = m_simulator.start({"--transmitter", transmitter, "--auto-press", "0.05"});
    QVERIFY2(!port.isEmpty(), qPrintable(m_simulator.error()));
    qputenv(QmvPortVariable, port.toLocal8Bit());

    DeviceFixture f;
    f.edit().State().Link.factory = &MakeSerialQmvTransport;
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
    QCOMPARE(f.edit().State().CurrentData.Origin, ProgData::OriginDevice);
    QCOMPARE(f.waits, 4);
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.linkClosedAndPollingStopped());
}

QTEST_MAIN(DeviceOverSerialPortTest)
#include "tst_deviceoverserialport.moc"
