/*
 * Tests the read-from-device command against the fixture's simulated QMV. Each test queues a
 * transmitter image, may set onWait to act during a wait, runs the read, and checks the editor's
 * image bytes, received marks, fields, window title, status text, messages, and the exact commands
 * sent. A read first captures the radio code, giving wait 0 and the commands in CaptureOf0042.
 * Then the read's own transfer follows, giving wait 1. Failing reads must leave the editor's data
 * as it was. Other tests cover unknown product types, a broken language pattern, and commands
 * arriving while an operation lets events through.
 */
#include "devicefixture.h"

#include "lang/textformat.h"
#include "link/qmvcommands.h"
#include "link/qmvframe.h"
#include "tests/common/transfers.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using Payloads = QList<QByteArray>;

namespace {
// The exact commands of the radio-code capture that opens every read of transmitter "0042", from
// the version query "v" to the closing "s0".
const Payloads CaptureOf0042 = {"v",  "h1", "m", "m0808", "m0810", "m0818", "m0820", "m0828", "iFFFF",
                                "M",  "x",  "x", "x",     "x",     "x",     "x",     "s0"};
} // namespace

class ReadFromDeviceTest : public QObject
{
    Q_OBJECT

private slots:
    void readReplacesExactlyTheReadBlocks();
    void waitOutcomes_data();
    void waitOutcomes();
    void abortedCaptureLeavesTheEditorAlone();
    void refusedJobsShowNoWait();
    void unknownProductTypeIsReportedAndStillRead();
    void malformedTextMidReadStillClosesTheLink();
    void recordsOutsideTheImageAreIgnored();
    void secondCommandDuringAnOperationIsIgnored();
    void windowCommandsDuringAnOperationAreIgnored_data();
    void windowCommandsDuringAnOperationAreIgnored();
};

void ReadFromDeviceTest::readReplacesExactlyTheReadBlocks()
{
    DeviceFixture f;
    const QByteArray transmitter = DeviceFixture::transmitterImage("0042", 25);
    f.addTransmitter(transmitter);
    const ImageBytes before = f.edit().State().CurrentData.Image;
    // Every received mark starts at 7. After the read, only 2 on read addresses and 0 elsewhere
    // passes, which proves that the read rewrites all marks.
    f.edit().State().CurrentData.Received.fill(7);

    f.edit().mnuCommReadFromDeviceClick();

    const ProgData &data = f.edit().State().CurrentData;
    for (int i = 0; i < MemoryMap::ImageSize; ++i) {
        // Read addresses take the transmitter's bytes, and every other address keeps its value
        // from before the read.
        const auto expected = static_cast<std::uint8_t>(Transfers::IsReadAddress(i) ? transmitter.at(i) : before[i]);
        // The failure message gives the address in hex, so a failed check names the byte.
        QVERIFY2(data.Image[i] == expected, qPrintable(QString::number(i, 16)));
        QVERIFY2(data.Received[i] == (Transfers::IsReadAddress(i) ? 2 : 0), qPrintable(QString::number(i, 16)));
    }
    QCOMPARE(data.Origin, ProgData::OriginDevice);
    QVERIFY(f.edit().windowTitle().startsWith(f.text("COMMON", "FORM_CAPTION-READ_FROM_DEVICE")));
    QCOMPARE(f.field("edtRadioIdCode")->text(), QStringLiteral("0042"));
    QCOMPARE(f.field("edtRadioTestAlarmInterval")->text(), QStringLiteral("12"));
    QCOMPARE(f.field("edtEquipmentType")->text(), QStringLiteral("68"));
    QCOMPARE(f.statusText(), f.text("DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE"));
    QVERIFY(f.messages.isEmpty());
    QCOMPARE(f.waits, 2);
    QCOMPARE(f.waitTitles, QStringList(2, f.text("COMMUNICATION", "TITLE-READ_FROM_DEVICE")));
    QVERIFY(f.linkClosedAndPollingStopped());
    // The read's own commands, which follow the capture: the transfer ends with a last "m" once
    // the records "x" have been fetched.
    const Payloads read = {"h1", "m", "m0709", "m0822", "m062A", "m0432", "m0639", "m0560", "i0042", "M",
                           "x",  "x", "x",     "x",     "x",     "x",     "x",     "m"};
    QCOMPARE(f.sim.payloads(), CaptureOf0042 + read);
}

