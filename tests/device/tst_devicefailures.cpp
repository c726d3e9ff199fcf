// Every way a device operation fails ends with a message that names what happened: never with a
// success text, never with nothing at all. The link is closed, the poller idle, and the editor
// unchanged unless a read completed.
#include "devicefixture.h"

#include "lang/addedtexts.h"
#include "lang/textformat.h"

#include <QTest>

using Payloads = QList<QByteArray>;

namespace {
enum class Operation { Read, Write, ChangeId };
enum class Fault {
    CaptureFails,         // the QMV reports status 04 while the radio code is captured
    ReadCutShort,         // the QMV takes only some of the read's jobs, so records are missing
    SourceRefused,        // the QMV finds no job for the operation's DefineSource_X
    SourceUnanswered,     // ... takes it, but its acknowledgement is lost
    ReopenFails,          // the QMV cannot be opened again after the capture
    VanishAtSource,       // the QMV is unplugged at the operation's DefineSource_X
    VanishDuringWait,     // ... while the operation waits for the transmitter
    VanishDuringRecords,  // ... after the read's second data record
    AccessDenied,         // the QMV's port may not be opened
    Busy,                 // another program holds the QMV's port
};

// How the operation's own part ends after a capture that found the transmitter.
enum class Ending {
    Completes,
    UserAborts,        // the user aborts the operation's wait
    JobsFail,          // status 04
    GiveUp,            // status 05
    VanishAtSync,      // the QMV vanishes at the operation's sync-word command
    VanishAtJobs,      // ... at its first job
    VanishAtSource,    // ... at its DefineSource_X
    VanishWhilePolling,
    SourceRefused,     // DefineSource_X answered "no job found"
    SourceUnanswered,  // DefineSource_X carried out, but its acknowledgement lost
    RecordsMissing,    // the QMV takes only some of a read's jobs
};

// The configuration a technician opened: radio ID 1234, and at every identification byte no
// editor field covers a value the transmitter does not have.
QByteArray OpenedConfiguration()
{
    QByteArray image = DeviceFixture::transmitterImage("1234", 25);
    for (int i : {0x08, 0x10, 0x18, 0x21, 0x24, 0x26})
        image[i] = static_cast<char>(0x11 + i);
    return image;
}

// Transmitter 2B4C, different from the opened configuration wherever a capture stores.
QByteArray CapturedTransmitter()
{
    QByteArray image = DeviceFixture::transmitterImage("2B4C", 25);
    for (int i = 0x08; i <= 0x2F; ++i) {
        if (i != MemoryMap::FirmwareType && i != MemoryMap::ProductType)
            image[i] = static_cast<char>(0x80 + i);
    }
    return image;
}

void Arm(DeviceFixture &f, Operation operation, Ending ending)
{
    using Fault = QmvSimulator::Fault;
    if (ending == Ending::UserAborts) {
        f.endSecondWaitWith(DeviceFixture::UserAborts);
        return;
    }
    // The capture has sent its commands when its wait opens; what is armed then meets the
    // operation's own.
    f.onWait = [&f, operation, ending](int index) {
        const QByteArray jobs = operation == Operation::Read ? "m0" : "n0";
        switch (index == 0 ? ending : Ending::UserAborts) {
        case Ending::VanishAtSync: f.sim.injectFaultAt("h", Fault::Vanish); break;
        case Ending::VanishAtJobs: f.sim.injectFaultAt(jobs, Fault::Vanish); break;
        case Ending::VanishAtSource: f.sim.injectFault(Fault::VanishAtSource); break;
        case Ending::SourceRefused: f.sim.injectFault(Fault::RefuseSource); break;
        case Ending::SourceUnanswered: f.sim.injectFaultAt("i", Fault::NoReply); break;
        case Ending::RecordsMissing: f.sim.setJobCapacity(4); break;
        default: break;
        }
        if (index != 1)
            return;
        switch (ending) {
        case Ending::JobsFail: f.sim.injectFault(Fault::JobsFail); break;
        case Ending::GiveUp: f.sim.injectFault(Fault::GiveUp); break;
        case Ending::VanishWhilePolling: f.sim.injectFault(Fault::Vanish); break;
        default: break;
        }
    };
}

void Run(DeviceFixture &f, Operation operation, const QString &newCode)
{
    switch (operation) {
    case Operation::Read:
        f.edit().mnuCommReadFromDeviceClick();
        break;
    case Operation::Write:
        f.edit().mnuCommWriteToDeviceClick();
        break;
    case Operation::ChangeId:
        f.onChangeCode = [newCode](TfrmChangeCode &dialog) {
            dialog.edtNewCode->setText(newCode);
            dialog.btnChange->click();
        };
        f.edit().mnuCommChangeIdCodeClick();
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Ending)

class DeviceFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void failuresAreReported_data();
    void failuresAreReported();
    void readCutShortPutsTheEditorBack();
    void operationLeavesTheOpenedFileAsItWas_data();
    void operationLeavesTheOpenedFileAsItWas();
};

void DeviceFailuresTest::failuresAreReported_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");  // SECTION/KEY of the error box, |values
    QTest::addColumn<QString>("status");   // SECTION/KEY of the status text, empty: none, "=": as before

