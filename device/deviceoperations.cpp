#include "device/deviceoperations.h"

#include "device/qmvversion.h"
#include "link/qmvcommands.h"
#include "model/codedlist.h"
#include "model/radioid.h"

#include <QScopeGuard>

#include <functional>

namespace {
const QByteArray AnyTransmitter = "FFFF";

using Block = MemoryBlock;

// A misbehaving QMV must not keep a data loop going for ever; a batch brings far fewer records.
constexpr int MaxRecordsPerBatch = MemoryMap::ImageSize;
// Captures whose jobs the QMV reports done without bringing their records: after this many the
// capture ends rather than ask for the button again and again.
constexpr int MaxRoundsWithoutRecords = 3;

QByteArray JobText(const Block &block)
{
    return ProgData::ByteToHexChars(static_cast<std::uint8_t>(block.count))
           + ProgData::ByteToHexChars(static_cast<std::uint8_t>(block.address));
}

bool HasSupportedFirmware(const ProgData &data)
{
    return MemoryMap::IsSupportedFirmware(data.Image[MemoryMap::FirmwareType]);
}

// Runs a read into data, which keeps what it read only when the read completes (however else it
// ends, an error raised by a broken language text included): saved, a configuration would
// otherwise mix a transmitter's identification into the one the user opened.
OperationResult KeptWhenDone(ProgData &data, const std::function<OperationResult()> &read)
{
    const ProgData before = data;
    bool done = false;
    const auto restore = qScopeGuard([&] {
        if (!done)
            data = before;
    });
    const OperationResult result = read();
    done = result.done();
    return result;
}

using JobListFunction = int (*)(QmvLink &, const QByteArray &);

// The QMV link of one part of an operation: closed on every way out, after the closing command
// armed with FinishWith (the reset of the job list, or stopping the radio).
class LinkSession
{
public:
    explicit LinkSession(QmvLink &link) : m_link(link) {}
    ~LinkSession()
    {
        if (m_finish)
            m_finish();
        CloseQmv(m_link);
    }
    LinkSession(const LinkSession &) = delete;
    LinkSession &operator=(const LinkSession &) = delete;

    bool Open() { return OpenQmv(m_link) == QMV_OK; }
    void FinishWith(std::function<void()> finish) { m_finish = std::move(finish); }

    // Opens a job batch: the sync-word mode and an empty job list, which is emptied again on
    // every way out. False when the QMV could not be opened.
    bool OpenBatch(char syncWordMode, JobListFunction jobList)
    {
        if (!Open())
            return false;
        SetRadioSyncWordMode(m_link, syncWordMode);
        jobList(m_link, QByteArray());
        FinishWith([this, jobList] { jobList(m_link, QByteArray()); });
        return true;
    }

private:
    QmvLink &m_link;
    std::function<void()> m_finish;
};
} // namespace

DeviceOperations::DeviceOperations(QmvLink &link, const QStringList &firmwareTypes, TransmitterWait &wait,
                                   DeviceOperator &person, std::span<const Parameters::Parameter> table)
    : m_link(link), m_transfers(table), m_firmwareTypes(firmwareTypes), m_wait(wait), m_person(person), m_poller(link)
{
}

WaitEnd DeviceOperations::Wait(JobPoller::State state, const WaitPrompt &prompt)
{
    const ActivePolling polling(m_poller, state);
    return m_wait.WaitForTransmitter(prompt, m_poller);
}

void DeviceOperations::FetchRecords(ProgData &data, bool rememberSender)
{
    QByteArray record;
    for (int fetched = 0; fetched < MaxRecordsPerBatch && !IsQmvGone(m_link) && GetData_X(m_link, record) == QMV_OK;
         ++fetched) {
        // A record that does not name its transmitter with four hex digits is spoilt: none of it
        // goes into the image, the radio ID field or a site log.
        const QString sender = ProgData::ReplyRadioId(record).toUpper();
        if (!RadioId::ValueOf(sender))
            continue;
        data.StoreDataReply(record, MemoryMap::ReceivedMarker);
        if (rememberSender)
            m_lastRadioCode = sender;
    }
}

OperationResult OutcomeOfOpenProblem(const QmvPortProblem &problem)
{
    switch (problem.kind) {
    case QmvOpenFailure::AccessDenied:
        return {DeviceOutcome::QmvAccessDenied, {problem.port}};
    case QmvOpenFailure::Busy:
        return {DeviceOutcome::QmvBusy, {problem.port}};
    default:
        return {DeviceOutcome::QmvNotFound};
    }
}

