// The device core on its own: no window, the in-process QMV, and a front end double that polls
// as fast as the QMV answers and records what it was asked and told.
#include "device/deviceoperations.h"
#include "device/polledwait.h"
#include "device/qmvversion.h"
#include "lang/devicewording.h"
#include "lang/listini.h"
#include "model/codedlist.h"
#include "link/qmvframe.h"
#include "link/qmvlink.h"
#include "sim/qmvsimulator.h"
#include "tests/common/transfers.h"

#include <QTest>

using Payloads = QList<QByteArray>;
using enum DeviceOutcome;

namespace {

// Builds a transmitter memory whose bytes hold their own address, then writes the two ID bytes
// from hex and the firmware type byte; "0042" puts 0x00 and 0x42 at RadioId and RadioId+1, and
// address 0x3F keeps 0x3F, which fieldAddedToTheTableIsReadAndWritten relies on.
QByteArray TransmitterImage(const QByteArray &radioId, int firmwareType)
{
    QByteArray image(MemoryMap::ImageSize, '\0');
    for (int i = 0; i < MemoryMap::ImageSize; ++i)
        image[i] = static_cast<char>(i);
    const QByteArray id = QByteArray::fromHex(radioId);
    image[MemoryMap::RadioId] = id.at(0);
    image[MemoryMap::RadioId + 1] = id.at(1);
    image[MemoryMap::FirmwareType] = static_cast<char>(firmwareType);
    return image;
}

// Stands in for the front end as both the wait and the operator: it polls as fast as the QMV
// answers, answers each question from its fields and records what it was asked and told for the
// tests to compare.
class FrontEndDouble : public TransmitterWait, public DeviceOperator
{
public:
    // Called before each poll with the wait's number and the poll's; an answer ends the wait.
    std::function<std::optional<WaitEnd>(int wait, int tick)> script;
    // By default an ID question stops, a firmware mismatch is refused, and a new ID and the
    // captured transmitter are both accepted.
    IdChange idAnswer = IdChange::Stop;
    bool firmwareAnswer = false;
    bool newIdAnswer = true;
    bool transmitterAnswer = true;

    // Past this many waits the operation is taken to be asking without end;
    // waitsWithoutEndAreBounded checks that the core stops first.
    static constexpr int MaxWaits = 20;
    QStringList actions;  // the prompt's action of every wait, in an empty language's words
    bool endless = false;  // a wait, or the waits of one operation, never ended by themselves
    QStringList questions;
    QStringList chosen;
    QStringList confirmed;  // the transmitters the operator was asked to go on with
    QList<DeviceOutcome> told;

    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override
    {
        // The wait's number is the count of earlier waits, so the capture's first wait is 0 and
        // the operation's own wait usually 1.
        const int wait = int(actions.size());
        // An empty language, so the recorded actions equal the texts Core's own empty ListIni
        // gives, as readFetchesExactlyTheReadBlocks compares.
        static const ListIni noLanguage;
        actions.append(PromptFor(noLanguage, prompt).action);
        // A capture that asks again and again never ends by itself either.
        if (wait > MaxWaits) {
            endless = true;
            return WaitEnd::UserAborted;
        }
        // The script runs before each poll so it can inject a fault or end the wait before the
        // poller sees the QMV's next answer.
        for (int tick = 0;; ++tick) {
            if (script) {
                if (const std::optional<WaitEnd> end = script(wait, tick))
                    return *end;
            }
            if (const std::optional<WaitEnd> end = poller.Tick())
                return *end;
            // After 1001 polls without an end the wait is aborted and flagged endless; tests
            // assert the flag stays false.
            if (tick > 1000) {
                endless = true;
                return WaitEnd::UserAborted;
            }
        }
    }
    IdChange ConfirmIdChange(const QString &present, const QString &wanted) override
    {
        // Recorded as "id present -> wanted", the form the ID question takes in the tests'
        // expected lists.
        questions.append(QStringLiteral("id %1 -> %2").arg(present, wanted));
        return idAnswer;
    }
    bool ConfirmFirmwareMismatch(const QString &configuration, const QString &transmitter) override
    {
        questions.append(QStringLiteral("firmware %1 / %2").arg(configuration, transmitter));
        return firmwareAnswer;
    }
    bool ConfirmNewId(const QString &present, const QString &wanted) override
    {
        // Recorded as "new id present -> wanted", for instance "new id 0042 -> 1234" in
        // changeIdAsksFirst.
        questions.append(QStringLiteral("new id %1 -> %2").arg(present, wanted));
        return newIdAnswer;
    }
    void TransmitterChosen(DeviceOperation, const QString &radioCode) override { chosen.append(radioCode); }
    bool ConfirmTransmitter(DeviceOperation, const QString &radioCode) override
    {
        confirmed.append(radioCode);
        return transmitterAnswer;
    }
    void CaptureFailed(const OperationResult &result) override { told.append(result.outcome); }
};

// The device core with the in-process QMV; link, firmwareTypes and front are declared before
// operations because its constructor takes them, and members are built in declaration order.
struct Core
{
    QmvSimulator sim;
    QmvLink link;
    ListIni texts;
    QStringList firmwareTypes{QStringLiteral("25=Type 25"), QStringLiteral("29=Type 29")};
    FrontEndDouble front;
    DeviceOperations operations;
    ProgData data;

    // The parameter table defaults to the full one; fieldAddedToTheTableIsReadAndWritten passes a
    // copy with a field added.
    explicit Core(std::span<const Parameters::Parameter> table = Parameters::all())
        : operations(link, firmwareTypes, front, front, table)
    {
        // The link opens its transports on the simulator, and presses come at once so a wait ends
        // as fast as the polls go.
        link.factory = sim.transportFactory();
        sim.setAutoPressDelay(std::chrono::milliseconds(0));
        // The editor's configuration starts as a loaded file of firmware type 25 with a file name,
        // so tests can tell whether a failed read put it back.
        data.Image[MemoryMap::FirmwareType] = 25;
        data.Origin = ProgData::OriginLoaded;
        data.FileName = QStringLiteral("before.vantiro");
    }

    // Idle means no transport left open and the poller at rest; the const_cast is there because
    // Poller() is called through a non-const object.
    bool idle() const { return !link.transport && const_cast<Core *>(this)->operations.Poller().IsIdle(); }

    // A read, a write of request, or a change of ID to 1234 that captures the transmitter first.
    OperationResult run(DeviceOperation operation, const WriteRequest &request)
    {
        switch (operation) {
        case DeviceOperation::Read:
            return operations.ReadFromDevice(data);
        case DeviceOperation::Write:
            return operations.WriteToDevice(data, request);
        default:
            return operations.ChangeIdCode(data, QStringLiteral("1234"));
        }
    }
};

} // namespace

