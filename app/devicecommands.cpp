#include "app/devicecommands.h"

#include "ui/editorhost.h"
#include "ui/programmerstate.h"
#include "lang/textformat.h"
#include "model/editorfields.h"
#include "ui/langmessagedlg.h"
#include "ui/outcomemessage.h"

#include <QScopeGuard>

namespace {
const QString Communication = QStringLiteral("COMMUNICATION");
} // namespace

DeviceCommands::DeviceCommands(EditorHost &host, ProgrammerState &state, TransmitterWait &wait)
    : m_host(host), m_state(state),
      m_operations(state.Link, state.FirmwareTypeList, wait, *this)
{
}

void DeviceCommands::Show(DeviceOperation operation, const OperationResult &result)
{
    ShowOutcome(m_host, m_state.LangIni, operation, result);
}

// As the editor shows a configuration, not as typed: a text that was shown needs no check.
void DeviceCommands::RestoreRadioIdText(const QString &text)
{
    m_state.Loading = true;
    const auto shown = qScopeGuard([this] { m_state.Loading = false; });
    m_host.SetRadioIdCodeText(text);
}

void DeviceCommands::GetRadioCode()
{
    const DeviceOperations::Claim claim(m_operations);
    if (claim)
        m_operations.CaptureRadioCode(m_state.CurrentData);
}

void DeviceCommands::ReadFromDevice()
{
    const DeviceOperations::Claim claim(m_operations);
    if (!claim)
        return;
    m_host.SetStatusText(QString());
    const QString radioIdBefore = m_host.RadioIdCodeText();
    const OperationResult result = m_operations.ReadFromDevice(m_state.CurrentData);
    if (!result.done()) {
        // The core put the configuration back; of the transmitter the editor showed only its
        // radio ID.
        RestoreRadioIdText(radioIdBefore);
        Show(DeviceOperation::Read, result);
        return;
    }
    ProgData &data = m_state.CurrentData;
    m_host.ResetWriteOptions();
    const int converted = m_host.MemoryToForm(data.Image);
    // The editor shows the transmitter's configuration whether or not every byte converted.
    data.Origin = ProgData::OriginDevice;
    m_host.UpdateFormCaption();
    if (converted == EditorMapping::Converted)
        Show(DeviceOperation::Read, result);
    else
        m_host.ReportConversionResult(converted, data.Image, QStringLiteral("DEVICE"));
}

void DeviceCommands::WriteToDevice()
{
    const DeviceOperations::Claim claim(m_operations);
    if (!claim)
        return;
    m_host.SetStatusText(QString());
    WriteRequest request;
    request.radioIdText = m_host.RadioIdCodeText();
    request.firmwareTypeText = m_host.FirmwareTypeText();
    request.firmwareType = CodedList::CodeOfText(m_state.FirmwareTypeList, request.firmwareTypeText);
    request.convert = [this](ImageBytes &image) { return m_host.FormToMemory(image); };
    request.unlocked = m_host.CheckedWriteOptions();
    // The jobs are built on a copy of the configuration, over the transmitter's identification
    // that the capture stores: that identification belongs to the transmitter, and a later Save
    // must write the configuration the user opened, not the last transmitter's bytes.
    ProgData written = m_state.CurrentData;
    Show(DeviceOperation::Write, m_operations.WriteToDevice(written, request));
}

DeviceOperator::IdChange DeviceCommands::ConfirmIdChange(const QString &present, const QString &wanted)
{
    const QString question = FormatText(
        m_state.LangIni.GetText(Communication, QStringLiteral("MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY")),
        {present, wanted});
    // Abort, or the box closed from its title bar, stops the write: only Yes or No goes on.
    switch (m_host.LangMessageDlg(question, DialogType::Information,
                                  DialogButton::Yes | DialogButton::No | DialogButton::Abort)) {
    case ModalResult::Yes:
        return IdChange::Change;
    case ModalResult::No:
        return IdChange::Keep;
    default:
        return IdChange::Stop;
    }
}

bool DeviceCommands::ConfirmNewId(const QString &present, const QString &wanted)
{
    const QString question = FormatText(
        m_state.LangIni.GetText(Communication, QStringLiteral("MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY")),
        {present, wanted});
    // Only an explicit Yes changes the code; closing the box from its title bar does not.
    if (m_host.LangMessageDlg(question, DialogType::Information, DialogButton::Yes | DialogButton::No)
        != ModalResult::Yes)
        return false;
    // The change begins: what the status bar said before is no longer news.
    m_host.SetStatusText(QString());
    return true;
}

bool DeviceCommands::ConfirmFirmwareMismatch(const QString &configuration, const QString &transmitter)
{
    const QString question = FormatText(
        m_state.LangIni.GetText(Communication, QStringLiteral("MESSAGE-CONFIGURATION_FOR_NN_DOES_NOT_MATCH_ACTIVATED_MM")),
        {configuration, transmitter});
    // Only an explicit Yes writes into a transmitter of another type.
    return m_host.LangMessageDlg(question, DialogType::Error, DialogButton::Yes | DialogButton::No)
           == ModalResult::Yes;
}

void DeviceCommands::TransmitterChosen(DeviceOperation operation, const QString &radioCode)
{
    // A read shows the transmitter's code at once; its change handler runs as for typing.
    if (operation == DeviceOperation::Read)
        m_host.SetRadioIdCodeText(radioCode);
}

void DeviceCommands::CaptureFailed(const OperationResult &result)
{
    Show(DeviceOperation::Capture, result);
}
