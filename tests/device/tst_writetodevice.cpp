/*
 * Tests the editor's write-to-device menu action against a simulated transmitter link held by
 * DeviceFixture. Each test builds its own fixture, adds a transmitter image made by
 * BlankTransmitter, sets form fields and scripted answers, calls mnuCommWriteToDeviceClick, and
 * then checks the questions asked, waits, status text, payloads sent to the simulator and the
 * transmitter's memory. SetJobs and JobHeads reduce the sent payloads to the queued set jobs and
 * their four-character heads so rows can compare them. The data-driven tests take their cases from
 * the matching _data functions through QFETCH.
 */
#include "devicefixture.h"

#include "lang/textformat.h"
#include "tests/link/simlinkfixture.h"

#include <QCheckBox>
#include <QTest>

using Payloads = QList<QByteArray>;

namespace {
// A transmitter whose memory differs from the default configuration at every written address.
QByteArray BlankTransmitter(const QByteArray &radioId, int firmwareType)
{
    // Only the firmware type byte and the two radio ID bytes differ from the 0xEE fill.
    QByteArray memory(MemoryMap::ImageSize, char(0xEE));
    memory[MemoryMap::FirmwareType] = static_cast<char>(firmwareType);
    // For example "0042" gives the bytes 0x00 and 0x42, stored in that order at RadioId and
    // RadioId + 1; radioId must hold at least four hex digits, or at(1) is out of range.
    const QByteArray id = QByteArray::fromHex(radioId);
    memory[MemoryMap::RadioId] = id.at(0);
    memory[MemoryMap::RadioId + 1] = id.at(1);
    return memory;
}

// The set jobs queued after the capture, without the resets.
Payloads SetJobs(const Payloads &payloads)
{
    // A bare "n" is dropped, and the leading 'n' is stripped from the rest, so "n0432…" becomes
    // "0432…".
    Payloads jobs;
    for (const QByteArray &payload : payloads)
        if (payload.startsWith('n') && payload.size() > 1)
            jobs.append(payload.mid(1));
    return jobs;
}

Payloads JobHeads(const Payloads &jobs)
{
    // Each head is the first four characters: two hex digits of byte count, then two of start
    // address.
    Payloads heads;
    for (const QByteArray &job : jobs)
        heads.append(job.left(4));
    return heads;
}
} // namespace

// No state passes between rows, since each slot builds a fresh DeviceFixture.
class WriteToDeviceTest : public QObject
{
    Q_OBJECT

private slots:
    void writeChangesExactlyTheWrittenBlocks_data();
    void writeChangesExactlyTheWrittenBlocks();
    void answersThatStopTheWrite_data();
    void answersThatStopTheWrite();
    void refusedRadioIdTextsSendNothing_data();
    void refusedRadioIdTextsSendNothing();
    void fieldsThatDoNotConvertSendNothing();
    void waitOutcomes_data();
    void waitOutcomes();
    void unsupportedFirmwareOnlyWritesADebugLine();
};

void WriteToDeviceTest::writeChangesExactlyTheWrittenBlocks_data()
{
    QTest::addColumn<QString>("radioId");        // text of edtRadioIdCode
    QTest::addColumn<int>("transmitterType");
    QTest::addColumn<QString>("answer");         // button pressed on the questions
    QTest::addColumn<bool>("deliveryDate");
    QTest::addColumn<bool>("productBits");
    QTest::addColumn<int>("questions");
    QTest::addColumn<Payloads>("jobs");
    // These are the jobs sent when the ID stays; "0432", for example, writes 4 bytes from address
    // 0x32.
    const Payloads plain = {"0432", "0639", "0160"};
    QTest::newRow("same ID") << "0042" << 25 << "" << false << false << 0 << plain;
    QTest::newRow("three-character ID") << "12A" << 25 << "" << false << false << 0 << plain;
    // A Yes to the ID question turns the first job into "0630", 6 bytes from 0x30, and the later
    // check expects the new ID in the transmitter only for that head.
    QTest::newRow("ID change, Yes") << "12AB" << 25 << "BUTTON-YES" << false << false << 1
                                    << Payloads{"0630", "0639", "0160"};
    QTest::newRow("ID change, No") << "12AB" << 25 << "BUTTON-NO" << false << false << 1 << plain;
    QTest::newRow("delivery date") << "0042" << 25 << "" << true << false << 0 << plain + Payloads{"030D"};
    QTest::newRow("product bits") << "0042" << 25 << "" << false << true << 0 << plain + Payloads{"010B"};
    QTest::newRow("both, ID change") << "12AB" << 25 << "BUTTON-YES" << true << true << 1
                                     << Payloads{"0630", "0639", "0160", "030D", "010B"};
    // A transmitter of type 29 raises one question, and a Yes still writes the plain jobs.
    QTest::newRow("firmware mismatch, Yes") << "0042" << 29 << "BUTTON-YES" << false << false << 1 << plain;
}