class DeviceCoreTest : public QObject
{
    Q_OBJECT

private slots:
    void readFetchesExactlyTheReadBlocks();
    void readThatStopsShortPutsTheConfigurationBack();
    void fieldAddedToTheTableIsReadAndWritten();
    void waitEndsBecomeOutcomes_data();
    void waitEndsBecomeOutcomes();
    void writeFollowsItsPolicies_data();
    void writeFollowsItsPolicies();
    void changeIdNamesOldAndNewCode();
    void transmitterNotConfirmedIsLeftAlone_data();
    void transmitterNotConfirmedIsLeftAlone();
    void changeIdAsksFirst_data();
    void changeIdAsksFirst();
    void captureWithoutATransmitterLeavesTheImage_data();
    void captureWithoutATransmitterLeavesTheImage();
    void captureJudgesOnlyItsOwnRecords();
    void writeStopsWhenABlockIsNotQueued();
    void unansweredSourceIsNoRefusal_data();
    void unansweredSourceIsNoRefusal();
    void missingQmvIsToldAndTheLastCodeKept();
    void captureFailureIsTold_data();
    void captureFailureIsTold();
    void waitsWithoutEndAreBounded_data();
    void waitsWithoutEndAreBounded();
    void faultAtAnyStepIsReported_data();
    void faultAtAnyStepIsReported();
    void everyOperationSharesTheQmvMessages();
    void versionIsAskedOnceMore_data();
    void versionIsAskedOnceMore();
    void recordWithoutAHexRadioIdIsNotUsed_data();
    void recordWithoutAHexRadioIdIsNotUsed();
    void versionOfUnprintableCharactersIsASpoiltReply_data();
    void versionOfUnprintableCharactersIsASpoiltReply();
    void polledWaitTakesTheFirstEnd();
};

void DeviceCoreTest::readFetchesExactlyTheReadBlocks()
{
    Core c;
    const QByteArray transmitter = TransmitterImage("0042", 25);
    c.sim.addTransmitter(transmitter);
    const ImageBytes before = c.data.Image;

    const OperationResult result = c.operations.ReadFromDevice(c.data);

    QCOMPARE(result.outcome, Done);
    for (int i = 0; i < MemoryMap::ImageSize; ++i) {
        // Only addresses the read fetches take the transmitter's bytes; all others keep what the
        // configuration held before.
        const auto expected = static_cast<std::uint8_t>(Transfers::IsReadAddress(i) ? transmitter.at(i) : before[i]);
        QVERIFY2(c.data.Image[i] == expected, qPrintable(QString::number(i, 16)));
        // Each fetched address carries the received marker and every other address 0, so the
        // markers name exactly what was read.
        QVERIFY2(c.data.Received[i] == (Transfers::IsReadAddress(i) ? MemoryMap::ReceivedMarker : 0), qPrintable(QString::number(i, 16)));
    }
    QCOMPARE(c.operations.LastRadioCode(), QStringLiteral("0042"));
    QCOMPARE(c.front.chosen, QStringList{"0042"});
    // Two waits: one to capture the code, one to read the configuration.
    QCOMPARE(c.front.actions, QStringList({c.texts.GetText("DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE"),
                                           c.texts.GetText("DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_READ_CONFIGURATION")}));
    QVERIFY(c.idle());
}

// The QMV takes only some of the read's jobs: the records leave blocks out, and the editor must
// not show the previous configuration's bytes as read values.
void DeviceCoreTest::transmitterNotConfirmedIsLeftAlone_data()
{
    QTest::addColumn<DeviceOperation>("operation");
    QTest::newRow("read") << DeviceOperation::Read;
    QTest::newRow("write") << DeviceOperation::Write;
    QTest::newRow("change ID") << DeviceOperation::ChangeId;
}

// The operator turns the transmitter that answered the capture away: the operation stops,
// naming it, before any job is queued for it; a read leaves the configuration as it was.
void DeviceCoreTest::transmitterNotConfirmedIsLeftAlone()
{
    QFETCH(DeviceOperation, operation);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    const QByteArray memory = c.sim.transmitterMemory(0);
    // The operator refuses the transmitter that answered the capture.
    c.front.transmitterAnswer = false;
    const ImageBytes before = c.data.Image;
    WriteRequest request;
    // The Change policy would change the ID without a question, so an empty question list shows
    // that the operation stopped before reaching that step.
    request.idPolicy = WriteRequest::IdPolicy::Change;
    request.radioIdText = QStringLiteral("1234");
    request.firmwareType = 25;

    const OperationResult result = c.run(operation, request);

    QCOMPARE(result.outcome, Stopped);
    QCOMPARE(result.radioCode, QStringLiteral("0042"));
    QVERIFY(!result.jobsAccepted);
    QCOMPARE(c.front.confirmed, QStringList{"0042"});
    QVERIFY(c.front.questions.isEmpty());
    QCOMPARE(c.front.actions.size(), 1);  // the capture's wait alone
    // No job was addressed to the captured transmitter.
    QVERIFY(!c.sim.payloads().contains("i0042"));
    QCOMPARE(c.sim.transmitterMemory(0), memory);
    if (operation == DeviceOperation::Read)
        QVERIFY(c.data.Image == before);
    QVERIFY(c.idle());
}

void DeviceCoreTest::readThatStopsShortPutsTheConfigurationBack()
{
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // Received is filled with a value no read writes, so any change to it by the failed read would
    // show.
    c.data.Received.fill(7);
    const ProgData before = c.data;
    c.front.script = [&](int wait, int tick) -> std::optional<WaitEnd> {
        // The job capacity drops during the capture's first poll, so the capture still completes
        // and the read that follows cannot queue all its jobs.
        if (wait == 0 && tick == 0)
            c.sim.setJobCapacity(4);
        return std::nullopt;
    };

    const OperationResult result = c.operations.ReadFromDevice(c.data);

    QCOMPARE(result.outcome, ReadIncomplete);
    QVERIFY(c.data.Image == before.Image);
    // The configuration is put back whole: image, markers, origin and file name.
    QVERIFY(c.data.Received == before.Received);
    QCOMPARE(c.data.Origin, before.Origin);
    QCOMPARE(c.data.FileName, before.FileName);
    // The last payload sent is "m", ending the read's traffic with the QMV.
    QCOMPARE(c.sim.payloads().last(), QByteArray("m"));
    QVERIFY(c.idle());
}

