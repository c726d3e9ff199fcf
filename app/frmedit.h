#pragma once

#include "app/devicecommands.h"
#include "ui/editorhost.h"
#include "app/filecommands.h"
#include "app/papercommands.h"
#include "app/recentconfigurations.h"
#include "lang/qttranslations.h"
#include "ui/programmerstate.h"
#include "model/editorfields.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class BalloonHint;
class FieldControls;
class TfrmAbout;
class TfrmChangeCode;
class TfrmReceiveRadio;
class TfrmWriteSeries;

namespace Ui {
class TfrmEdit;
}

// The main window: the tabbed editor of one transmitter configuration, and the owner of the
// state every command shares (its ProgrammerState), which it hands to the File and Communication
// commands and the dialogs. Constructing it runs the whole start-up (FormCreate).
class TfrmEdit : public QMainWindow, public EditorHost
{
    Q_OBJECT

public:
    // arguments: the command line without the program name.
    explicit TfrmEdit(const QStringList &arguments, QWidget *parent = nullptr);
    ~TfrmEdit() override;

    ProgrammerState &State() { return m_state; }
    const ProgrammerState &State() const { return m_state; }

    // The job poll timer, which ticks while the wait dialog is shown.
    QTimer &JobPollTimer() const { return *tmrPollQmvInfo; }
    // The File menu's commands, which start-up and shutdown use too.
    FileCommands &Files() { return m_fileCommands; }

    // Localised message box centred over this window (help context unused).
    ModalResult LangMessageDlg(const QString &text, DialogType type, DialogButtons buttons,
                               int helpContext = 0) override;
    // The single text of the status bar.
    void SetStatusText(const QString &text) override;
    QString StatusText() const;
    void UpdateFormCaption() override;

    // Language.
    void ApplyLanguage(const QString &path);

    // Editor <-> image.
    int ConvertMemoryToForm(const ImageBytes &image) override;
    int MemoryToForm(const ImageBytes &image) override;
    int ConvertFormToMemory(ImageBytes &image) override;
    int FormToMemory(ImageBytes &image) override;
    void ResetWriteOptions() override;
    // Shows a conversion result of -3 or 0 and above; the converting-data text comes from
    // section ("COMMON" or "DEVICE").
    void ReportConversionResult(int result, const ImageBytes &image, const QString &section) override;

    void ProcessPendingEvents() override;

    // Help > About shows this box.
    void AttachAboutBox(TfrmAbout &about);

    // Device operations (frmeditdevice.cpp). The wait dialog comes first; the change-ID-code
    // dialog is built on the operations it returns.
    DeviceOperations &AttachWaitDialog(TfrmReceiveRadio &wait);
    void AttachChangeCodeDialog(TfrmChangeCode &changeCode);
    // The Write series dialog, made when it is first needed.
    TfrmWriteSeries &WriteSeriesDialog();
    DeviceCommands &Device() { return *m_device; }
    QString RadioIdCodeText() const override;
    void SetRadioIdCodeText(const QString &text) override;
    QString FirmwareTypeText() const override;
    QStringList CheckedWriteOptions() const override;
    void RunCommand(const std::function<void()> &command) override;

signals:
    // A new language file is in force (start-up show and language switch): the change-ID-code
    // dialog loads its own texts from it.
    void languageFileChanged(const QString &path);

public slots:
    void mnuFileNewClick(QObject *sender);
    void mnuFileOpenClick();
    void mnuFileSaveClick();
    void mnuFileSaveAsClick();
    void mnuFileChangeDefaultConfigClick();
    void mnuFileRecentClick(QObject *sender);
    void mnuFileRecentClearClick();
    void mnuFilePrintClick();
    void mnuFileExportSheetClick();
    void mnuFileExitClick();
    void LanguageMenuItemClick(QObject *sender);
    void edtCheck_0_to_255_Value(QObject *sender);
    void edtCheck_0_to_15_ValueChange(QObject *sender);
    void edtRadioIdCodeChange(QObject *sender);
    void edtCheck_0001_to_FFFE_ValueChange(QObject *sender);
    void cbDeliveryDateWriteClick();
    void cbProductBitsWriteClick();
    void mnuCommReadFromDeviceClick();
    void mnuCommWriteToDeviceClick();
    void mnuCommChangeIdCodeClick();
    void mnuCommWriteSeriesClick();
    void btnGetRadioCodeClick();
    void ShowChangeCodeDialog();
    void ShowWriteSeriesDialog();
    void mnuHelpAboutClick();

protected:
    void closeEvent(QCloseEvent *event) override;  // FormClose
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;  // WMDropFiles
    void showEvent(QShowEvent *event) override;    // FormShow
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const QStringList &arguments);
    void ChooseLanguage();
    void BuildLanguageMenu();
    // The recent configurations as they are now, a file that is gone marked as such.
    void RefreshRecentMenu();
    void ApplyCommandLine(const QStringList &arguments);
    // Asks about what quitting would lose: rows still waiting for a site log, unsaved changes.
    bool MayQuit();
    // The window's least size follows the editor's layout, within the screen.
    void FitEditor();
    void CentreOnScreen();
    void ReportDefaultConfigurationNotCopied(const SaveResult &copied);
    void SetupControls();
    using ChangeHandler = void (TfrmEdit::*)(QObject *sender);
    static ChangeHandler ChangeCheckOf(const Parameters::Parameter &parameter);
    void ConnectHandlers();
    // Runs a command with the general error report.
    template<typename F>
    void Command(F &&command);
    // Runs a command the user gives the window (a menu item or its shortcut, a drop, the close
    // box); ignored while a device operation runs, since its transactions let such events through.
    void WindowCommand(const std::function<void()> &command);
    void CheckRange(QObject *sender, int lowest, int highest);
    void ShowRangeMessage(const QString &lowest, const QString &highest);

    // Non-visual parts.
    QTimer *tmrPollQmvInfo;
    BalloonHint *bllnHint;

    ProgrammerState m_state;
    std::unique_ptr<Ui::TfrmEdit> ui;
    std::unique_ptr<FieldControls> m_fields;
    QScrollArea *m_editorScroll;
    QLabel *m_statusText;
    QActionGroup *m_languageGroup;
    bool m_exitConfirmed = false;
    bool m_followsScreen = false;
    std::unique_ptr<DeviceCommands> m_device;
    TfrmChangeCode *m_changeCodeDialog = nullptr;
    TfrmAbout *m_aboutBox = nullptr;
    RecentConfigurations m_recent;
    FileCommands m_fileCommands{*this, m_state, *this, m_recent};
    PaperCommands m_paperCommands{*this, m_state, m_fileCommands, *this};
    std::unique_ptr<TfrmWriteSeries> m_writeSeriesDialog;
    QtTranslations m_qtTranslations;
};