void WriteToDeviceTest::writeChangesExactlyTheWrittenBlocks()
{
    QFETCH(QString, radioId);
    QFETCH(int, transmitterType);
    QFETCH(QString, answer);
    QFETCH(bool, deliveryDate);
    QFETCH(bool, productBits);
    QFETCH(int, questions);
    QFETCH(Payloads, jobs);
    DeviceFixture f({"-debug_write_delivery_date", "-debug_write_product"});
    const QByteArray before = BlankTransmitter("0042", transmitterType);
    f.addTransmitter(before);
    f.field("edtRadioIdCode")->setText(radioId);
    f.edit().findChild<QCheckBox *>(QStringLiteral("cbDeliveryDateWrite"))->setChecked(deliveryDate);
    f.edit().findChild<QCheckBox *>(QStringLiteral("cbProductBitsWrite"))->setChecked(productBits);
    // Every question gets the row's answer, and an empty answer stands for a closed dialog;
    // capturing by reference is sound because answer outlives the write.
    f.answer = [&](const QString &) { return answer; };

    f.edit().mnuCommWriteToDeviceClick();

    QCOMPARE(f.messages.size(), questions);
    QCOMPARE(f.statusText(), f.text("DEVICE", "MESSAGE-WRITE_COMPLETE"));
    const Payloads queued = SetJobs(f.sim.payloads());
    QCOMPARE(JobHeads(queued), jobs);
    // This marks each address a queued job covers; the size check holds every job to two hex
    // characters per byte, so "0432" must carry 8 more characters.
    QVector<bool> written(MemoryMap::ImageSize, false);
    for (const QByteArray &job : queued) {
        const int count = job.left(2).toInt(nullptr, 16);
        const int address = job.mid(2, 2).toInt(nullptr, 16);
        QCOMPARE(job.size(), 4 + 2 * count);
        for (int i = address; i < address + count; ++i)
            written[i] = true;
    }
    // Addresses a job covered must hold the editor's image as FormToMemory converts it, and every
    // other address must keep the blank transmitter's byte.
    const QByteArray after = f.sim.transmitterMemory(0);
    // What the editor shows; the configuration itself stays as it was.
    ImageBytes image = f.edit().State().CurrentData.Image;
    QCOMPARE(f.edit().FormToMemory(image), EditorMapping::Converted);
    for (int i = 0; i < MemoryMap::ImageSize; ++i) {
        const auto expected = static_cast<char>(written[i] ? image[i] : static_cast<std::uint8_t>(before.at(i)));
        QVERIFY2(after.at(i) == expected, qPrintable(QString::number(i, 16)));
    }
    // The transmitter ID changes only when the first job head is "0630".
    QCOMPARE(f.sim.transmitterId(0), jobs.first() == "0630" ? radioId.toLatin1() : QByteArray("0042"));
    // The bare "n" that SetJobs drops must be the last payload sent.
    QCOMPARE(f.sim.payloads().last(), QByteArray("n"));
    QVERIFY(f.linkClosedAndPollingStopped());
}