// A field added to a copy of the table, with nothing changed in the device core: a read fetches
// it and a write sends it.
void DeviceCoreTest::fieldAddedToTheTableIsReadAndWritten()
{
    using namespace Parameters;
    std::vector<Parameter> table(all().begin(), all().end());
    // A decimal field at 0x3F that is read and always written, known only to this copy of the
    // table.
    const Parameter doorContactDelay{"door_contact_delay", 0x3F, 1, 0xFF, Format::Decimal, 255, List::None,
                                     "edtDoorContactDelay", {"lblDoorContactDelay", "TAB_RADIO", "LABEL-DOOR_CONTACT_DELAY"},
                                     KeyFilter::Decimal, &groups()[1], 7, false, {Fetch::Read, Write::Always}};
    // Inserted before the first parameter above 0x3F, keeping the table ordered by address.
    table.insert(std::find_if(table.begin(), table.end(), [](const Parameter &p) { return p.address > 0x3F; }),
                 doorContactDelay);
    Core c(table);
    // TransmitterImage holds each byte's own address, so a read that reaches 0x3F finds 0x3F
    // there.
    c.sim.addTransmitter(TransmitterImage("0042", 25));  // 0x3F holds 0x3F

    QCOMPARE(c.operations.ReadFromDevice(c.data).outcome, Done);
    const Payloads read = c.sim.payloads();
    // With the field in the table the read requests m0739 and never m0639.
    QVERIFY(read.contains("m0739") && !read.contains("m0639"));
    QCOMPARE(c.data.Image[0x3F], 0x3F);
    QCOMPARE(c.data.Received[0x3F], MemoryMap::ReceivedMarker);

    c.sim.clearPayloads();
    WriteRequest request;
    request.radioIdText = QStringLiteral("0042");
    request.firmwareType = 25;
    // The conversion sets the field to 9; returning -1 lets the write go on, whereas a value such
    // as 50 ends it as ConversionRefused.
    request.convert = [](ImageBytes &image) {
        image[0x3F] = 9;
        return -1;
    };
    QCOMPARE(c.operations.WriteToDevice(c.data, request).outcome, Done);
    // The write sends the field's byte as its own job, n013F09, naming the address and the value.
    QVERIFY2(c.sim.payloads().contains("n013F09"), qPrintable(c.sim.payloads().join(' ')));
    QCOMPARE(c.sim.transmitterMemory(0).at(0x3F), char(9));
    QVERIFY(c.idle());
}

void DeviceCoreTest::waitEndsBecomeOutcomes_data()
{
    QTest::addColumn<int>("operation");
    // Given as an int so the row can be named; it is cast back to WaitEnd in the script.
    QTest::addColumn<int>("end");  // how the operation's own wait ends
    QTest::addColumn<DeviceOutcome>("outcome");
    for (const auto operation : {DeviceOperation::Read, DeviceOperation::Write, DeviceOperation::ChangeId}) {
        const QByteArray name = operation == DeviceOperation::Read ? "read" : operation == DeviceOperation::Write ? "write" : "change ID";
        // Each way a wait ends maps to one outcome for each of the three operations: failed jobs
        // to JobFailed, giving up to TimedOut, an abort to UserAborted, a lost QMV to QmvNotFound.
        QTest::newRow(name + ", failed") << int(operation) << int(WaitEnd::JobsFailed) << JobFailed;
        QTest::newRow(name + ", given up") << int(operation) << int(WaitEnd::GaveUp) << TimedOut;
        QTest::newRow(name + ", aborted") << int(operation) << int(WaitEnd::UserAborted) << UserAborted;
        QTest::newRow(name + ", QMV gone") << int(operation) << int(WaitEnd::QmvGone) << QmvNotFound;
    }
}

void DeviceCoreTest::waitEndsBecomeOutcomes()
{
    QFETCH(int, operation);
    QFETCH(int, end);
    QFETCH(DeviceOutcome, outcome);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // The write keeps the ID, so no ID question stands between the capture and the write's wait.
    c.front.idAnswer = DeviceOperator::IdChange::Keep;
    c.front.script = [&](int wait, int) -> std::optional<WaitEnd> {
        // Wait 0 is the capture; wait 1 is the operation's own wait, which ends here as the row
        // says.
        if (wait == 1)
            return WaitEnd(end);
        return std::nullopt;
    };
    WriteRequest request;
    request.radioIdText = QStringLiteral("0042");
    request.firmwareType = 25;

    const OperationResult result = c.run(DeviceOperation(operation), request);

    QCOMPARE(result.outcome, outcome);
    // A write's transmitter may have been pressed once the QMV took the source, whatever ended the wait.
    QCOMPARE(result.jobsAccepted, DeviceOperation(operation) != DeviceOperation::Read);
    QCOMPARE(c.front.actions.size(), 2);
    QVERIFY(c.idle());
}

void DeviceCoreTest::writeFollowsItsPolicies_data()
{
    QTest::addColumn<QString>("radioId");
    QTest::addColumn<int>("idPolicy");
    QTest::addColumn<int>("idAnswer");
    QTest::addColumn<int>("firmwareType");
    QTest::addColumn<int>("firmwarePolicy");
    QTest::addColumn<int>("converted");
    QTest::addColumn<DeviceOutcome>("outcome");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArray>("idAfter");

    using Id = WriteRequest::IdPolicy;
    using Fw = WriteRequest::FirmwarePolicy;
    using Answer = DeviceOperator::IdChange;
    // Ask is the firmware policy of every row except the refused mismatch.
    const int ask = int(Fw::Ask);
    // The transmitter's own ID asks nothing, even though the answer would be Stop.
    QTest::newRow("same ID") << "0042" << int(Id::Ask) << int(Answer::Stop) << 25 << ask << -1 << Done << QStringList() << QByteArray("0042");
    QTest::newRow("asked: change") << "1234" << int(Id::Ask) << int(Answer::Change) << 25 << ask << -1 << Done << QStringList() << QByteArray("1234");
    QTest::newRow("asked: keep") << "1234" << int(Id::Ask) << int(Answer::Keep) << 25 << ask << -1 << Done << QStringList() << QByteArray("0042");
    QTest::newRow("asked: stop") << "1234" << int(Id::Ask) << int(Answer::Stop) << 25 << ask << -1 << Stopped << QStringList() << QByteArray("0042");
    QTest::newRow("change without asking") << "1234" << int(Id::Change) << int(Answer::Stop) << 25 << ask << -1 << Done << QStringList() << QByteArray("1234");
    QTest::newRow("keep without asking") << "1234" << int(Id::Keep) << int(Answer::Stop) << 25 << ask << -1 << Done << QStringList() << QByteArray("0042");
    // The Refuse policy ends with IdDiffers and names the present and the wanted ID, whatever the
    // operator would answer.
    QTest::newRow("refuse another ID") << "1234" << int(Id::Refuse) << int(Answer::Change) << 25 << ask << -1 << IdDiffers << QStringList{"0042", "1234"} << QByteArray("0042");
    // FFFF is refused before any question, naming the range 0001 to FFFE.
    QTest::newRow("refused radio ID") << "ffff" << int(Id::Ask) << int(Answer::Change) << 25 << ask << -1 << RadioIdRefused << QStringList{"0001", "FFFE"} << QByteArray("0042");
    // Firmware 29 against the transmitter's 25 is asked, and the double answers no, so the write
    // stops.
    QTest::newRow("firmware asked: no") << "0042" << int(Id::Ask) << int(Answer::Stop) << 29 << ask << -1 << Stopped << QStringList() << QByteArray("0042");
    QTest::newRow("firmware refused") << "0042" << int(Id::Ask) << int(Answer::Stop) << 29 << int(Fw::Refuse) << -1 << FirmwareMismatch << QStringList{"Type 29", "Type 25"} << QByteArray("0042");
    // A conversion returning 50 refuses the write and passes 50 on as the result's value.
    QTest::newRow("conversion refused") << "0042" << int(Id::Ask) << int(Answer::Stop) << 25 << ask << 50 << ConversionRefused << QStringList{"50"} << QByteArray("0042");
}