// Read before the session closes the link, which forgets the problem.
OperationResult DeviceOperations::OpenFailure() const
{
    return OutcomeOfOpenProblem(LastOpenProblem(m_link));
}

// Opening the link again after the capture: when the capture itself could not open it, the
// operator has heard why already.
OperationResult DeviceOperations::ReopenFailure(const OperationResult &capture) const
{
    if (ClassOf(capture.outcome) == OutcomeClass::QmvUnopened)
        return {DeviceOutcome::Stopped, {}, capture.outcome};
    OperationResult failure = OpenFailure();
    failure.capture = capture.outcome;
    return failure;
}

// A job or DefineSource_X refused: by the QMV, or because it is gone.
OperationResult DeviceOperations::JobsRefused() const
{
    return {IsQmvGone(m_link) ? DeviceOutcome::QmvNotFound : DeviceOutcome::JobNotAccepted};
}

// An operation's DefineSource_X failed with status. Only "no job found" is a refusal: a request
// that went unanswered may have been carried out (a write then changes the transmitter when its
// button is pressed), which unanswered tells.
OperationResult DeviceOperations::SourceFailure(int status, DeviceOutcome unanswered) const
{
    if (status == QMV_NO_SET_GET_JOB_FOUND || IsQmvGone(m_link))
        return JobsRefused();
    return {unanswered};
}

OperationResult DeviceOperations::Ended(WaitEnd end, DeviceOutcome unanswered)
{
    switch (end) {
    case WaitEnd::NoAnswer:
        return {unanswered};
    case WaitEnd::JobsDone:
        return {DeviceOutcome::Done};
    case WaitEnd::JobsFailed:
        return {DeviceOutcome::JobFailed};
    case WaitEnd::GaveUp:
        return {DeviceOutcome::TimedOut};
    case WaitEnd::QmvGone:
        return {DeviceOutcome::QmvNotFound};
    case WaitEnd::UserAborted:
        break;
    }
    return {DeviceOutcome::UserAborted};
}

std::optional<OperationResult> DeviceOperations::Choose(ProgData &data, DeviceOperation operation,
                                                        std::optional<WaitPrompt::Picture> picture,
                                                        OperationResult &capture)
{
    capture = CaptureRadioCode(data, operation, picture);
    if (m_lastRadioCode.isEmpty())
        return OperationResult{DeviceOutcome::NoTransmitter, {}, capture.capture};
    m_person.TransmitterChosen(operation, m_lastRadioCode);
    if (m_person.ConfirmTransmitter(operation, m_lastRadioCode))
        return std::nullopt;
    OperationResult stopped{DeviceOutcome::Stopped};
    stopped.radioCode = m_lastRadioCode;
    return stopped;
}

OperationResult DeviceOperations::CaptureRadioCode(ProgData &data, DeviceOperation operation,
                                                   std::optional<WaitPrompt::Picture> picture)
{
    // A transmitter turned away (another firmware type) has left its records in the image; a
    // capture that ends without one puts the image back, or the editor would hold a configuration
    // of that type that it can neither save nor write.
    const ProgData before = data;
    const auto restoreUnlessChosen = qScopeGuard([&] {
        if (m_lastRadioCode.isEmpty())
            data = before;
    });
    LinkSession session(m_link);
    const auto fail = [this](OperationResult result) {
        result.capture = result.outcome;
        m_person.CaptureFailed(result);
        return result;
    };
    if (!session.Open())
        return fail(OpenFailure());
    if (const DeviceOutcome version = CheckVersionBeforeCapture(m_link); version != DeviceOutcome::Done) {
        CloseQmv(m_link);
        return fail({version});
    }
    session.FinishWith([this] { StopRadio(m_link); });
    SetRadioSyncWordMode(m_link, SyncWordMode);

    const WaitPrompt prompt{operation, true, picture, true};
    for (int roundsWithoutRecords = 0;;) {
        GetParameter_X(m_link, QByteArray());
        for (const Block &block : m_transfers.CaptureBlocks())
            GetParameter_X(m_link, JobText(block));
        DefineSource_X(m_link, AnyTransmitter);

        // Only this round's records may decide: a marker left from an earlier read would accept
        // a round whose firmware record was lost.
        m_lastRadioCode.clear();
        data.ClearReceived();
        switch (Wait(JobPoller::State::PollGetJobsStart, prompt)) {
        case WaitEnd::UserAborted:
            return {DeviceOutcome::NoTransmitter, {}, DeviceOutcome::UserAborted};
        case WaitEnd::JobsFailed:
            return fail({DeviceOutcome::JobFailed});
        case WaitEnd::QmvGone:
            return fail({DeviceOutcome::QmvNotFound});
        case WaitEnd::NoAnswer:
            return fail({DeviceOutcome::QmvNoAnswer});
        case WaitEnd::JobsDone:
            FetchRecords(data, true);
            if (data.Received[MemoryMap::FirmwareType] != MemoryMap::ReceivedMarker) {
                // The QMV said the jobs were done, yet their records did not come.
                if (++roundsWithoutRecords >= MaxRoundsWithoutRecords)
                    return fail({DeviceOutcome::QmvNoAnswer});
            } else if (HasSupportedFirmware(data)) {
                OperationResult found{DeviceOutcome::Done};
                found.radioCode = m_lastRadioCode;
                return found;
            }
            // A transmitter of another firmware type is ignored: the user is asked again.
            break;
        case WaitEnd::GaveUp:
            break;
        }
    }
}

