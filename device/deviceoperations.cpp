#include "device/deviceoperations.h"

#include "device/devicehost.h"
#include "ui/frmreceiveradio.h"
#include "lang/listini.h"
#include "lang/textformat.h"
#include "link/qmvcommands.h"
#include "ui/langmessagedlg.h"

#include <array>
#include <functional>

namespace {
const QString Common = QStringLiteral("COMMON");
const QString Device = QStringLiteral("DEVICE");
const QString Communication = QStringLiteral("COMMUNICATION");
const QString ChangeCode = QStringLiteral("CHANGE_CODE");

const QByteArray RequiredQmvVersion = "17-1";
const QByteArray AnyTransmitter = "FFFF";

// The identification block, 0x08-0x2F, which holds the firmware type.
constexpr std::array<const char *, 5> IdentificationJobs = {"0808", "0810", "0818", "0820", "0828"};
constexpr std::array<const char *, 6> ReadJobs = {"0709", "0822", "062A", "0432", "0639", "0560"};

// A misbehaving QMV must not keep a data loop going for ever; a batch brings far fewer records.
constexpr int MaxRecordsPerBatch = MemoryMap::ImageSize;

struct WriteBlock
{
    int count;
    int address;
};
constexpr WriteBlock IdAndTxBlock{6, MemoryMap::RadioId};
constexpr WriteBlock TxBlock{4, MemoryMap::TxCounts};
constexpr WriteBlock AlarmBlock{6, MemoryMap::RadioTestInterval};
constexpr WriteBlock EquipmentBlock{1, MemoryMap::EquipmentType};
constexpr WriteBlock DeliveryDateBlock{3, MemoryMap::DeliveryDate};
constexpr WriteBlock ProductBitsBlock{1, MemoryMap::ProductBits};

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

private:
    QmvLink &m_link;
    std::function<void()> m_finish;
};

// Opens a job batch: the sync-word mode and an empty job list, which is emptied again on every
// way out. False when the QMV could not be opened.
bool OpenBatch(LinkSession &session, QmvLink &link, char syncWordMode, JobListFunction jobList)
{
    if (!session.Open())
        return false;
    SetRadioSyncWordMode(link, syncWordMode);
    jobList(link, QByteArray());
    session.FinishWith([&link, jobList] { jobList(link, QByteArray()); });
    return true;
}

// Radio ID texts a write refuses: zero in one to four digits, and FFFF.
bool IsRefusedRadioIdText(const QString &text)
{
    static const QStringList zeros = {QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000"),
                                      QStringLiteral("0000")};
    return zeros.contains(text) || text.toUpper() == AnyTransmitter;
}

bool IsValidNewIdCode(const QString &code)
{
    return code.size() == 4 && code != QStringLiteral("0000") && code.toUpper() != AnyTransmitter;
}
} // namespace

DeviceOperations::DeviceOperations(DeviceHost &host, const DeviceContext &context, TfrmReceiveRadio &wait)
    : m_host(host), m_context(context), m_wait(wait),
      m_poller(context.tmrPollQmvInfo, context.PollState, context.Link, wait)
{
}

QString DeviceOperations::Text(const QString &section, const QString &key) const
{
    return m_context.LangIni.GetText(section, key);
}

void DeviceOperations::ShowError(const QString &text)
{
    m_host.LangMessageDlg(text, MsgDlg::mtError, MsgDlg::mbOK);
}

bool DeviceOperations::HasSupportedFirmware() const
{
    return MemoryMap::IsSupportedFirmware(m_context.CurrentData.Image[MemoryMap::FirmwareType]);
}

QByteArray DeviceOperations::ReceivedCodeBytes() const
{
    return ProgData::TextToBytes(m_context.ReceivedRadioCode);
}

void DeviceOperations::PollTick()
{
    m_poller.Tick();
}