    const QString notFound = QStringLiteral("COMMON/MESSAGE-QMV_NOT_FOUND");
    const QString port = QString::fromLatin1(QmvSimulator::PortName);
    // The simulator's port is no file whose group and mode could be read.
    const QString denied = "COMMON/MESSAGE-QMV_PORT_NN_ACCESS_DENIED_NN|" + port + u'|'
                           + AddedTexts::builtIn(u"COMMON", u"TEXT-QMV_PORT_CHECK_UDEV_RULE");
    const QString busy = "COMMON/MESSAGE-QMV_PORT_BUSY_NN|" + port;
    const QString noCode = QStringLiteral("DEVICE/MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION");
    const QString readError = QStringLiteral("DEVICE/MESSAGE-ERROR_READ_DEVICE");
    const QString setJobError = QStringLiteral("DEVICE/MESSAGE-QMV_SET_JOB_ERROR");
    using enum Operation;
    using enum Fault;
    QTest::newRow("read, records missing") << Read << ReadCutShort << readError << "";
    QTest::newRow("read, QMV vanishes amid the records") << Read << VanishDuringRecords << readError << "";
    QTest::newRow("read, source refused") << Read << SourceRefused << "DEVICE/MESSAGE-QMV_GET_JOB_ERROR" << "";
    QTest::newRow("write, source refused") << Write << SourceRefused << setJobError << "";
    QTest::newRow("change ID, source refused") << ChangeId << SourceRefused << setJobError << "";
    const QString unconfirmed = QStringLiteral("DEVICE/MESSAGE-QMV_NO_ANSWER_TRANSMITTER_MAY_BE_CHANGED");
    QTest::newRow("write, source unanswered") << Write << SourceUnanswered << unconfirmed << "";
    QTest::newRow("change ID, source unanswered") << ChangeId << SourceUnanswered << unconfirmed << "";
    for (const auto &[operation, name] : {std::pair{Read, "read"}, {Write, "write"}, {ChangeId, "change ID"}}) {
        const QByteArray row(name);
        // The dialog says nothing of a capture that found no transmitter: the box has said it.
        const QString noCodeStatus = operation == ChangeId ? QStringLiteral("=") : noCode;
        QTest::newRow(row + ", status 04 in the capture")
            << operation << CaptureFails << "DEVICE/MESSAGE-QMV_COULD_NOT_READ_RADIO_ID_CODE" << noCodeStatus;
        QTest::newRow(row + ", QMV not reopened") << operation << ReopenFails << notFound << "";
        QTest::newRow(row + ", QMV vanishes at the source") << operation << VanishAtSource << notFound << "";
        // Once the QMV took a write or a change, the transmitter may have been changed.
        QTest::newRow(row + ", QMV vanishes while waiting")
            << operation << VanishDuringWait
            << (operation == Read ? notFound : QStringLiteral("DEVICE/MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED"))
            << "";
        QTest::newRow(row + ", no permission for the port") << operation << AccessDenied << denied << noCodeStatus;
        QTest::newRow(row + ", port held by another program") << operation << Busy << busy << noCodeStatus;
    }
}