void WriteToDeviceTest::answersThatStopTheWrite_data()
{
    QTest::addColumn<QString>("radioId");
    QTest::addColumn<int>("transmitterType");
    QTest::addColumn<QString>("answer");
    QTest::newRow("ID change, Abort") << "12AB" << 25 << "BUTTON-ABORT";
    // An empty answer, like Abort, stops the write after the ID question.
    QTest::newRow("ID change, closed") << "12AB" << 25 << "";
    QTest::newRow("firmware mismatch, No") << "0042" << 29 << "BUTTON-NO";
    QTest::newRow("firmware mismatch, closed") << "0042" << 29 << "";
}

void WriteToDeviceTest::answersThatStopTheWrite()
{
    QFETCH(QString, radioId);
    QFETCH(int, transmitterType);
    QFETCH(QString, answer);
    DeviceFixture f;
    f.addTransmitter(BlankTransmitter("0042", transmitterType));
    f.field("edtRadioIdCode")->setText(radioId);
    f.answer = [&](const QString &) { return answer; };

    f.edit().mnuCommWriteToDeviceClick();

    // Only one question is asked before the write stops, and its text depends on which check
    // stopped it.
    QCOMPARE(f.messages.size(), 1);
    if (transmitterType != 25) {
        QCOMPARE(f.messages.first().text,
                 FormatText(f.text("COMMUNICATION", "MESSAGE-CONFIGURATION_FOR_NN_DOES_NOT_MATCH_ACTIVATED_MM"),
                            {"Standard transmitter (25)", "ID transmitter (29)"}));
    } else {
        QCOMPARE(f.messages.first().text,
                 FormatText(f.text("COMMUNICATION", "MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY"),
                            {"0042", "12AB"}));
    }
    QCOMPARE(f.waits, 1);
    // The last payload is "s0", no job was queued, the memory is untouched and the status stays
    // empty.
    QCOMPARE(f.sim.payloads().last(), QByteArray("s0"));
    QCOMPARE(f.sim.transmitterMemory(0), BlankTransmitter("0042", transmitterType));
    QCOMPARE(f.statusText(), QString());
    QVERIFY(f.linkClosedAndPollingStopped());
}

