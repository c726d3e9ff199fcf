// The Communication menu of the main window; the commands themselves are DeviceCommands'.
#include "app/frmedit.h"
#include "ui_frmedit.h"

#include "app/errorreport.h"
#include "link/debuglog.h"
#include "ui/centreover.h"
#include "ui/frmchangecode.h"
#include "ui/frmreceiveradio.h"
#include "ui/frmwriteseries.h"
#include "ui/modal.h"

// DeviceCommands exists only from this call on. Until then m_device is null, and the read, write
// and get-code handlers that test it do nothing.
DeviceOperations &TfrmEdit::AttachWaitDialog(TfrmReceiveRadio &wait)
{
    m_device = std::make_unique<DeviceCommands>(*this, m_state, wait);
    // Wraps a member handler in WindowCommand, so a click or shortcut that arrives while a device
    // operation runs is ignored rather than started on top of it.
    const auto command = [this](void (TfrmEdit::*handler)()) {
        return [this, handler] { WindowCommand([this, handler] { (this->*handler)(); }); };
    };
    connect(ui->mnuCommReadFromDevice, &QAction::triggered, this, command(&TfrmEdit::mnuCommReadFromDeviceClick));
    connect(ui->mnuCommWriteToDevice, &QAction::triggered, this, command(&TfrmEdit::mnuCommWriteToDeviceClick));
    connect(ui->mnuCommChangeIdCode, &QAction::triggered, this, command(&TfrmEdit::mnuCommChangeIdCodeClick));
    connect(ui->mnuCommWriteSeries, &QAction::triggered, this, command(&TfrmEdit::mnuCommWriteSeriesClick));
    connect(ui->btnGetRadioCode, &QPushButton::clicked, this, command(&TfrmEdit::btnGetRadioCodeClick));
    // The change-ID-code dialog is built on these operations, so this call has to come before
    // AttachChangeCodeDialog.
    return m_device->Operations();
}

void TfrmEdit::AttachChangeCodeDialog(TfrmChangeCode &changeCode)
{
    m_changeCodeDialog = &changeCode;
    // After this, each language switch has the dialog reload its own texts from the new file.
    connect(this, &TfrmEdit::languageFileChanged, &changeCode, &TfrmChangeCode::LoadLanguage);
}

// Not at start-up: the dialog is only seen when the command is given.
TfrmWriteSeries &TfrmEdit::WriteSeriesDialog()
{
    // The dialog is made once and kept. The report it asks for is made over the dialog itself, so
    // the report's windows open on top of it.
    if (!m_writeSeriesDialog) {
        m_writeSeriesDialog = std::make_unique<TfrmWriteSeries>(m_state, *this, this);
        connect(m_writeSeriesDialog.get(), &TfrmWriteSeries::reportRequested, this,
                [this](const QString &logPath) { m_paperCommands.SiteReport(logPath, *m_writeSeriesDialog); });
    }
    return *m_writeSeriesDialog;
}

QString TfrmEdit::RadioIdCodeText() const
{
    return ui->edtRadioIdCode->text();
}

void TfrmEdit::SetRadioIdCodeText(const QString &text)
{
    ui->edtRadioIdCode->setText(text);
}

QString TfrmEdit::FirmwareTypeText() const
{
    return ui->edtFirmwareType->text();
}

QStringList TfrmEdit::CheckedWriteOptions() const
{
    QStringList checked;
    // Only the boxes named in the unlock list are looked at. A name without a matching child is
    // skipped, and the result keeps the list's order.
    for (const char *name : Parameters::UnlockBoxes()) {
        const auto *box = findChild<QCheckBox *>(QLatin1String(name));
        if (box && box->isChecked())
            checked.append(QLatin1String(name));
    }
    return checked;
}

void TfrmEdit::RunCommand(const std::function<void()> &command)
{
    // Any error the command raises is reported by ErrorReport with this window as parent.
    ErrorReport::guarded(this, command);
}

void TfrmEdit::mnuCommReadFromDeviceClick()
{
    if (m_device)
        m_device->ReadFromDevice();
}

void TfrmEdit::mnuCommWriteToDeviceClick()
{
    if (!m_device)
        return;
    // The firmware byte of the current image decides. An unsupported type only leaves a debug
    // line, and the user sees no message.
    if (MemoryMap::IsSupportedFirmware(m_state.CurrentData.Image[MemoryMap::FirmwareType]))
        m_device->WriteToDevice();
    else
        DebugOutput(QStringLiteral("mnuCommWriteToDevice(): Invalid firmware type"));
}

void TfrmEdit::mnuCommChangeIdCodeClick()
{
    // An unsupported firmware type ignores the command with neither a message nor a debug line.
    if (MemoryMap::IsSupportedFirmware(m_state.CurrentData.Image[MemoryMap::FirmwareType]))
        ShowChangeCodeDialog();
}

// Like a single write, a series needs a configuration of a supported firmware type.
void TfrmEdit::mnuCommWriteSeriesClick()
{
    if (MemoryMap::IsSupportedFirmware(m_state.CurrentData.Image[MemoryMap::FirmwareType]))
        ShowWriteSeriesDialog();
    else
        DebugOutput(QStringLiteral("mnuCommWriteSeries(): Invalid firmware type"));
}

void TfrmEdit::btnGetRadioCodeClick()
{
    if (m_device)
        m_device->GetRadioCode();
}

void TfrmEdit::ShowChangeCodeDialog()
{
    // Nothing is shown until AttachChangeCodeDialog has been called.
    if (!m_changeCodeDialog)
        return;
    CentreOver(*m_changeCodeDialog, *this);
    Modal::exec(*m_changeCodeDialog);
}

void TfrmEdit::ShowWriteSeriesDialog()
{
    // The first call here creates the dialog.
    TfrmWriteSeries &dialog = WriteSeriesDialog();
    CentreOver(dialog, *this);
    Modal::exec(dialog);
}