void DeviceCoreTest::writeFollowsItsPolicies()
{
    QFETCH(QString, radioId);
    QFETCH(int, idPolicy);
    QFETCH(int, idAnswer);
    QFETCH(int, firmwareType);
    QFETCH(int, firmwarePolicy);
    QFETCH(int, converted);
    QFETCH(DeviceOutcome, outcome);
    QFETCH(QStringList, values);
    QFETCH(QByteArray, idAfter);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    c.front.idAnswer = DeviceOperator::IdChange(idAnswer);
    WriteRequest request;
    request.radioIdText = radioId;
    request.idPolicy = WriteRequest::IdPolicy(idPolicy);
    request.firmwareType = firmwareType;
    // The firmware type's text is taken from the code list, so a refused mismatch names "Type 29"
    // against "Type 25".
    request.firmwareTypeText = CodedList::TextOfCode(c.firmwareTypes, firmwareType);
    request.firmwarePolicy = WriteRequest::FirmwarePolicy(firmwarePolicy);
    // The conversion writes the wanted ID and sets RadioTestInterval to 99, which the transmitter
    // only holds if the write went through.
    request.convert = [&](ImageBytes &image) {
        ProgData::TextToRadioId(radioId, &image[MemoryMap::RadioId]);
        image[MemoryMap::RadioTestInterval] = 99;
        return converted;
    };

    const OperationResult result = c.operations.WriteToDevice(c.data, request);

    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.values, values);
    QCOMPARE(c.sim.transmitterId(0), idAfter);
    QCOMPARE(c.sim.transmitterMemory(0).at(MemoryMap::RadioTestInterval) == 99, outcome == Done);
    // One ID question when the policy asks, the ID differs and it was not refused beforehand, plus
    // one firmware question when the type differs under Ask; "asked: change" expects 1, "firmware
    // asked: no" expects 1.
    QCOMPARE(c.front.questions.size(),
             (request.idPolicy == WriteRequest::IdPolicy::Ask && radioId != "0042" && outcome != RadioIdRefused ? 1 : 0)
                 + (firmwareType != 25 && request.firmwarePolicy == WriteRequest::FirmwarePolicy::Ask ? 1 : 0));
    QVERIFY(c.idle());
}

void DeviceCoreTest::changeIdNamesOldAndNewCode()
{
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // The code is given in lower case; the result names it as given, while the transmitter holds
    // it in upper case.
    const OperationResult result = c.operations.ChangeIdCode(c.data, QStringLiteral("12ab"));
    QCOMPARE(result.outcome, Done);
    QCOMPARE(result.values, QStringList({"0042", "12ab"}));
    QCOMPARE(c.sim.transmitterId(0), QByteArray("12AB"));
    QCOMPARE(c.front.chosen, QStringList{"0042"});
    QVERIFY(c.idle());
}

void DeviceCoreTest::changeIdAsksFirst_data()
{
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<DeviceOutcome>("outcome");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("yes") << "1234" << true << Done << QStringList{"new id 0042 -> 1234"};
    QTest::newRow("no") << "1234" << false << Stopped << QStringList{"new id 0042 -> 1234"};
    // Asking for the code the transmitter already has ends as AlreadyHasId with no question and
    // only the present code in the values.
    QTest::newRow("has it already") << "0042" << true << AlreadyHasId << QStringList();
}

// The capture, the question and the change are one flow for every front end.
void DeviceCoreTest::changeIdAsksFirst()
{
    QFETCH(QString, newCode);
    QFETCH(bool, answer);
    QFETCH(DeviceOutcome, outcome);
    QFETCH(QStringList, questions);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    c.front.newIdAnswer = answer;

    const OperationResult result = c.operations.ChangeIdCode(c.data, newCode);

    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.radioCode, QStringLiteral("0042"));
    QCOMPARE(c.front.questions, questions);
    QCOMPARE(c.sim.transmitterId(0), outcome == Done ? newCode.toLatin1() : QByteArray("0042"));
    const Payloads sent = c.sim.payloads();
    // A job starting with "n02" is sent only when the change goes ahead.
    QCOMPARE(std::any_of(sent.begin(), sent.end(), [](const QByteArray &p) { return p.startsWith("n02"); }),
             outcome == Done);
    if (outcome == AlreadyHasId)
        QCOMPARE(result.values, QStringList{"0042"});
    QVERIFY(c.idle());
}

void DeviceCoreTest::captureWithoutATransmitterLeavesTheImage_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("read") << int(DeviceOperation::Read);
    QTest::newRow("write") << int(DeviceOperation::Write);
    QTest::newRow("change ID") << int(DeviceOperation::ChangeId);
}

// Only a transmitter of another firmware type answers, and the user gives up: its records must
// not stay behind in the editor's image, which would then claim that type.
void DeviceCoreTest::captureWithoutATransmitterLeavesTheImage()
{
    QFETCH(int, operation);
    Core c;
    // The only transmitter present has firmware type 17, not the configuration's 25.
    c.sim.addTransmitter(TransmitterImage("1717", 17));
    // The capture asks again after the unsuitable answer, and the operator aborts that second
    // wait.
    c.front.script = [](int wait, int) -> std::optional<WaitEnd> {
        if (wait == 1)
            return WaitEnd::UserAborted;
        return std::nullopt;
    };
    const ImageBytes before = c.data.Image;
    WriteRequest request;
    request.firmwareType = 25;

    const OperationResult result = c.run(DeviceOperation(operation), request);

    QCOMPARE(result.outcome, NoTransmitter);
    QCOMPARE(c.front.actions.size(), 2);  // asked again after the first answer
    // The foreign transmitter's records must not have been copied into the editor's image.
    QVERIFY(c.data.Image == before);
    QCOMPARE(c.sim.transmitterId(0), QByteArray("1717"));
    QVERIFY(c.idle());
}