int DeviceOperations::Wait(JobPoller::State state, const QString &actionText, bool centre)
{
    const ActivePolling polling(m_poller, state);
    m_wait.SetGroupCaption(Text(Device, QStringLiteral("LABEL-WAIT_FOR_TRANSMITTER_ACTIVATION")));
    m_wait.SetActionText(actionText);
    m_host.ProcessPendingEvents();
    if (centre)
        m_wait.CentreOver(m_host.HostWindow());
    return m_wait.ShowModal();
}

void DeviceOperations::FetchRecords(bool rememberSender)
{
    QmvLink &link = m_context.Link;
    QByteArray record;
    for (int fetched = 0; fetched < MaxRecordsPerBatch && GetData_X(link, record) == QMV_OK; ++fetched) {
        m_context.CurrentData.StoreDataReply(record, MemoryMap::ReceivedMarker);
        if (rememberSender)
            m_context.ReceivedRadioCode = ProgData::ReplyRadioId(record);
    }
}

void DeviceOperations::GetRadioCode()
{
    QmvLink &link = m_context.Link;
    LinkSession session(link);
    if (!session.Open()) {
        ShowError(Text(Common, QStringLiteral("MESSAGE-QMV_NOT_FOUND")));
        return;
    }
    if (CheckQmvVersion(link, RequiredQmvVersion) != QMV_OK) {
        CloseQmv(link);
        ShowError(Text(Common, QStringLiteral("MESSAGE-PLEASE_UPGRADE_QMV_FIRMWARE")));
        return;
    }
    session.FinishWith([&link] { StopRadio(link); });
    SetRadioSyncWordMode(link, m_context.SyncWordMode);

    const ProgData &data = m_context.CurrentData;
    for (;;) {
        GetParameter_X(link, QByteArray());
        for (const char *job : IdentificationJobs)
            GetParameter_X(link, job);
        DefineSource_X(link, AnyTransmitter);

        m_wait.SetAbortText(Text(Common, QStringLiteral("BUTTON-ABORT")));
        m_context.ReceivedRadioCode.clear();
        const int result = Wait(JobPoller::PollGetJobsStart,
                                Text(Device, QStringLiteral("LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE")), true);
        if (result == TfrmReceiveRadio::mrCancel || result == TfrmReceiveRadio::mrAbort)
            return;
        if (result == TfrmReceiveRadio::mrOk) {
            FetchRecords(true);
            // A transmitter of another firmware type is ignored: the user is asked again.
            if (data.Received[MemoryMap::FirmwareType] == MemoryMap::ReceivedMarker && HasSupportedFirmware())
                return;
        }
    }
}

void DeviceOperations::ReadFromDevice()
{
    const Claim claim(*this);
    if (!claim)
        return;
    ProgData &data = m_context.CurrentData;
    m_host.SetStatusText(QString());
    data.ClearReceived();
    m_wait.ShowTransmitterPicture(HasSupportedFirmware() ? TfrmReceiveRadio::PictureStandard : 0);
    m_wait.SetTitle(Text(Communication, QStringLiteral("TITLE-READ_FROM_DEVICE")));
    GetRadioCode();
    if (m_context.ReceivedRadioCode.isEmpty()) {
        m_host.SetStatusText(Text(Device, QStringLiteral("MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION")));
        return;
    }
    m_host.SetRadioIdCodeText(m_context.ReceivedRadioCode);

    QmvLink &link = m_context.Link;
    LinkSession session(link);
    if (!OpenBatch(session, link, m_context.SyncWordMode, &GetParameter_X))
        return;
    if (HasSupportedFirmware()) {
        for (const char *job : ReadJobs)
            GetParameter_X(link, job);
    }
    if (DefineSource_X(link, ReceivedCodeBytes()) != QMV_OK) {
        ShowError(Text(Device, QStringLiteral("MESSAGE-QMV_GET_JOB_ERROR")));
        return;
    }

    m_wait.SetTitle(Text(Communication, QStringLiteral("TITLE-READ_FROM_DEVICE")));
    switch (Wait(JobPoller::PollGetJobsStart,
                 Text(Device, QStringLiteral("LABEL-PRESS_DEVICE_BUTTON_TO_READ_CONFIGURATION")), true)) {
    case TfrmReceiveRadio::mrOk:
        break;
    case TfrmReceiveRadio::mrCancel:
        GetParameter_X(link, QByteArray());
        ShowError(Text(Device, QStringLiteral("MESSAGE-ERROR_READ_DEVICE")));
        return;
    case TfrmReceiveRadio::mrAbort:
        GetParameter_X(link, QByteArray());
        m_host.SetStatusText(Text(Device, QStringLiteral("MESSAGE-USER_ABORTED_READ_OPERATION")));
        return;
    default:
        GetParameter_X(link, QByteArray());
        ShowError(Text(Common, QStringLiteral("STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED")));
        return;
    }

    FetchRecords(false);
    m_host.ResetWriteOptions();
    const int result = m_host.MemoryToForm(data.Image);
    // The editor shows the transmitter's configuration whether or not every byte converted.
    data.Origin = ProgData::OriginDevice;
    m_host.UpdateFormCaption();
    if (result == -1)
        m_host.SetStatusText(Text(Device, QStringLiteral("MESSAGE-READ_FROM_DEVICE_COMPLETE")));
    else
        m_host.ReportConversionResult(result, data.Image, Device);
}