void WriteToDeviceTest::refusedRadioIdTextsSendNothing_data()
{
    QTest::addColumn<QString>("radioId");
    // Each text names its own row; "ffff" and "fFfF" check that letter case makes no difference.
    for (const char *text : {"ffff", "fFfF", "0", "00", "000"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void WriteToDeviceTest::refusedRadioIdTextsSendNothing()
{
    QFETCH(QString, radioId);
    DeviceFixture f;
    f.addTransmitter(BlankTransmitter("0042", 25));
    f.field("edtRadioIdCode")->setText(radioId);
    // Setting the text alone raises no message; the refusal comes only from the write.
    QVERIFY(f.messages.isEmpty());

    f.edit().mnuCommWriteToDeviceClick();

    QCOMPARE(f.messageTexts(),
             QStringList{FormatText(f.text("COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"), {"0001", "FFFE"})});
    // The ID is refused before any wait opens, so the simulator receives no payload at all.
    QCOMPARE(f.waits, 0);
    QVERIFY(f.sim.payloads().isEmpty());
}

void WriteToDeviceTest::fieldsThatDoNotConvertSendNothing()
{
    DeviceFixture f;
    f.addTransmitter(BlankTransmitter("0042", 25));
    // With both fields at zero, the form fails to convert; the link is opened and closed ("s0"
    // comes last), but no set job is queued.
    f.field("edtMaxShortTx")->setText(QStringLiteral("0"));
    f.field("edtMaxLongTx")->setText(QStringLiteral("0"));

    f.edit().mnuCommWriteToDeviceClick();

    QCOMPARE(f.messageTexts(), QStringList{FormatText(f.text("DEVICE", "MESSAGE_ERROR_CONVERTING_FORM"), {"50"})});
    QCOMPARE(f.sim.payloads().last(), QByteArray("s0"));
    QVERIFY(SetJobs(f.sim.payloads()).isEmpty());
    QVERIFY(f.linkClosedAndPollingStopped());
}

void WriteToDeviceTest::waitOutcomes_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("messageKeys");  // "SECTION/KEY" of the message's sentences, by blanks
    QTest::addColumn<QString>("statusKey");
    QTest::addColumn<bool>("written");  // the transmitter pressed and written before the end
    // Failed jobs may have run in part: the retry advice stands, and so does the warning.
    QTest::newRow("status 04") << int(QmvSimulator::Fault::JobsFail)
                               << "DEVICE/MESSAGE-ERROR_WRITE_DEVICE_RETRY DEVICE/TEXT-TRANSMITTER_MAY_HOLD_PART_OF_CHANGE"
                               << "" << false;
    QTest::newRow("status 05") << int(QmvSimulator::Fault::GiveUp)
                               << "COMMON/STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED" << "" << false;
    // UserAborts is a fixture value, not a simulator fault, and its outcome shows in the status
    // text, not in a message.
    QTest::newRow("abort") << DeviceFixture::UserAborts << "" << "DEVICE/MESSAGE-USER_ABORTED_WRITE_OPERATION" << false;
    // Pressed, written, and then the QMV unplugged before it said so: not "not found, try again".
    QTest::newRow("unplugged after the QMV took the write")
        << int(QmvSimulator::Fault::Vanish) << "DEVICE/MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED" << "" << true;
}

void WriteToDeviceTest::waitOutcomes()
{
    QFETCH(int, fault);
    QFETCH(QString, messageKeys);
    QFETCH(QString, statusKey);
    QFETCH(bool, written);
    DeviceFixture f;
    f.addTransmitter(BlankTransmitter("0042", 25));
    f.field("edtRadioIdCode")->setText(QStringLiteral("0042"));
    // The interval is read before the write so the test can confirm the write leaves this field
    // unchanged.
    const QString interval = f.field("edtRadioTestAlarmInterval")->text();
    // The first wait passes, and the second one ends with the row's fault.
    f.endSecondWaitWith(fault);

    f.edit().mnuCommWriteToDeviceClick();

    QCOMPARE(f.waits, 2);
    QCOMPARE(f.waitTitles.last(), f.text("COMMUNICATION", "TITLE-WRITE_TO_DEVICE"));
    QStringList sentences;
    // The keys are looked up and joined by blanks into one message; a row with no keys expects no
    // message.
    for (const QString &key : messageKeys.split(u' ', Qt::SkipEmptyParts))
        sentences.append(f.textAt(key));
    QCOMPARE(f.messageTexts(), sentences.isEmpty() ? QStringList() : QStringList{sentences.join(u' ')});
    QCOMPARE(f.statusText(), f.textAt(statusKey));
    QCOMPARE(f.field("edtRadioTestAlarmInterval")->text(), interval);
    // The transmitter's memory differs from the blank image exactly when the row says it was
    // written.
    QCOMPARE(f.sim.transmitterMemory(0) != BlankTransmitter("0042", 25), written);
    // The job list is reset at the end, unless the QMV is gone.
    if (!written)
        QCOMPARE(f.sim.payloads().last(), QByteArray("n"));
    QVERIFY(f.linkClosedAndPollingStopped());
}

void WriteToDeviceTest::unsupportedFirmwareOnlyWritesADebugLine()
{
    DeviceFixture f;
    f.addTransmitter(BlankTransmitter("0042", 25));
    // Type 17 in the editor's image is not supported, so the write stops with one debug line,
    // before any payload or message.
    f.edit().State().CurrentData.Image[MemoryMap::FirmwareType] = 17;
    DebugCapture capture;

    f.edit().mnuCommWriteToDeviceClick();

    QCOMPARE(capture.lines(), QStringList{"mnuCommWriteToDevice(): Invalid firmware type"});
    QVERIFY(f.sim.payloads().isEmpty());
    QVERIFY(f.messages.isEmpty());
}

QTEST_MAIN(WriteToDeviceTest)
#include "tst_writetodevice.moc"