// Markers from an earlier read must not stand in for a firmware record this capture lost.
void DeviceCoreTest::captureJudgesOnlyItsOwnRecords()
{
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // Every address is marked received beforehand, as after an earlier read.
    c.data.Received.fill(MemoryMap::ReceivedMarker);
    // The capture's first record arrives with a wrong checksum, so that round is lost and the
    // capture has to ask again.
    c.sim.injectFaultAt("x", QmvSimulator::Fault::WrongChecksum);

    const OperationResult result = c.operations.ChangeIdCode(c.data, QStringLiteral("1234"));

    QCOMPARE(result.outcome, Done);
    // The spoilt round, the good one and the change's wait make three waits.
    QCOMPARE(c.front.actions.size(), 3);  // the spoilt round, the good one, the change
    QCOMPARE(c.front.chosen, QStringList{"0042"});
    QCOMPARE(c.sim.transmitterId(0), QByteArray("1234"));
    QVERIFY(c.idle());
}

// The QMV's job list is full before the last block: nothing may be written, and no "written".
void DeviceCoreTest::writeStopsWhenABlockIsNotQueued()
{
    Core c;
    const QByteArray transmitter = TransmitterImage("0042", 25);
    c.sim.addTransmitter(transmitter);
    c.front.script = [&](int wait, int tick) -> std::optional<WaitEnd> {
        if (wait == 0 && tick == 0)
            c.sim.setJobCapacity(2);
        return std::nullopt;
    };
    c.data.Image[MemoryMap::RadioTestInterval] = 99;
    WriteRequest request;
    request.radioIdText = QStringLiteral("0042");
    request.firmwareType = 25;

    const OperationResult result = c.operations.WriteToDevice(c.data, request);

    QCOMPARE(result.outcome, JobNotAccepted);
    // Shown to the operator as the QMV job error.
    QCOMPARE(MessageFor(DeviceOperation::Write, result.outcome).text.key, "MESSAGE-QMV_SET_JOB_ERROR");
    QCOMPARE(c.sim.transmitterMemory(0), transmitter);
    // The write stops before its own wait; only the capture waited.
    QCOMPARE(c.front.actions.size(), 1);  // the capture's wait only
    QVERIFY(c.idle());
}

void DeviceCoreTest::unansweredSourceIsNoRefusal_data()
{
    QTest::addColumn<int>("operation");
    // The fault is met at "i0042", the source the operation defines for its jobs.
    QTest::addColumn<int>("fault");  // met by the operation's DefineSource_X
    QTest::addColumn<DeviceOutcome>("outcome");
    QTest::addColumn<bool>("changed");  // whether the QMV went ahead with the jobs
    using Fault = QmvSimulator::Fault;
    for (const auto &[operation, name] : {std::pair{DeviceOperation::Write, "write"}, {DeviceOperation::ChangeId, "change ID"}}) {
        const QByteArray row(name);
        // An explicit refusal of the source leaves the transmitter untouched, while a missing or
        // spoilt reply lets the simulator carry out the jobs, so the outcome is WriteUnconfirmed
        // rather than a refusal.
        QTest::newRow(row + ", refused") << int(operation) << int(Fault::RefuseSource) << JobNotAccepted << false;
        QTest::newRow(row + ", no reply") << int(operation) << int(Fault::NoReply) << WriteUnconfirmed << true;
        QTest::newRow(row + ", garbage") << int(operation) << int(Fault::GarbageBeforeStx) << WriteUnconfirmed << true;
    }
}

// The acknowledgement of the request that sets the jobs going is lost: the QMV may well have
// carried them out, so that is no refusal. The job list is reset all the same.
void DeviceCoreTest::unansweredSourceIsNoRefusal()
{
    QFETCH(int, operation);
    QFETCH(int, fault);
    QFETCH(DeviceOutcome, outcome);
    QFETCH(bool, changed);
    Core c;
    const QByteArray transmitter = TransmitterImage("0042", 25);
    c.sim.addTransmitter(transmitter);
    c.sim.injectFaultAt("i0042", QmvSimulator::Fault(fault));
    WriteRequest request;
    request.radioIdText = QStringLiteral("0042");
    request.firmwareType = 25;
    // The conversion sets RadioTestInterval to 99, so a write that went through leaves a memory
    // different from the original.
    request.convert = [](ImageBytes &image) {
        image[MemoryMap::RadioTestInterval] = 99;
        return -1;
    };

    const OperationResult result = c.run(DeviceOperation(operation), request);

    QCOMPARE(result.outcome, outcome);
    QCOMPARE(ClassOf(result.outcome), OutcomeClass::DeviceFailure);
    QCOMPARE(MessageFor(DeviceOperation(operation), result.outcome).presentation, Presentation::Error);
    QCOMPARE(c.sim.transmitterMemory(0) != transmitter, changed);
    QVERIFY(!result.jobsAccepted);
    QCOMPARE(c.front.actions.size(), 1);  // no wait for a transmitter the QMV may not be serving
    // The job list is reset with "n" even when the source's reply was lost.
    QCOMPARE(c.sim.payloads().last(), QByteArray("n"));
    QVERIFY(c.idle());
}

void DeviceCoreTest::missingQmvIsToldAndTheLastCodeKept()
{
    Core c;
    c.sim.addTransmitter(TransmitterImage("ABCD", 25));
    // A first capture stores ABCD as the last radio code.
    QCOMPARE(c.operations.CaptureRadioCode(c.data).radioCode, QStringLiteral("ABCD"));
    // From here on the link can open no transport, so the QMV is missing.
    c.link.factory = [] { return std::unique_ptr<QmvTransport>(); };
    const OperationResult result = c.operations.ReadFromDevice(c.data);
    // The capture tells the operator at once; the read then goes on with the earlier code and
    // finds the QMV missing again, which it does not repeat.
    QCOMPARE(c.front.told, QList<DeviceOutcome>{QmvNotFound});
    QCOMPARE(c.front.chosen, QStringList{"ABCD"});
    // The read ends as Stopped and its result keeps the capture's QmvNotFound.
    QCOMPARE(result.outcome, Stopped);
    QCOMPARE(result.capture, QmvNotFound);
    QCOMPARE(c.operations.LastRadioCode(), QStringLiteral("ABCD"));
    QVERIFY(c.idle());
}