QByteArray DeviceOperations::SetJobText(const ImageBytes &image, int count, int address)
{
    QByteArray job = ProgData::ByteToHexChars(static_cast<std::uint8_t>(count))
                     + ProgData::ByteToHexChars(static_cast<std::uint8_t>(address));
    for (int i = 0; i < count; ++i)
        job += ProgData::ByteToHexChars(image.at(static_cast<std::size_t>(address + i)));
    return job;
}

void DeviceOperations::WriteToDevice()
{
    const Claim claim(*this);
    if (!claim)
        return;
    ProgData &data = m_context.CurrentData;
    data.ClearReceived();
    m_host.SetStatusText(QString());
    if (IsRefusedRadioIdText(m_host.RadioIdCodeText())) {
        ShowError(FormatText(Text(Common, QStringLiteral("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N")),
                             {QStringLiteral("0001"), QStringLiteral("FFFE")}));
        return;
    }
    m_wait.ShowTransmitterPicture(TfrmReceiveRadio::PictureStandard);
    m_wait.SetTitle(Text(Communication, QStringLiteral("TITLE-WRITE_TO_DEVICE")));
    GetRadioCode();
    const QString &received = m_context.ReceivedRadioCode;
    if (received.isEmpty()) {
        m_host.SetStatusText(Text(Device, QStringLiteral("MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION")));
        return;
    }

    bool changeId = false;
    const QString newCode = m_host.RadioIdCodeText();
    if (newCode.size() == 4 && newCode != received) {
        const QString question = FormatText(
            Text(Communication, QStringLiteral("MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY")),
            {received, newCode});
        const int answer = m_host.LangMessageDlg(question, MsgDlg::mtInformation,
                                                 MsgDlg::mbYes | MsgDlg::mbNo | MsgDlg::mbAbort);
        // Abort, or the box closed from its title bar, stops the write: only Yes or No goes on.
        if (answer != MsgDlg::mrYes && answer != MsgDlg::mrNo)
            return;
        changeId = answer == MsgDlg::mrYes;
    }

    const std::uint8_t transmitterType = data.Image[MemoryMap::FirmwareType];
    if (data.Received[MemoryMap::FirmwareType] == MemoryMap::ReceivedMarker) {
        const QString configurationType = m_host.FirmwareTypeText();
        if (ListIni::CodeOfText(m_context.FirmwareTypeList, configurationType) != transmitterType) {
            const QString question = FormatText(
                Text(Communication, QStringLiteral("MESSAGE-CONFIGURATION_FOR_NN_DOES_NOT_MATCH_ACTIVATED_MM")),
                {configurationType, ListIni::TextOfCode(m_context.FirmwareTypeList, transmitterType)});
            // Only an explicit Yes writes into a transmitter of another type.
            if (m_host.LangMessageDlg(question, MsgDlg::mtError, MsgDlg::mbYes | MsgDlg::mbNo) != MsgDlg::mrYes)
                return;
        }
    }

    const int converted = m_host.FormToMemory(data.Image);
    if (converted != -1) {
        ShowError(FormatText(Text(Device, QStringLiteral("MESSAGE_ERROR_CONVERTING_FORM")), {QString::number(converted)}));
        return;
    }

    QmvLink &link = m_context.Link;
    LinkSession session(link);
    if (!OpenBatch(session, link, m_context.SyncWordMode, &SetParameter_X))
        return;
    const auto queue = [&](const WriteBlock &block) {
        SetParameter_X(link, SetJobText(data.Image, block.count, block.address));
    };
    if (HasSupportedFirmware()) {
        queue(changeId ? IdAndTxBlock : TxBlock);
        queue(AlarmBlock);
        queue(EquipmentBlock);
    }
    if (m_host.DeliveryDateWriteChecked())
        queue(DeliveryDateBlock);
    if (m_host.ProductBitsWriteChecked())
        queue(ProductBitsBlock);
    if (DefineSource_X(link, ReceivedCodeBytes()) != QMV_OK)
        return;

    m_wait.SetTitle(Text(Communication, QStringLiteral("TITLE-WRITE_TO_DEVICE")));
    switch (Wait(JobPoller::PollSetJobs, Text(Device, QStringLiteral("LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION")),
                 false)) {
    case TfrmReceiveRadio::mrOk:
        m_host.SetStatusText(Text(Device, QStringLiteral("MESSAGE-WRITE_COMPLETE")));
        break;
    case TfrmReceiveRadio::mrCancel:
        ShowError(Text(Device, QStringLiteral("MESSAGE-ERROR_WRITE_DEVICE_RETRY")));
        break;
    case TfrmReceiveRadio::mrAbort:
        m_host.SetStatusText(Text(Device, QStringLiteral("MESSAGE-USER_ABORTED_WRITE_OPERATION")));
        break;
    default:
        ShowError(Text(Common, QStringLiteral("STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED")));
        break;
    }
}