void ReadFromDeviceTest::waitOutcomes_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("messageKey");
    QTest::addColumn<QString>("statusKey");
    // The keys are "section/key" paths that textAt resolves. An empty messageKey expects no
    // message box.
    QTest::newRow("status 04") << int(QmvSimulator::Fault::JobsFail) << "DEVICE/MESSAGE-ERROR_READ_DEVICE" << "";
    QTest::newRow("status 05") << int(QmvSimulator::Fault::GiveUp)
                               << "COMMON/STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED" << "";
    // UserAborts is not a simulator fault. It tells the fixture to abort the second wait.
    QTest::newRow("abort") << DeviceFixture::UserAborts << "" << "DEVICE/MESSAGE-USER_ABORTED_READ_OPERATION";
}

// A failed read wait leaves the editor and its configuration as they were (the radio ID the
// capture showed goes back too), and resets the job list twice.
void ReadFromDeviceTest::waitOutcomes()
{
    QFETCH(int, fault);
    QFETCH(QString, messageKey);
    QFETCH(QString, statusKey);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    const QString interval = f.field("edtRadioTestAlarmInterval")->text();
    const QString radioId = f.field("edtRadioIdCode")->text();
    const ProgData before = f.edit().State().CurrentData;
    // Only the second wait, the read's own, gets the chosen ending, so the capture before it
    // succeeds.
    f.endSecondWaitWith(fault);

    f.edit().mnuCommReadFromDeviceClick();

    QCOMPARE(f.messageTexts(), messageKey.isEmpty() ? QStringList() : QStringList{f.textAt(messageKey)});
    QCOMPARE(f.statusText(), f.textAt(statusKey));
    QCOMPARE(f.field("edtRadioIdCode")->text(), radioId);
    QCOMPARE(f.field("edtRadioTestAlarmInterval")->text(), interval);
    QVERIFY(f.edit().State().CurrentData.Image == before.Image);
    QVERIFY(f.edit().State().CurrentData.Received == before.Received);
    QCOMPARE(f.edit().State().CurrentData.Origin, ProgData::OriginNew);
    QVERIFY(f.linkClosedAndPollingStopped());
    const Payloads payloads = f.sim.payloads();
    // The last two commands are both "m".
    QCOMPARE(payloads.mid(payloads.size() - 2), Payloads({"m", "m"}));
    // Any record fetch "x" belongs to the capture, coming before the read's "i0042", so no record
    // was fetched for the read.
    QVERIFY(!payloads.contains("x") || payloads.lastIndexOf("x") < payloads.indexOf("i0042"));
}

void ReadFromDeviceTest::abortedCaptureLeavesTheEditorAlone()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    f.sim.setAutoPressDelay(QmvSimulator::Never);
    f.onWait = [&](int) { f.abortWaitAfter(std::chrono::milliseconds(100)); };
    // Marking everything received as 2 beforehand lets the check below prove that the aborted
    // capture did not clear the marks.
    f.edit().State().CurrentData.Received.fill(2);
    const ProgData before = f.edit().State().CurrentData;

    f.edit().mnuCommReadFromDeviceClick();

    QCOMPARE(f.statusText(), f.text("DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION"));
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.edit().State().CurrentData.Image == before.Image);
    QVERIFY(f.edit().State().CurrentData.Received == before.Received);
    QCOMPARE(f.lastRadioCode(), QString());
    QCOMPARE(f.sim.payloads().last(), QByteArray("s0"));
    QVERIFY(f.linkClosedAndPollingStopped());
}