void DeviceCoreTest::captureFailureIsTold_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("fault");  // met by the capture
    QTest::addColumn<DeviceOutcome>("told");
    for (const auto &[operation, name] : {std::pair{DeviceOperation::Read, "read"}, {DeviceOperation::Write, "write"},
                                          {DeviceOperation::ChangeId, "change ID"}}) {
        const QByteArray row(name);
        QTest::newRow(row + ", status 04") << int(operation) << int(QmvSimulator::Fault::JobsFail) << JobFailed;
    }
}

// The QMV ends the capture with a failure of its own: the operator is told what happened, not
// left with the words of an abort or with nothing at all.
void DeviceCoreTest::captureFailureIsTold()
{
    QFETCH(int, operation);
    QFETCH(int, fault);
    QFETCH(DeviceOutcome, told);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // The QMV fails the jobs of the capture itself.
    c.sim.injectFault(QmvSimulator::Fault(fault));
    WriteRequest request;
    request.radioIdText = QStringLiteral("0042");
    request.firmwareType = 25;

    const OperationResult result = c.run(DeviceOperation(operation), request);

    // The operation ends with no transmitter, while capture holds the QMV's own failure.
    QCOMPARE(result.outcome, NoTransmitter);
    QCOMPARE(result.capture, told);
    QCOMPARE(c.front.told, QList<DeviceOutcome>{told});
    const OutcomeMessage message = MessageFor(DeviceOperation::Capture, told);
    QCOMPARE(message.presentation, Presentation::Error);
    QVERIFY(message.text.key);
    // The message must not be the abort wording.
    QVERIFY(QByteArray(message.text.key) != "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION");
    // A failed capture stores no radio code.
    QCOMPARE(c.operations.LastRadioCode(), QString());
    QCOMPARE(c.sim.transmitterId(0), QByteArray("0042"));
    QVERIFY(c.idle());
}

void DeviceCoreTest::waitsWithoutEndAreBounded_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("qmv");  // how the QMV misbehaves
    QTest::addColumn<DeviceOutcome>("outcome");
    QTest::addColumn<QList<DeviceOutcome>>("told");
    const QList<DeviceOutcome> noAnswer{QmvNoAnswer};
    // The first record of each capture round is spoilt, so the capture never gets a usable record.
    QTest::newRow("capture, done but never a record") << int(DeviceOperation::Read) << "spoils every first record"
                                                      << NoTransmitter << noAnswer;
    QTest::newRow("capture, source lost") << int(DeviceOperation::Read) << "drops the capture's source"
                                          << NoTransmitter << noAnswer;
    // The read's own wait sees a reply without a status, and the read ends with QmvNoAnswer
    // without telling the operator.
    QTest::newRow("read, no status") << int(DeviceOperation::Read) << "no status in the second wait" << QmvNoAnswer
                                     << QList<DeviceOutcome>();
    for (const auto &[operation, name] : {std::pair{DeviceOperation::Write, "write"}, {DeviceOperation::ChangeId, "change ID"}}) {
        const QByteArray row(name);
        // No press comes during the change's or write's own wait; it ends as TimedOut.
        QTest::newRow(row + ", still waiting") << int(operation) << "no press in the second wait" << TimedOut
                                               << QList<DeviceOutcome>();
        // For a write or ID change a reply without status ends as WriteUnconfirmed, since the jobs
        // may have run.
        QTest::newRow(row + ", no status") << int(operation) << "no status in the second wait" << WriteUnconfirmed
                                           << QList<DeviceOutcome>();
    }
}

// However the QMV keeps a wait going, the operation ends on a bound of its own, with a message
// that says what happened.
void DeviceCoreTest::waitsWithoutEndAreBounded()
{
    QFETCH(int, operation);
    QFETCH(QString, qmv);
    QFETCH(DeviceOutcome, outcome);
    QFETCH(QList<DeviceOutcome>, told);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // The command that defines the capture's source, iFFFF, is dropped.
    if (qmv == u"drops the capture's source")
        c.sim.injectFaultAt("iFFFF", QmvSimulator::Fault::DropCommand);
    c.front.script = [&](int wait, int tick) -> std::optional<WaitEnd> {
        // A record fault is injected at the first poll of each wait, so every capture round loses
        // its first record.
        if (qmv == u"spoils every first record" && tick == 0)
            c.sim.injectFaultAt("x", QmvSimulator::Fault::WrongChecksum);
        else if (qmv == u"no press in the second wait" && wait == 0 && tick == 0)
            c.sim.setAutoPressDelay(QmvSimulator::Never);
        else if (qmv == u"no status in the second wait" && wait == 1)
            c.sim.replaceNextReply(QmvFrameOf("00"));
        return std::nullopt;
    };
    WriteRequest request;
    request.radioIdText = QStringLiteral("0042");
    request.firmwareType = 25;

    const OperationResult result = c.run(DeviceOperation(operation), request);

    // The core must end these waits itself, before the double's own bound of waits or polls is
    // reached.
    QVERIFY(!c.front.endless);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(c.front.told, told);
    // The capture's told outcome is checked against the capture's message; otherwise the
    // operation's outcome against the operation's own.
    const DeviceOutcome shown = told.isEmpty() ? outcome : told.first();
    QCOMPARE(MessageFor(told.isEmpty() ? DeviceOperation(operation) : DeviceOperation::Capture, shown).presentation,
             Presentation::Error);
    QVERIFY(c.idle());
}

void DeviceCoreTest::faultAtAnyStepIsReported_data()
{
    using Fault = QmvSimulator::Fault;
    QTest::addColumn<int>("operation");
    // A plain command gets the fault at once; a step with '+' gets it at the first poll of the
    // second wait, so it strikes the operation's own polling instead of the capture's.
    QTest::addColumn<QByteArray>("step");  // the command the fault meets; "+M", "+x": the operation's own
    QTest::addColumn<int>("fault");
    const QList<std::pair<const char *, Fault>> faults = {
        {"no reply", Fault::NoReply},         {"wrong checksum", Fault::WrongChecksum},
        {"garbage", Fault::GarbageBeforeStx}, {"stray bytes first", Fault::StrayBytesFirst},
        {"split", Fault::SplitReply},         {"trickle", Fault::Trickle},
        {"trickle above 200 ms", Fault::TrickleSlow}, {"over-long", Fault::OverLong},
        {"bare byte", Fault::BareByte},       {"late", Fault::LateReply},
        {"status 04", Fault::JobsFail},       {"status 05", Fault::GiveUp},
        {"vanished", Fault::Vanish},
    };
    // Every operation crosses each of its steps with all 13 faults: 11 read steps give 143 rows
    // and 3 steps each for write and change ID give 39 rows, 221 in all.
    const QList<std::tuple<DeviceOperation, const char *, QList<QByteArray>>> steps = {
        {DeviceOperation::Read, "read", {"v", "h", "m0808", "iFFFF", "M", "x", "s0", "m0709", "i0042", "+M", "+x"}},
        {DeviceOperation::Write, "write", {"n0432", "i0042", "+N"}},
        {DeviceOperation::ChangeId, "change ID", {"n0230", "i0042", "+N"}},
    };
    for (const auto &[operation, operationName, commands] : steps) {
        for (const QByteArray &step : commands) {
            for (const auto &[name, fault] : faults) {
                const QByteArray row = QByteArray(operationName) + ' ' + step + ", " + name;
                QTest::newRow(row.constData()) << int(operation) << step << int(fault);
            }
        }
    }
}

