// Every way a device operation fails ends with a message that names what happened: never with a
// success text, never with nothing at all. The link is closed, the poller idle, and the editor
// unchanged unless a read completed.
#include "devicefixture.h"

#include "lang/textformat.h"

#include <QTest>

using Payloads = QList<QByteArray>;

namespace {
enum class Operation { Read, Write, ChangeId };
enum class Fault {
    ReadCutShort,  // the QMV takes only some of the read's jobs, so records are missing
    JobsRefused,   // the QMV takes none of the operation's jobs
    ReopenFails,   // the QMV cannot be opened again after the capture
};
} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)

class DeviceFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void failuresAreReported_data();
    void failuresAreReported();
    void readCutShortPutsTheEditorBack();
};

void DeviceFailuresTest::failuresAreReported_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");  // SECTION/KEY of the error box
    QTest::newRow("read, records missing") << Operation::Read << Fault::ReadCutShort << "DEVICE/MESSAGE-ERROR_READ_DEVICE";
    QTest::newRow("read, QMV not reopened") << Operation::Read << Fault::ReopenFails << "COMMON/MESSAGE-QMV_NOT_FOUND";
    QTest::newRow("write, QMV not reopened") << Operation::Write << Fault::ReopenFails << "COMMON/MESSAGE-QMV_NOT_FOUND";
    QTest::newRow("change ID, QMV not reopened") << Operation::ChangeId << Fault::ReopenFails
                                                 << "COMMON/MESSAGE-QMV_NOT_FOUND";
}

void DeviceFailuresTest::failuresAreReported()
{
    QFETCH(Operation, operation);
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    const QByteArray memory = f.sim.transmitterMemory(0);
    const ImageBytes image = f.edit().CurrentData.Image;
    int opens = 0;
    const QmvTransportFactory simulated = f.sim.transportFactory();
    f.edit().Link.factory = [&]() -> std::unique_ptr<QmvTransport> {
        return ++opens > 1 && fault == Fault::ReopenFails ? nullptr : simulated();
    };
    // The capture's jobs are queued before its wait; the operation's own come after it.
    f.onWait = [&](int index) {
        if (index == 0 && fault == Fault::ReadCutShort)
            f.sim.setJobCapacity(4);
        else if (index == 0 && fault == Fault::JobsRefused)
            f.sim.setJobCapacity(0);
    };
    f.answer = [](const QString &) { return QStringLiteral("BUTTON-YES"); };

    switch (operation) {
    case Operation::Read:
        f.edit().mnuCommReadFromDeviceClick();
        break;
    case Operation::Write:
        f.edit().mnuCommWriteToDeviceClick();
        break;
    case Operation::ChangeId:
        f.onChangeCode = [](TfrmChangeCode &dialog) {
            dialog.edtNewCode->setText(QStringLiteral("1234"));
            dialog.btnChange->click();
        };
        f.edit().mnuCommChangeIdCodeClick();
        break;
    }

    QVERIFY(!f.messages.isEmpty());
    QCOMPARE(f.messages.last().text, f.textAt(message));
    QCOMPARE(f.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(f.statusText(), QString());
    QCOMPARE(f.sim.transmitterMemory(0), memory);
    QCOMPARE(f.edit().CurrentData.Origin, ProgData::OriginNew);
    if (operation == Operation::Read)
        QVERIFY(f.edit().CurrentData.Image == image || fault != Fault::ReadCutShort);
    QVERIFY(f.linkClosedAndPollingStopped());
}

// A read that stops short must not present the previous configuration's bytes as read values:
// the editor goes back to what it showed, unsaved edits and file name included.
void DeviceFailuresTest::readCutShortPutsTheEditorBack()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    f.edit().LoadConfiguration(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")));
    f.field("edtRadioTestAlarmInterval")->setText(QStringLiteral("33"));
    const ProgData before = f.edit().CurrentData;
    const QString radioId = f.field("edtRadioIdCode")->text();
    const QString caption = f.edit().windowTitle();
    f.onWait = [&](int index) {
        if (index == 0)
            f.sim.setJobCapacity(4);
    };

    f.edit().mnuCommReadFromDeviceClick();

    QCOMPARE(f.messageTexts(), QStringList{f.text("DEVICE", "MESSAGE-ERROR_READ_DEVICE")});
    const ProgData &after = f.edit().CurrentData;
    QVERIFY(after.Image == before.Image);
    QVERIFY(after.Received == before.Received);
    QCOMPARE(after.Origin, ProgData::OriginLoaded);
    QCOMPARE(after.FileName, before.FileName);
    QCOMPARE(f.field("edtRadioIdCode")->text(), radioId);
    QCOMPARE(f.field("edtRadioTestAlarmInterval")->text(), QStringLiteral("33"));
    QCOMPARE(f.edit().windowTitle(), caption);
    QCOMPARE(f.statusText(), QString());
    QVERIFY(f.linkClosedAndPollingStopped());
}

QTEST_MAIN(DeviceFailuresTest)
#include "tst_devicefailures.moc"