void ReadFromDeviceTest::refusedJobsShowNoWait()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    // The read's jobs find no free place, so the QMV finds no job for the source.
    f.onWait = [&](int) { f.sim.setJobCapacity(0); };

    f.edit().mnuCommReadFromDeviceClick();

    // Only the capture's wait is shown. With no job accepted, the read never opens its own wait.
    QCOMPARE(f.waits, 1);
    QCOMPARE(f.messageTexts(), QStringList{f.text("DEVICE", "MESSAGE-QMV_GET_JOB_ERROR")});
    // The read ends right after "i0042" by resetting the job list with "m".
    QCOMPARE(f.sim.payloads().mid(f.sim.payloads().size() - 2), Payloads({"i0042", "m"}));
    QVERIFY(f.linkClosedAndPollingStopped());
}

void ReadFromDeviceTest::unknownProductTypeIsReportedAndStillRead()
{
    DeviceFixture f;
    QByteArray transmitter = DeviceFixture::transmitterImage("0042", 29);
    // Product type 99 is unknown. It is reported with the pattern filled with "99" and "45", yet
    // the data is still taken, with the device as origin.
    transmitter[MemoryMap::ProductType] = 99;
    f.addTransmitter(transmitter);

    f.edit().mnuCommReadFromDeviceClick();

    QCOMPARE(f.messageTexts(),
             QStringList{FormatText(f.text("DEVICE", "MESSAGE-ERROR_CONVERTING_DATA"), {"99", "45"})});
    QCOMPARE(f.edit().State().CurrentData.Origin, ProgData::OriginDevice);
    QVERIFY(f.edit().windowTitle().startsWith(f.text("COMMON", "FORM_CAPTION-READ_FROM_DEVICE")));
    QVERIFY(f.linkClosedAndPollingStopped());
}

// A translator's broken pattern ends the command with the general error box; the QMV is left
// with an empty job list and a closed link all the same.
void ReadFromDeviceTest::malformedTextMidReadStillClosesTheLink()
{
    DeviceFixture f;
    QByteArray transmitter = DeviceFixture::transmitterImage("0042", 25);
    transmitter[MemoryMap::ProductType] = 99;
    f.addTransmitter(transmitter);
    QFile english(EditorFixture::shippedFile(QStringLiteral("English-1033.lang")));
    QVERIFY(english.open(QIODevice::ReadOnly));
    QByteArray language = english.readAll();
    const QByteArray key = "\nMESSAGE-ERROR_CONVERTING_DATA=The transmitter sent";
    QVERIFY(language.contains(key));
    // The new pattern refers to argument 7, while the message is filled with only two. This breaks
    // formatting partway through the read.
    language.replace(key, "\nMESSAGE-ERROR_CONVERTING_DATA=%7:s broken");
    QTemporaryDir folder;
    QFile broken(folder.filePath(QStringLiteral("Broken-1033.lang")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(language);
    broken.close();
    f.edit().State().LangIni.LoadLanguageFile(broken.fileName());

    // The read is started through its menu action, the path on which this error is expected to
    // show as the "errorReportBox".
    f.edit().findChild<QAction *>(QStringLiteral("mnuCommReadFromDevice"))->trigger();

    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages.first().objectName, QStringLiteral("errorReportBox"));
    // Even after the error, the last command is "m", so the job list was reset before the link
    // closed.
    QCOMPARE(f.sim.payloads().last(), QByteArray("m"));
    QVERIFY(f.linkClosedAndPollingStopped());
    QCOMPARE(f.edit().State().CurrentData.Origin, ProgData::OriginDevice);
}

void ReadFromDeviceTest::recordsOutsideTheImageAreIgnored()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    // The first record of the read claims eight bytes from address 0xFC.
    f.onWait = [&](int index) {
        if (index != 1)
            return;
        // The swap is tied once to the read wait's finished signal, so it replaces the first
        // record reply after that wait. Data 01..08 from 0xFC puts 04 at 0xFF. The check is that
        // this byte is stored and marked 2.
        QObject::connect(&f.wait(), &QDialog::finished, &f.sim,
                         [&] { f.sim.replaceNextReply(QmvFrameOf("004208FC0102030405060708")); },
                         Qt::SingleShotConnection);
    };

    f.edit().mnuCommReadFromDeviceClick();

    QVERIFY(f.linkClosedAndPollingStopped());
    const ProgData &data = f.edit().State().CurrentData;
    QCOMPARE(data.Image[0xFF], 4);
    QCOMPARE(data.Received[0xFF], 2);
}