// A fault of the QMV wherever it strikes ends the operation with its outcome (done, or a message
// that names what happened), never a wait without end; the link is closed, a read that did not
// complete leaves the configuration as it was, and the next operation works.
void DeviceCoreTest::faultAtAnyStepIsReported()
{
    QFETCH(int, operation);
    QFETCH(QByteArray, step);
    QFETCH(int, fault);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // Steps marked '+' are injected from the script at the first poll of wait 1; all others are
    // set on the simulator before the run.
    const auto inject = [&] {
        if (step.startsWith('+')) {
            c.front.script = [&](int wait, int tick) -> std::optional<WaitEnd> {
                if (wait == 1 && tick == 0)
                    c.sim.injectFaultAt(step.mid(1), QmvSimulator::Fault(fault));
                return std::nullopt;
            };
        } else {
            c.sim.injectFaultAt(step, QmvSimulator::Fault(fault));
        }
    };
    // Counts the ID changes run, so the second run asks for another code.
    int runs = 0;
    const auto run = [&] {
        WriteRequest request;
        request.radioIdText = QStringLiteral("0042");
        request.firmwareType = 25;
        switch (DeviceOperation(operation)) {
        case DeviceOperation::Read:
            return c.operations.ReadFromDevice(c.data);
        case DeviceOperation::Write:
            return c.operations.WriteToDevice(c.data, request);
        default:
            // Another code the second time: the first may have been given after all.
            return c.operations.ChangeIdCode(c.data, runs++ == 0 ? QStringLiteral("1234") : QStringLiteral("4321"));
        }
    };
    inject();
    // Taken after injecting, so it holds the configuration as the run found it.
    const ProgData before = c.data;

    const OperationResult result = run();

    const OutcomeMessage message = MessageFor(DeviceOperation(operation), result.outcome);
    // A stop after the capture has already told the operator counts as reported, though Stopped
    // itself is silent.
    const bool told = result.outcome == Stopped && !c.front.told.isEmpty();
    // The outcome is either done, a message that is shown, or a failure the operator was already
    // told about; the row's outcome number is printed on failure.
    QVERIFY2(result.done() || message.presentation != Presentation::Silent || told,
             qPrintable(QString::number(int(result.outcome))));
    QVERIFY(!c.front.endless);
    QVERIFY(c.idle());
    // A read that did not complete must put back both the image and the received markers.
    if (operation == int(DeviceOperation::Read) && !result.done()) {
        QVERIFY(c.data.Image == before.Image);
        QVERIFY(c.data.Received == before.Received);
    }

    // Once the QMV has stopped talking (a trickle may go on for a while), it works again.
    QTRY_VERIFY_WITH_TIMEOUT(!c.sim.isSending(), 15000);
    c.sim.clearFaults();
    // Plugs the QMV in again after a Vanish fault, and the script is removed so the second run
    // meets no fault.
    c.sim.plugIn();
    c.front.script = nullptr;
    QCOMPARE(run().outcome, Done);
    QVERIFY(c.idle());
}

void DeviceCoreTest::everyOperationSharesTheQmvMessages()
{
    for (const auto operation : {DeviceOperation::Capture, DeviceOperation::Read, DeviceOperation::Write,
                                 DeviceOperation::ChangeId}) {
        // QMV not found, busy and stopped share the same message or presentation for every
        // operation, the capture included.
        QCOMPARE(MessageFor(operation, QmvNotFound).text.key, "MESSAGE-QMV_NOT_FOUND");
        QCOMPARE(MessageFor(operation, QmvBusy).presentation, Presentation::Error);
        QCOMPARE(MessageFor(operation, Stopped).presentation, Presentation::Silent);
    }
    QCOMPARE(MessageFor(DeviceOperation::Read, UserAborted).text.key, "MESSAGE-USER_ABORTED_READ_OPERATION");
    // An aborted read names the abort, while an aborted ID change shows nothing.
    QCOMPARE(MessageFor(DeviceOperation::ChangeId, UserAborted).presentation, Presentation::Silent);
    QCOMPARE(MessageFor(DeviceOperation::Read, ReadIncomplete).text.key, "MESSAGE-ERROR_READ_DEVICE");
}

void DeviceCoreTest::versionIsAskedOnceMore_data()
{
    using Fault = QmvSimulator::Fault;
    // A negative entry stands for the port being busy at open, not for a fault.
    QTest::addColumn<QList<int>>("faults");  // met by the version queries, in turn
    QTest::addColumn<DeviceOutcome>("outcome");
    QTest::addColumn<int>("asked");
    QTest::newRow("answered") << QList<int>{} << Done << 1;
    // One spoilt version reply is followed by exactly one more query, which answers.
    QTest::newRow("no reply once") << QList<int>{int(Fault::NoReply)} << Done << 2;
    QTest::newRow("wrong checksum once") << QList<int>{int(Fault::WrongChecksum)} << Done << 2;
    QTest::newRow("bare byte once") << QList<int>{int(Fault::BareByte)} << Done << 2;
    // Two spoilt replies in turn give up with QmvNoAnswer after the second query.
    QTest::newRow("spoilt twice") << QList<int>{int(Fault::NoReply), int(Fault::GarbageBeforeStx)} << QmvNoAnswer << 2;
    // A vanished QMV is not asked again.
    QTest::newRow("vanished") << QList<int>{int(Fault::Vanish)} << QmvNotFound << 1;
    // A busy port is never asked at all.
    QTest::newRow("busy") << QList<int>{-1} << QmvBusy << 0;
}