OperationResult DeviceOperations::ReadFromDevice(ProgData &data)
{
    return KeptWhenDone(data, [&] {
        data.ClearReceived();
        OperationResult capture;
        if (const std::optional<OperationResult> ended = Choose(
                data, DeviceOperation::Read,
                HasSupportedFirmware(data) ? WaitPrompt::Picture::Standard : WaitPrompt::Picture::None, capture))
            return *ended;
        return ReadConfiguration(data, m_lastRadioCode, capture);
    });
}

OperationResult DeviceOperations::ReadBack(ProgData &data, const QString &radioCode)
{
    return KeptWhenDone(data, [&] {
        data.ClearReceived();
        return ReadConfiguration(data, radioCode, {});
    });
}

OperationResult DeviceOperations::ReadConfiguration(ProgData &data, const QString &radioCode,
                                                    const OperationResult &capture)
{
    LinkSession session(m_link);
    if (!session.OpenBatch(SyncWordMode, &GetParameter_X))
        return ReopenFailure(capture);
    if (HasSupportedFirmware(data)) {
        for (const Block &block : m_transfers.ReadBlocks())
            GetParameter_X(m_link, JobText(block));
    }
    if (const int source = DefineSource_X(m_link, ProgData::TextToBytes(radioCode)); source != QMV_OK)
        return SourceFailure(source, DeviceOutcome::QmvNoAnswer);

    const WaitEnd end = Wait(JobPoller::State::PollGetJobsStart, {DeviceOperation::Read, false, {}, true});
    if (end != WaitEnd::JobsDone) {
        GetParameter_X(m_link, QByteArray());
        return Ended(end, DeviceOutcome::QmvNoAnswer);
    }
    FetchRecords(data, false);
    // A read that stopped short would show the previous configuration's bytes as read values.
    if (!m_transfers.ReadComplete(data))
        return {DeviceOutcome::ReadIncomplete};
    OperationResult read{DeviceOutcome::Done};
    read.radioCode = radioCode;
    return read;
}

QByteArray DeviceOperations::SetJobText(const ImageBytes &image, int count, int address)
{
    QByteArray job = JobText({count, address});
    for (int i = 0; i < count; ++i)
        job += ProgData::ByteToHexChars(image.at(static_cast<std::size_t>(address + i)));
    return job;
}

QList<MemoryBlock> DeviceOperations::WrittenBlocks(const WriteRequest &request, bool changeId) const
{
    return m_transfers.WriteBlocks(changeId, request.unlocked);
}