void DeviceFailuresTest::failuresAreReported()
{
    QFETCH(Operation, operation);
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    QFETCH(QString, status);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    const QByteArray memory = f.sim.transmitterMemory(0);
    const ImageBytes image = f.edit().State().CurrentData.Image;
    const QString statusBefore = f.statusText();
    int opens = 0;
    const QmvTransportFactory simulated = f.sim.transportFactory();
    f.edit().State().Link.factory = [&]() -> std::unique_ptr<QmvTransport> {
        return ++opens > 1 && fault == Fault::ReopenFails ? nullptr : simulated();
    };
    if (fault == Fault::AccessDenied)
        f.sim.setOpenFailure(QmvOpenFailure::AccessDenied, QStringLiteral("Permission denied"));
    else if (fault == Fault::Busy)
        f.sim.setOpenFailure(QmvOpenFailure::Busy, QStringLiteral("Device or resource busy"));
    // The capture's jobs are queued before its wait (index 0); the operation's own come after it.
    f.onWait = [&](int index) {
        using enum Fault;
        if (index == 0 && fault == CaptureFails)
            f.sim.injectFault(QmvSimulator::Fault::JobsFail);
        else if (index == 0 && fault == ReadCutShort)
            f.sim.setJobCapacity(4);
        else if (index == 0 && fault == SourceRefused)
            f.sim.injectFault(QmvSimulator::Fault::RefuseSource);
        else if (index == 0 && fault == SourceUnanswered)
            f.sim.injectFaultAt("i", QmvSimulator::Fault::NoReply);
        else if (index == 0 && fault == VanishAtSource)
            f.sim.injectFault(QmvSimulator::Fault::VanishAtSource);
        else if (index == 1 && fault == VanishDuringWait)
            f.sim.injectFault(QmvSimulator::Fault::Vanish);
        else if (index == 1 && fault == VanishDuringRecords)
            f.sim.vanishAfterRecords(2);
    };
    f.answer = [](const QString &) { return QStringLiteral("BUTTON-YES"); };

    Run(f, operation, QStringLiteral("1234"));

    QVERIFY(!f.messages.isEmpty());
    const QStringList parts = message.split(u'|');
    QCOMPARE(f.messages.last().text, FormatText(f.textAt(parts.first()), parts.mid(1)));
    QCOMPARE(f.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(f.statusText(), status == u"=" ? statusBefore : f.textAt(status));
    QVERIFY(!f.waitLimitReached);
    // The transmitter may have been written before the QMV vanished, or while it did not answer.
    if (fault != Fault::VanishDuringWait && fault != Fault::SourceUnanswered)
        QCOMPARE(f.sim.transmitterMemory(0), memory);
    QCOMPARE(f.edit().State().CurrentData.Origin, ProgData::OriginNew);
    if (operation == Operation::Read)
        QVERIFY(f.edit().State().CurrentData.Image == image || fault != Fault::ReadCutShort);
    QVERIFY(f.linkClosedAndPollingStopped());
}

// A read that stops short must not present the previous configuration's bytes as read values:
// the editor goes back to what it showed, unsaved edits and file name included.
void DeviceFailuresTest::readCutShortPutsTheEditorBack()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    f.edit().Files().LoadConfiguration(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")));
    f.field("edtRadioTestAlarmInterval")->setText(QStringLiteral("33"));
    const ProgData before = f.edit().State().CurrentData;
    const QString radioId = f.field("edtRadioIdCode")->text();
    const QString caption = f.edit().windowTitle();
    f.onWait = [&](int index) {
        if (index == 0)
            f.sim.setJobCapacity(4);
    };

    f.edit().mnuCommReadFromDeviceClick();

    QCOMPARE(f.messageTexts(), QStringList{f.text("DEVICE", "MESSAGE-ERROR_READ_DEVICE")});
    const ProgData &after = f.edit().State().CurrentData;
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

void DeviceFailuresTest::operationLeavesTheOpenedFileAsItWas_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Ending>("ending");
    using enum Ending;
    const QList<std::pair<Ending, const char *>> endings = {
        {UserAborts, "aborted"}, {JobsFail, "status 04"}, {GiveUp, "status 05"},
        {VanishAtSync, "QMV vanishes at the sync word"}, {VanishAtJobs, "QMV vanishes at the jobs"},
        {VanishAtSource, "QMV vanishes at the source"}, {VanishWhilePolling, "QMV vanishes while polled"},
        {SourceRefused, "source refused"}, {SourceUnanswered, "source unanswered"},
    };
    for (const auto &[operation, operationName] :
         {std::pair{Operation::Read, "read, "}, {Operation::Write, "write, "}, {Operation::ChangeId, "change ID, "}}) {
        for (const auto &[ending, name] : endings)
            QTest::newRow(QByteArray(operationName) + name) << operation << ending;
    }
    QTest::newRow("read, records missing") << Operation::Read << RecordsMissing;
    // The transmitter's identification belongs to the transmitter, not to the configuration
    // written into it.
    QTest::newRow("write, completed") << Operation::Write << Completes;
    QTest::newRow("change ID, completed") << Operation::ChangeId << Completes;
}

// The technician opens a configuration, and an operation captures another transmitter: unless a
// read completes, the editor is as it was, Exit asks nothing, and Save writes the file unchanged.
void DeviceFailuresTest::operationLeavesTheOpenedFileAsItWas()
{
    QFETCH(Operation, operation);
    QFETCH(Ending, ending);
    DeviceFixture f;
    f.addTransmitter(CapturedTransmitter());
    const QString path = f.home.configFolder() + QStringLiteral("edit.vantiro");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(OpenedConfiguration());
    file.close();
    f.edit().Files().LoadConfiguration(path);
    f.field("edtRadioTestAlarmInterval")->setText(QStringLiteral("33"));
    f.edit().mnuFileSaveClick();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    const ProgData before = f.edit().State().CurrentData;
    const QString caption = f.edit().windowTitle();
    Arm(f, operation, ending);
    // A write keeps the transmitter's ID; a change of ID is confirmed.
    f.answer = [operation](const QString &) {
        return operation == Operation::ChangeId ? QStringLiteral("BUTTON-YES") : QStringLiteral("BUTTON-NO");
    };

    Run(f, operation, QStringLiteral("4321"));

    QVERIFY(!f.waitLimitReached);
    QVERIFY(f.linkClosedAndPollingStopped());
    if (ending == Ending::Completes && operation == Operation::Write)
        QCOMPARE(f.sim.transmitterMemory(0).at(MemoryMap::RadioTestInterval), 33);
    else if (ending == Ending::Completes)
        QCOMPARE(f.sim.transmitterId(0), QByteArray("4321"));
    const ProgData &after = f.edit().State().CurrentData;
    QVERIFY(after.Image == before.Image);
    QVERIFY(after.Received == before.Received);
    QCOMPARE(after.Origin, before.Origin);
    QCOMPARE(f.field("edtRadioIdCode")->text(), QStringLiteral("1234"));
    QCOMPARE(f.field("edtRadioTestAlarmInterval")->text(), QStringLiteral("33"));
    QCOMPARE(f.edit().windowTitle(), caption);
    const qsizetype shown = f.messages.size();
    QVERIFY(f.edit().Files().CheckUnsavedChanges());
    QCOMPARE(f.messages.size(), shown);
    f.edit().mnuFileSaveClick();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toHex(' '), saved.toHex(' '));
}

QTEST_MAIN(DeviceFailuresTest)
#include "tst_devicefailures.moc"