// The one query the About box and vantiro-cli qmv make: opened, asked, closed.
void DeviceCoreTest::versionIsAskedOnceMore()
{
    QFETCH(QList<int>, faults);
    QFETCH(DeviceOutcome, outcome);
    QFETCH(int, asked);
    Core c;
    for (const int fault : faults) {
        if (fault < 0)
            c.sim.setOpenFailure(QmvOpenFailure::Busy, QStringLiteral("busy"));
        else
            c.sim.injectFaultAt("v", QmvSimulator::Fault(fault));
    }

    const QmvVersionAnswer answer = AskQmvVersion(c.link);

    QCOMPARE(answer.result.outcome, outcome);
    QCOMPARE(answer.text, outcome == Done ? QStringLiteral("17-1.04.023") : QString());
    if (outcome == QmvBusy)
        QCOMPARE(answer.result.values, QStringList{QString::fromLatin1(QmvSimulator::PortName)});
    QCOMPARE(c.sim.payloads().count("v"), asked);
    QVERIFY(c.idle());
}

void DeviceCoreTest::recordWithoutAHexRadioIdIsNotUsed_data()
{
    QTest::addColumn<QByteArray>("radioId");  // the four characters the record begins with
    QTest::addColumn<bool>("used");
    QTest::newRow("letter beyond F") << QByteArray("2B4G") << false;
    QTest::newRow("blank") << QByteArray(" 2B4") << false;
    QTest::newRow("sign") << QByteArray("-2B4") << false;
    QTest::newRow("control character") << QByteArray("2B\x1B" "4") << false;
    QTest::newRow("lower case") << QByteArray("0042").toLower() << true;
}

// A record names the transmitter it comes from with four hexadecimal digits; one that does not
// is spoilt, and none of it is used. Here the capture's first record is such a one.
void DeviceCoreTest::recordWithoutAHexRadioIdIsNotUsed()
{
    QFETCH(QByteArray, radioId);
    QFETCH(bool, used);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // The capture's first "x" reply becomes a record that starts with the row's four characters
    // followed by data for address 0x08.
    c.sim.replaceReplyAt("x", QmvFrameOf(radioId + "0808EEEEEEEEEEEEEEEE"));

    const OperationResult result = c.operations.CaptureRadioCode(c.data);

    QCOMPARE(result.outcome, Done);
    // The capture still ends with 0042, whether or not the replaced record was used.
    QCOMPARE(c.operations.LastRadioCode(), QStringLiteral("0042"));
    // Only a record with four hex digits, lower case included, puts 0xEE at 0x08 and marks it
    // received; the others leave both at 0.
    QCOMPARE(c.data.Image[0x08], used ? 0xEE : 0);
    QCOMPARE(c.data.Received[0x08], used ? MemoryMap::ReceivedMarker : 0);
    QVERIFY(c.idle());
}

void DeviceCoreTest::versionOfUnprintableCharactersIsASpoiltReply_data()
{
    QTest::addColumn<QByteArray>("reply");  // eleven characters in a well-formed frame
    QTest::addColumn<bool>("always");       // every version reply, or the first one only
    QTest::addColumn<DeviceOutcome>("outcome");
    // A well-formed frame whose QmvVersionLength characters are all 0x01.
    const QByteArray controls(QmvVersionLength, '\x01');
    QTest::newRow("control characters once") << controls << false << Done;
    QTest::newRow("control characters always") << controls << true << QmvNoAnswer;
    QTest::newRow("a version with a bell and a high byte, always")
        << QByteArray("17-1\x07.04.0\x85" "3") << true << QmvNoAnswer;
}

// A frame of eleven characters that are no version text says nothing about the QMV's firmware:
// it is asked once more like a spoilt reply, never taken for a firmware too old, never shown.
void DeviceCoreTest::versionOfUnprintableCharactersIsASpoiltReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, always);
    QFETCH(DeviceOutcome, outcome);
    Core c;
    c.sim.addTransmitter(TransmitterImage("0042", 25));
    // always replaces every version reply; otherwise only the first "v" reply is replaced.
    const auto spoil = [&] {
        if (always)
            c.sim.setVersion(reply);
        else
            c.sim.replaceReplyAt("v", QmvFrameOf(reply));
    };

    spoil();
    const QmvVersionAnswer about = AskQmvVersion(c.link);
    QCOMPARE(about.result.outcome, outcome);
    QCOMPARE(about.text, outcome == Done ? QStringLiteral("17-1.04.023") : QString());
    // Asked twice in every row: once more after a spoilt reply, and never a third time.
    QCOMPARE(c.sim.payloads().count("v"), 2);

    spoil();
    c.sim.clearPayloads();
    // The capture asks for the version too, and meets the spoilt reply in the same way.
    QCOMPARE(c.operations.CaptureRadioCode(c.data).outcome, outcome);
    QCOMPARE(c.sim.payloads().count("v"), 2);
    QVERIFY(c.idle());
}

// The wait the command line and the series dialog poll with: an end given before it runs ends it
// at once, an end given while a poll is under way stands against the poll's, and an idle poller
// stops its timer rather than poll for nothing.
void DeviceCoreTest::polledWaitTakesTheFirstEnd()
{
    Core c;
    JobPoller &poller = c.operations.Poller();
    {
        PolledWait early(poller);
        // The first end given wins; the later JobsDone is ignored, and Run returns at once.
        early.End(WaitEnd::UserAborted);
        early.End(WaitEnd::JobsDone);
        QCOMPARE(early.Run(), WaitEnd::UserAborted);
    }
    {
        c.sim.addTransmitter(TransmitterImage("0042", 25));
        // Opened and driven by hand, without an operation, so the wait is tried on its own.
        QCOMPARE(OpenQmv(c.link), QMV_OK);
        GetParameter_X(c.link, QByteArray());
        GetParameter_X(c.link, "0808");
        // The source FFFF is defined, and with presses coming at once the jobs complete.
        QCOMPARE(DefineSource_X(c.link, "FFFF"), QMV_OK);
        // Polling starts at the job state, and the wait ends with JobsDone.
        const ActivePolling polling(poller, JobPoller::State::PollGetJobsStart);
        PolledWait pressed(poller);
        QCOMPARE(pressed.Run(), WaitEnd::JobsDone);
        CloseQmv(c.link);
    }
    {
        c.sim.clearPayloads();
        PolledWait idle(poller);
        // Nothing is polling, so only the timer ends the wait, after three poll intervals.
        QTimer::singleShot(3 * JobPoller::Interval, &idle, [&idle] { idle.End(WaitEnd::UserAborted); });
        QCOMPARE(idle.Run(), WaitEnd::UserAborted);
        // No payload at all shows that the idle poller did not poll during the wait.
        QCOMPARE(c.sim.payloads(), Payloads());
    }
}

QTEST_GUILESS_MAIN(DeviceCoreTest)
#include "tst_devicecore.moc"