// Menu commands can arrive while a transaction lets events through; the QMV serves one
// operation at a time.
void ReadFromDeviceTest::secondCommandDuringAnOperationIsIgnored()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    f.onWait = [&](int index) {
        if (index == 0) {
            // During the capture's wait, a second read and a write are asked for. Both must be
            // ignored: one "v" in all, two waits, and the first read completes.
            f.edit().mnuCommReadFromDeviceClick();
            f.edit().mnuCommWriteToDeviceClick();
        }
    };

    f.edit().mnuCommReadFromDeviceClick();

    QCOMPARE(f.waits, 2);
    QCOMPARE(f.sim.payloads().count("v"), 1);
    QCOMPARE(f.statusText(), f.text("DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE"));
    QVERIFY(f.linkClosedAndPollingStopped());
}

void ReadFromDeviceTest::windowCommandsDuringAnOperationAreIgnored_data()
{
    QTest::addColumn<QString>("command");  // a menu item's objectName, "drop" or "close"
    QTest::newRow("Help > About") << "mnuHelpAbout";
    QTest::newRow("File > Open") << "mnuFileOpen";
    QTest::newRow("File > New") << "mnuFileNew";
    QTest::newRow("File > Exit") << "mnuFileExit";
    QTest::newRow("a language") << "Language_0";
    QTest::newRow("Change ID code") << "mnuCommChangeIdCode";
    QTest::newRow("Write series") << "mnuCommWriteSeries";
    QTest::newRow("dropped files") << "drop";
    QTest::newRow("close box") << "close";
}

// The main menu and the window stay live while a transaction lets events through: About would
// close the link the read uses, Open would mix another file into the image being read.
void ReadFromDeviceTest::windowCommandsDuringAnOperationAreIgnored()
{
    QFETCH(QString, command);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    const QString language = f.edit().State().LanguageFile;
    // A byte the read does not fetch: another configuration loaded mid-read would replace it.
    f.edit().State().CurrentData.Image[0xF0] = 0x5A;
    f.onWait = [&](int index) {
        if (index != 0)
            return;
        // The drag-enter event is sent before the drop, in the order a real drag delivers them.
        if (command == u"drop") {
            QMimeData files;
            files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.vantiro")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/b.vantiro"))});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&f.edit(), &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&f.edit(), &drop);
        } else if (command == u"close") {
            // Closing mid-read must be refused, and the window stays visible, as checked below.
            f.edit().close();
        } else {
            QAction *action = f.edit().findChild<QAction *>(command);
            QVERIFY(action);
            action->trigger();
        }
    };

    f.edit().mnuCommReadFromDeviceClick();

    // No other dialog, message or change-code window may open. The language, the byte at 0xF0 and
    // the read's normal completion must all be unaffected.
    QCOMPARE(f.otherDialogs, QStringList());
    QCOMPARE(f.messageTexts(), QStringList());
    QCOMPARE(f.changeCodeShows, 0);
    QVERIFY(f.edit().isVisible());
    QCOMPARE(f.edit().State().LanguageFile, language);
    QCOMPARE(f.edit().State().CurrentData.Image[0xF0], 0x5A);
    QCOMPARE(f.waits, 2);
    QCOMPARE(f.sim.payloads().count("v"), 1);
    QCOMPARE(f.statusText(), f.text("DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE"));
    QVERIFY(f.linkClosedAndPollingStopped());
}

QTEST_MAIN(ReadFromDeviceTest)
#include "tst_readfromdevice.moc"