OperationResult DeviceOperations::WriteToDevice(ProgData &data, const WriteRequest &request)
{
    data.ClearReceived();
    if (RadioId::IsRefusedForWrite(request.radioIdText))
        return {DeviceOutcome::RadioIdRefused, {RadioId::LowestText, RadioId::HighestText}};
    OperationResult capture;
    if (const std::optional<OperationResult> ended =
            Choose(data, DeviceOperation::Write, WaitPrompt::Picture::Standard, capture))
        return *ended;

    bool changeId = false;
    const QString present = m_lastRadioCode;
    const QString &wanted = request.radioIdText;
    if (wanted.size() == 4 && wanted != present) {
        switch (request.idPolicy) {
        case WriteRequest::IdPolicy::Ask:
            switch (m_person.ConfirmIdChange(present, wanted)) {
            case DeviceOperator::IdChange::Stop:
                return {DeviceOutcome::Stopped};
            case DeviceOperator::IdChange::Change:
                changeId = true;
                break;
            case DeviceOperator::IdChange::Keep:
                break;
            }
            break;
        case WriteRequest::IdPolicy::Change:
            changeId = true;
            break;
        case WriteRequest::IdPolicy::Keep:
            break;
        case WriteRequest::IdPolicy::Refuse:
            return {DeviceOutcome::IdDiffers, {present, wanted}};
        }
    }

    const std::uint8_t transmitterType = data.Image[MemoryMap::FirmwareType];
    if (data.Received[MemoryMap::FirmwareType] == MemoryMap::ReceivedMarker && request.firmwareType != transmitterType) {
        const QString transmitterTypeText = CodedList::TextOfCode(m_firmwareTypes, transmitterType);
        if (request.firmwarePolicy == WriteRequest::FirmwarePolicy::Refuse)
            return {DeviceOutcome::FirmwareMismatch, {request.firmwareTypeText, transmitterTypeText}};
        // Only an explicit yes writes into a transmitter of another type.
        if (!m_person.ConfirmFirmwareMismatch(request.firmwareTypeText, transmitterTypeText))
            return {DeviceOutcome::Stopped};
    }

    const int converted = request.convert ? request.convert(data.Image) : -1;
    if (converted != -1)
        return {DeviceOutcome::ConversionRefused, {QString::number(converted)}};

    LinkSession session(m_link);
    if (!session.OpenBatch(SyncWordMode, &SetParameter_X))
        return ReopenFailure(capture);
    // The configuration blocks fit every firmware type a capture accepts.
    // A block the QMV did not queue would be missing from a write that still ends "done".
    for (const Block &block : WrittenBlocks(request, changeId)) {
        if (SetParameter_X(m_link, SetJobText(data.Image, block.count, block.address)) != QMV_OK)
            return JobsRefused();
    }
    if (const int source = DefineSource_X(m_link, ProgData::TextToBytes(present)); source != QMV_OK)
        return SourceFailure(source, DeviceOutcome::WriteUnconfirmed);

    OperationResult written = Ended(Wait(JobPoller::State::PollSetJobs, {DeviceOperation::Write, false, {}, false}),
                                    DeviceOutcome::WriteUnconfirmed);
    written.radioCode = present;
    written.jobsAccepted = true;
    return written;
}

OperationResult DeviceOperations::ChangeIdCode(ProgData &data, const QString &newCode)
{
    if (RadioId::CheckNewCode(newCode) != RadioId::NewCodeCheck::Valid)
        return {DeviceOutcome::Stopped};
    // The transmitter pressed now is the one to change, never one of an earlier capture.
    m_lastRadioCode.clear();
    OperationResult capture;
    if (const std::optional<OperationResult> ended = Choose(data, DeviceOperation::ChangeId, {}, capture))
        return *ended;
    const QString present = m_lastRadioCode;
    const auto withTransmitter = [&present](OperationResult result) {
        result.radioCode = present;
        return result;
    };
    if (newCode.compare(present, Qt::CaseInsensitive) == 0)
        return withTransmitter({DeviceOutcome::AlreadyHasId, {present}});
    if (!m_person.ConfirmNewId(present, newCode))
        return withTransmitter({DeviceOutcome::Stopped});

    LinkSession session(m_link);
    if (!session.OpenBatch(SyncWordMode, &SetParameter_X))
        return withTransmitter(OpenFailure());
    if (SetParameter_X(m_link, ProgData::TextToBytes(QStringLiteral("02") + ProgData::ByteToHex(MemoryMap::RadioId)
                                                     + newCode.toUpper()))
        != QMV_OK)
        return withTransmitter(JobsRefused());
    if (const int source = DefineSource_X(m_link, ProgData::TextToBytes(present)); source != QMV_OK)
        return withTransmitter(SourceFailure(source, DeviceOutcome::WriteUnconfirmed));

    OperationResult result = Ended(Wait(JobPoller::State::PollSetJobs, {DeviceOperation::ChangeId, false, {}, false}),
                                   DeviceOutcome::WriteUnconfirmed);
    result.jobsAccepted = true;
    if (result.done())
        result.values = {present, newCode};
    return withTransmitter(result);
}