int DeviceOperations::ChangeIdCode()
{
    m_host.SetStatusText(QString());
    if (m_context.ReceivedRadioCode.isEmpty()) {
        GetRadioCode();
        if (m_context.ReceivedRadioCode.isEmpty())
            return IdNotChanged;
    }
    const QString &newCode = m_context.NewIdCode;
    if (!IsValidNewIdCode(newCode))
        return IdNotChanged;

    QmvLink &link = m_context.Link;
    LinkSession session(link);
    if (!OpenBatch(session, link, m_context.SyncWordMode, &SetParameter_X))
        return IdNotChanged;
    SetParameter_X(link, ProgData::TextToBytes(QStringLiteral("02") + ProgData::ByteToHex(MemoryMap::RadioId)
                                               + newCode.toUpper()));
    if (DefineSource_X(link, ReceivedCodeBytes()) != QMV_OK)
        return IdNotChanged;

    m_wait.SetTitle(Text(ChangeCode, QStringLiteral("TITLE-CHANGE_ID_CODE")));
    switch (Wait(JobPoller::PollSetJobs, Text(ChangeCode, QStringLiteral("MESSAGE_PRESS_DEVICE_BUTTON_TO_CHANGE_CODE")),
                 false)) {
    case TfrmReceiveRadio::mrOk:
        return IdChanged;
    case TfrmReceiveRadio::mrCancel:
        return IdChangeFailed;
    case TfrmReceiveRadio::mrIgnore:
        return IdChangeTimedOut;
    default:
        return IdNotChanged;
    }
}
