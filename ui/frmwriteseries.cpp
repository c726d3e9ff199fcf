/*
 * Runs the write-series dialog from its settings through a whole series. The constructor builds
 * the layout, and FormShow loads the language texts and resets the list, counter and location on
 * each show. btnStartClick gets the settings from Prepare (ID source, a trial conversion of the
 * configuration, an opened log), creates the WriteSeries and blocks in its Run, during which the
 * round calls back into this dialog. Waits for a transmitter run through a stack PolledWait
 * reached by m_wait, and pauses run through a nested QEventLoop reached by m_pauseLoop; the Abort,
 * Finish and Retry slots end them through these pointers, which are non-null only while their wait
 * runs. UpdateControls recomputes the enabled and visible states after each of these changes.
 */
#include "ui/frmwriteseries.h"

#include "device/polledwait.h"
#include "lang/devicewording.h"
#include "lang/listini.h"
#include "lang/textformat.h"
#include "model/editorfields.h"
#include "model/radioid.h"
#include "config/regularfile.h"
#include "series/serieswording.h"
#include "series/siteplan.h"
#include "ui/editorhost.h"
#include "ui/keyfilter.h"
#include "ui/langmessagedlg.h"
#include "ui/modal.h"
#include "ui/programmerstate.h"
#include "ui/chosenfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr QSize InitialSize(980, 620);
constexpr int StartIdWidth = 60;
const QString Series = QStringLiteral("WRITE_SERIES");

// Sets the Qt object name and returns the same pointer, so every control can be created, parented
// and named inside the constructor's initialiser list.
template<typename T>
T *named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
} // namespace

// Members initialise in header order, where each group box comes before the widgets it parents, so
// gbxSettings and gbxTransmitter exist before their children are given them as parent.
TfrmWriteSeries::TfrmWriteSeries(ProgrammerState &state, EditorHost &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      gbxSettings(named(new QGroupBox(this), "gbxSettings")),
      rbKeepIds(named(new QRadioButton(gbxSettings), "rbKeepIds")),
      rbAssignIds(named(new QRadioButton(gbxSettings), "rbAssignIds")),
      edtStartId(named(new QLineEdit(gbxSettings), "edtStartId")),
      rbPlannedIds(named(new QRadioButton(gbxSettings), "rbPlannedIds")),
      edtPlanFile(named(new QLineEdit(gbxSettings), "edtPlanFile")),
      btnChoosePlanFile(named(new QPushButton(gbxSettings), "btnChoosePlanFile")),
      cbReadBack(named(new QCheckBox(gbxSettings), "cbReadBack")),
      lblLogFile(named(new QLabel(gbxSettings), "lblLogFile")),
      edtLogFile(named(new QLineEdit(gbxSettings), "edtLogFile")),
      btnChooseLogFile(named(new QPushButton(gbxSettings), "btnChooseLogFile")),
      gbxTransmitter(named(new QGroupBox(this), "gbxTransmitter")),
      lblLocation(named(new QLabel(gbxTransmitter), "lblLocation")),
      edtLocation(named(new QLineEdit(gbxTransmitter), "edtLocation")),
      lblNextId(named(new QLabel(gbxTransmitter), "lblNextId")),
      lblTransmitter(named(new QLabel(gbxTransmitter), "lblTransmitter")),
      lblAction(named(new QLabel(gbxTransmitter), "lblAction")),
      btnAbortUnit(named(new QPushButton(gbxTransmitter), "btnAbortUnit")),
      lblCounter(named(new QLabel(this), "lblCounter")),
      lvUnits(named(new QTreeWidget(this), "lvUnits")),
      btnStart(named(new QPushButton(this), "btnStart")),
      btnRetry(named(new QPushButton(this), "btnRetry")),
      btnFinish(named(new QPushButton(this), "btnFinish")),
      btnReport(named(new QPushButton(this), "btnReport")),
      btnClose(named(new QPushButton(this), "btnClose")),
      sdlgLogFile(named(new QFileDialog(this), "sdlgLogFile")),
      odlgPlanFile(named(new QFileDialog(this), "odlgPlanFile")),
      m_state(state),
      m_editor(editor)
{
    setObjectName(QStringLiteral("frmWriteSeries"));
    resize(InitialSize);

    // Keep IDs is the starting choice; FormShow later focuses whichever radio button is checked.
    rbKeepIds->setChecked(true);
    edtStartId->setMaxLength(4);
    edtStartId->setFixedWidth(StartIdWidth);
    // The key filter passes each key press of the start ID field to ValidateRadioIdKeyPress.
    KeyFilter::install(edtStartId, &ValidateRadioIdKeyPress);
    // Rows 0 to 5 hold the three ID choices, the plan path, the read-back box and the log path;
    // column 1 stretches so the two path fields take the spare width.
    auto *settings = new QGridLayout(gbxSettings);
    settings->addWidget(rbKeepIds, 0, 0, 1, 3);
    auto *assign = new QHBoxLayout;
    assign->addWidget(rbAssignIds);
    assign->addWidget(edtStartId);
    assign->addStretch();
    settings->addLayout(assign, 1, 0, 1, 3);
    settings->addWidget(rbPlannedIds, 2, 0, 1, 3);
    settings->addWidget(edtPlanFile, 3, 1);
    settings->addWidget(btnChoosePlanFile, 3, 2);
    settings->addWidget(cbReadBack, 4, 0, 1, 3);
    settings->addWidget(lblLogFile, 5, 0);
    settings->addWidget(edtLogFile, 5, 1);
    settings->addWidget(btnChooseLogFile, 5, 2);
    settings->setColumnStretch(1, 1);
    lblLogFile->setBuddy(edtLogFile);

    lblLocation->setBuddy(edtLocation);
    for (QLabel *label : {lblNextId, lblTransmitter, lblAction})
        label->setWordWrap(true);
    btnAbortUnit->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto *transmitter = new QGridLayout(gbxTransmitter);
    transmitter->addWidget(lblLocation, 0, 0);
    transmitter->addWidget(edtLocation, 0, 1, 1, 2);
    transmitter->addWidget(lblNextId, 1, 0, 1, 3);
    transmitter->addWidget(lblTransmitter, 2, 0, 1, 3);
    transmitter->addWidget(lblAction, 3, 0, 1, 2);
    transmitter->addWidget(btnAbortUnit, 3, 2);
    transmitter->setColumnStretch(1, 1);

    QFont counterFont = lblCounter->font();
    counterFont.setBold(true);
    lblCounter->setFont(counterFont);

    // ColumnCount is the enum's last value, so the tree gets exactly one column per Column entry
    // before it, nine in all.
    lvUnits->setColumnCount(ColumnCount);
    lvUnits->setRootIsDecorated(false);
    lvUnits->setUniformRowHeights(true);
    lvUnits->setAlternatingRowColors(true);
    // Rows are a record only, so nothing can be selected.
    lvUnits->setSelectionMode(QAbstractItemView::NoSelection);
    lvUnits->header()->setStretchLastSection(true);

    // Enter in the location field must not start, finish or abort anything; only in a pause
    // does it mean Retry.
    for (QPushButton *button :
         {btnChoosePlanFile, btnChooseLogFile, btnAbortUnit, btnStart, btnRetry, btnFinish, btnReport, btnClose})
        button->setAutoDefault(false);
    // The stretch keeps Start and Retry on the left and pushes Report, Finish and Close to the
    // right.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnStart);
    buttons->addWidget(btnRetry);
    buttons->addStretch();
    buttons->addWidget(btnReport);
    buttons->addWidget(btnFinish);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbxSettings);
    layout->addWidget(gbxTransmitter);
    layout->addWidget(lblCounter);
    layout->addWidget(lvUnits, 1);
    layout->addLayout(buttons);

    sdlgLogFile->setOption(QFileDialog::DontUseNativeDialog);
    sdlgLogFile->setOption(QFileDialog::DontConfirmOverwrite);  // the log is appended to
    sdlgLogFile->setAcceptMode(QFileDialog::AcceptSave);
    sdlgLogFile->setDefaultSuffix(QStringLiteral("csv"));
    odlgPlanFile->setOption(QFileDialog::DontUseNativeDialog);
    odlgPlanFile->setAcceptMode(QFileDialog::AcceptOpen);
    odlgPlanFile->setFileMode(QFileDialog::ExistingFile);

    // Wraps a member slot so it runs inside m_editor.RunCommand. Retry, Finish, Abort and Close
    // are connected directly instead, because they act while btnStartClick, itself run through
    // this wrapper, is still blocked in m_series->Run().
    const auto command = [this](void (TfrmWriteSeries::*handler)()) {
        return [this, handler] { m_editor.RunCommand([this, handler] { (this->*handler)(); }); };
    };
    connect(btnStart, &QPushButton::clicked, this, command(&TfrmWriteSeries::btnStartClick));
    connect(btnRetry, &QPushButton::clicked, this, &TfrmWriteSeries::btnRetryClick);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmWriteSeries::btnFinishClick);
    connect(btnReport, &QPushButton::clicked, this, command(&TfrmWriteSeries::btnReportClick));
    connect(btnAbortUnit, &QPushButton::clicked, this, &TfrmWriteSeries::btnAbortUnitClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmWriteSeries::reject);
    connect(btnChooseLogFile, &QPushButton::clicked, this, command(&TfrmWriteSeries::btnChooseLogFileClick));
    connect(btnChoosePlanFile, &QPushButton::clicked, this, command(&TfrmWriteSeries::btnChoosePlanFileClick));
    connect(edtStartId, &QLineEdit::textChanged, this, command(&TfrmWriteSeries::edtStartIdChange));
    // Only rbAssignIds and rbPlannedIds are connected: the three radio buttons share a parent, so
    // checking or unchecking rbKeepIds always toggles one of the other two as well.
    connect(edtLogFile, &QLineEdit::textChanged, this, &TfrmWriteSeries::UpdateControls);
    for (QRadioButton *choice : {rbAssignIds, rbPlannedIds})
        connect(choice, &QRadioButton::toggled, this, &TfrmWriteSeries::UpdateControls);
    UpdateControls();
}

TfrmWriteSeries::~TfrmWriteSeries() = default;

// Looks key up in the WRITE_SERIES section of the main window's language texts; Common below uses
// the COMMON section.
QString TfrmWriteSeries::Text(const char *key) const
{
    return m_state.LangIni.GetText(Series, QLatin1String(key));
}

QString TfrmWriteSeries::Common(const char *key) const
{
    return m_state.LangIni.GetText(QStringLiteral("COMMON"), QLatin1String(key));
}

void TfrmWriteSeries::Message(const QString &text)
{
    m_editor.LangMessageDlg(text, DialogType::Error, DialogButton::Ok);
}

// Only non-spontaneous show events, those caused by show or exec and not by the window system
// restoring the window, reload the texts and reset the list.
void TfrmWriteSeries::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        m_editor.RunCommand([this] { FormShow(); });
}

void TfrmWriteSeries::FormShow()
{
    setWindowTitle(Text("TITLE-WRITE_SERIES"));
    gbxSettings->setTitle(Text("GROUP-SETTINGS"));
    rbKeepIds->setText(Text("RADIO-KEEP_IDS"));
    rbAssignIds->setText(Text("RADIO-ASSIGN_IDS"));
    rbPlannedIds->setText(Text("RADIO-PLANNED_IDS"));
    btnChoosePlanFile->setText(Text("BUTTON-CHOOSE_PLAN_FILE"));
    cbReadBack->setText(Text("CHECK-READ_BACK"));
    lblLogFile->setText(Text("LABEL-LOG_FILE"));
    btnChooseLogFile->setText(Text("BUTTON-CHOOSE_LOG_FILE"));
    gbxTransmitter->setTitle(Text("GROUP-NEXT_TRANSMITTER"));
    lblLocation->setText(Text("LABEL-LOCATION"));
    lblAction->setText(Text("LABEL-CHOOSE_AND_START"));
    btnAbortUnit->setText(Common("BUTTON-ABORT"));
    lvUnits->setHeaderLabels({Text("COLUMN-NUMBER"), Text("COLUMN-TIME"), Text("COLUMN-RADIO_ID"),
                              Text("COLUMN-SERIAL_NUMBER"), Text("COLUMN-PRODUCT_TYPE"), Text("COLUMN-FIRMWARE"),
                              Text("COLUMN-LOCATION"), Text("COLUMN-WRITE"), Text("COLUMN-VERIFICATION")});
    btnStart->setText(Text("BUTTON-START"));
    btnRetry->setText(Text("BUTTON-RETRY"));
    btnFinish->setText(Text("BUTTON-FINISH"));
    btnReport->setText(Text("BUTTON-REPORT"));
    btnClose->setText(Common("BUTTON-CLOSE"));
    sdlgLogFile->setWindowTitle(Text("TITLE-CHOOSE_LOG_FILE"));
    sdlgLogFile->setNameFilter(Text("FILTER-LOG_FILE"));
    odlgPlanFile->setWindowTitle(Text("TITLE-CHOOSE_PLAN_FILE"));
    odlgPlanFile->setNameFilter(Text("FILTER-PLAN_FILE"));
    // Clearing the list deletes its items, and m_unlogged points at some of them, so both are
    // emptied together. The site log's own waiting rows are kept.
    lvUnits->clear();
    m_unlogged.clear();
    edtLocation->clear();
    lblNextId->clear();
    lblTransmitter->clear();
    // The counter starts again from zero on each show.
    m_tally = {};
    ShowTally();
    UpdateControls();
    (rbAssignIds->isChecked() ? rbAssignIds : rbPlannedIds->isChecked() ? rbPlannedIds : rbKeepIds)->setFocus();
}

void TfrmWriteSeries::UpdateControls()
{
    // Called after every change of series, wait, radio choice or log path, so each enabled state
    // follows from the current state alone.
    const bool running = Running();
    gbxSettings->setEnabled(!running);
    // While gbxSettings is disabled during a series these child states are kept, and they take
    // effect again once the group is enabled.
    edtStartId->setEnabled(rbAssignIds->isChecked());
    edtPlanFile->setEnabled(rbPlannedIds->isChecked());
    btnChoosePlanFile->setEnabled(rbPlannedIds->isChecked());
    // Rows that wait for the log belong to that log.
    edtLogFile->setEnabled(m_log.Waiting() == 0);
    btnChooseLogFile->setEnabled(m_log.Waiting() == 0);
    // The plan says where each transmitter goes.
    edtLocation->setEnabled(!rbPlannedIds->isChecked());
    btnStart->setEnabled(!running);
    // Retry is visible only while WaitForRetry's loop runs. It is then the default button, which
    // is the only time Enter in the location field presses anything, since autoDefault is off for
    // every button.
    btnRetry->setVisible(running && m_pauseLoop);
    btnRetry->setDefault(running && m_pauseLoop);
    btnFinish->setEnabled(running);
    // Report wants a non-blank log path and no series running.
    btnReport->setEnabled(!running && !edtLogFile->text().trimmed().isEmpty());
    btnClose->setEnabled(!running);
    // Abort unit is enabled only while WaitForTransmitter's PolledWait runs.
    btnAbortUnit->setEnabled(m_wait != nullptr);
}

void TfrmWriteSeries::edtStartIdChange()
{
    // The text is upper-cased first, so lower-case input is range-checked as its upper-case form.
    if (!RadioId::IsOutOfEditorRange(edtStartId->text().toUpper()))
        return;
    Message(FormatText(Common("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"), {RadioId::LowestText, RadioId::HighestText}));
    // A value outside the range is reported and then removed from the field.
    edtStartId->clear();
}

bool TfrmWriteSeries::RefusesName(const QString &path)
{
    return RefusesFileName(m_editor, m_state.LangIni, path);
}

// Opens dialog in the folder that contains folderOf. A cancel, an empty selection or a refused
// name leaves field unchanged.
void TfrmWriteSeries::ChooseFile(QFileDialog &dialog, QLineEdit &field, const QString &folderOf)
{
    dialog.setDirectory(QFileInfo(folderOf).absolutePath());
    if (Modal::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (!RefusesName(chosen))
        field.setText(chosen);
}

// With no log chosen yet, the chooser starts beside the current configuration's file.
void TfrmWriteSeries::btnChooseLogFileClick()
{
    const QString current = edtLogFile->text();
    ChooseFile(*sdlgLogFile, *edtLogFile, current.isEmpty() ? m_state.CurrentData.FileName : current);
}

// With no plan chosen yet, the chooser starts in the log file's folder.
void TfrmWriteSeries::btnChoosePlanFileClick()
{
    const QString current = edtPlanFile->text();
    ChooseFile(*odlgPlanFile, *edtPlanFile, current.isEmpty() ? edtLogFile->text() : current);
}

// An empty plan path opens the chooser first. If the path is still empty afterwards or its name is
// refused, nothing is returned and no further message is given; a plan that ReadPlanFile rejects
// is reported with the refusal text it filled in.
std::optional<RadioIdPool> TfrmWriteSeries::ReadPlan()
{
    if (edtPlanFile->text().isEmpty())
        btnChoosePlanFileClick();
    const QString path = edtPlanFile->text();
    if (path.isEmpty() || RefusesName(path))
        return std::nullopt;
    QString refusal;
    std::optional<RadioIdPool> plan = ReadPlanFile(m_state.LangIni, path, refusal);
    if (!plan)
        Message(refusal);
    return plan;
}

// Checks run in order: the ID source, then a trial conversion, then the log file. The log is
// opened only after the cheaper checks pass, and SeriesEnd in btnStartClick closes it again.
std::optional<SeriesSettings> TfrmWriteSeries::Prepare()
{
    SeriesSettings settings;
    if (rbAssignIds->isChecked()) {
        const std::optional<std::uint16_t> start = RadioId::CodeOf(edtStartId->text());
        if (!start) {
            Message(m_state.LangIni.GetText(QStringLiteral("CHANGE_CODE"), QStringLiteral("MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS")));
            edtStartId->setFocus();
            return std::nullopt;
        }
        // Assigned IDs count up from the start code; Keep IDs leaves newIds at its default.
        settings.newIds = RadioIdPool::CountingFrom(*start);
    } else if (rbPlannedIds->isChecked()) {
        // The plan read here is stored straight into settings.newIds, and an empty result stops
        // the start.
        if (!(settings.newIds = ReadPlan()))
            return std::nullopt;
    }
    // The same refusal a single write gives, before any transmitter is pressed.
    const ProgData &configuration = m_state.CurrentData;
    // The conversion writes into a copy, so the configuration's own image is never changed by this
    // check.
    ImageBytes trial = configuration.Image;
    if (const int converted = m_editor.FormToMemory(trial); converted != EditorMapping::Converted) {
        Message(OutcomeText(m_state.LangIni, DeviceOperation::Write,
                            {DeviceOutcome::ConversionRefused, {QString::number(converted)}}));
        return std::nullopt;
    }
    if (edtLogFile->text().isEmpty())
        btnChooseLogFileClick();
    if (edtLogFile->text().isEmpty() || !OpenLog())
        return std::nullopt;

    settings.readBack = cbReadBack->isChecked();
    // The series is given the unconverted image along with convert, so it can repeat the
    // conversion itself.
    settings.image = configuration.Image;
    settings.firmwareTypeText = m_editor.FirmwareTypeText();
    settings.firmwareType = CodedList::CodeOfText(m_state.FirmwareTypeList, settings.firmwareTypeText);
    settings.convert = [this](ImageBytes &image) { return m_editor.FormToMemory(image); };
    // A configuration file path is recorded only for a configuration that was loaded or saved;
    // otherwise configurationFile keeps its default.
    if (configuration.Origin == ProgData::OriginLoaded || configuration.Origin == ProgData::OriginSaved)
        settings.configurationFile = QFileInfo(configuration.FileName).absoluteFilePath();
    settings.unsavedChanges = m_editor.HoldsUnsavedChanges(configuration);
    return settings;
}

bool TfrmWriteSeries::OpenLog()
{
    const QString path = edtLogFile->text();
    if (RefusesName(path))
        return false;
    // Any result other than Ready is turned into a message by LogRefusal, which is shown before
    // returning false.
    const SiteLog::Opened opened = m_log.Open(path);
    if (opened == SiteLog::Opened::Ready)
        return true;
    Message(LogRefusal(m_state.LangIni, path, m_log, opened));
    return false;
}

void TfrmWriteSeries::btnStartClick()
{
    // Does nothing while a series already runs.
    if (Running())
        return;
    std::optional<SeriesSettings> settings = Prepare();
    if (!settings)
        return;
    // From here until SeriesEnd resets m_series, Running() is true; the series reports back
    // through this dialog and writes to m_log.
    m_series = std::make_unique<WriteSeries>(m_state.Link, m_state, *this, m_log, std::move(*settings));
    m_finishRequested = false;
    m_closeRequested = false;
    m_logRefused = false;
    m_tally = {};
    ShowTally();

    // However the series ends (a broken language text raises an error), the dialog is usable again.
    struct SeriesEnd
    {
        TfrmWriteSeries &dialog;
        // Runs when the inner block ends, whether Run returns or throws. It resets m_series before
        // calling UpdateControls, so the controls see Running() as false.
        ~SeriesEnd()
        {
            dialog.m_series.reset();
            dialog.m_log.Close();
            dialog.gbxTransmitter->setTitle(dialog.Text("GROUP-NEXT_TRANSMITTER"));
            dialog.lblNextId->clear();
            dialog.UpdateControls();
        }
    };
    {
        SeriesEnd end{*this};
        UpdateControls();
        // Blocks until the series is over; all the round's callbacks, and the clicks that end its
        // waits, happen inside this call.
        m_series->Run();
    }
    // For example, 12 written and 1 failed fill the finished label's two placeholders with 12 and
    // 1.
    lblAction->setText(FormatText(Text("LABEL-FINISHED_NN_NN"), {QString::number(m_tally.written), QString::number(m_tally.failed)}));
    // The close box was clicked during the series; closing asks about rows still waiting.
    if (m_closeRequested)
        reject();
    else if (m_log.Waiting() > 0)
        Message(FormatText(Text("MESSAGE-ROWS_WAITING_NN_NN"), {QString::number(m_log.Waiting()), m_log.Path()}));
}

void TfrmWriteSeries::TurnBegins(int number)
{
    // Clears the abort flag, so Abort unit affects only the turn in which it was clicked.
    m_abortUnit = false;
    gbxTransmitter->setTitle(FormatText(Text("GROUP-TRANSMITTER_NN"), {QString::number(number)}));
    ShowNext();
    lblTransmitter->clear();
}

bool TfrmWriteSeries::Pause(const RoundPause &pause)
{
    if (pause.kind == RoundPause::Kind::QmvUnavailable)
        return WaitForRetry(TurnWords(m_state.LangIni, pause.operation, pause.ended) + u' ' + Text("LABEL-QMV_UNAVAILABLE"));
    const QString reason = FormatText(Text("MESSAGE-LOG_NOT_WRITTEN_NN_NN"), {pause.logPath, pause.logError});
    // The message box about a refused log appears once per series, since btnStartClick clears
    // m_logRefused; every later refusal only pauses with the reason.
    if (!std::exchange(m_logRefused, true))
        Message(reason);
    return WaitForRetry(reason);
}

void TfrmWriteSeries::Complete()
{
    Message(CompleteWords(m_state.LangIni, rbPlannedIds->isChecked()));
}

// Runs a nested event loop that only btnRetryClick or btnFinishClick quit. The result is true only
// for Retry with no Finish requested, so a Finish that comes after Retry still returns false.
bool TfrmWriteSeries::WaitForRetry(const QString &reason)
{
    lblAction->setText(reason);
    QEventLoop loop;
    m_pauseLoop = &loop;
    m_retry = false;
    UpdateControls();
    btnRetry->setFocus();
    loop.exec();
    m_pauseLoop = nullptr;
    UpdateControls();
    return m_retry && !m_finishRequested;
}

QString TfrmWriteSeries::TakeLocation()
{
    // Taking the location clears the field, so each typed location goes to one transmitter only.
    const QString location = edtLocation->text().trimmed();
    edtLocation->clear();
    return location;
}

bool TfrmWriteSeries::Again(const SeriesUnit &unit, const LoggedUnit &earlier)
{
    // Asks whether a transmitter that the log already holds should be programmed again; only Yes
    // gives true.
    return m_editor.LangMessageDlg(FormatText(Text("MESSAGE-PROGRAM_AGAIN_NN_NN_NN_NN"),
                                              {unit.serialNumber, unit.radioIdBefore, earlier.radioId, earlier.location}),
                                   DialogType::Confirmation, DialogButton::Yes | DialogButton::No)
           == ModalResult::Yes;
}

WaitEnd TfrmWriteSeries::WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller)
{
    // Once Finish or Abort unit has been clicked, later waits end at once without prompting the
    // user.
    if (m_finishRequested || m_abortUnit)
        return WaitEnd::UserAborted;
    lblAction->setText(PromptFor(m_state.LangIni, prompt).action);
    // The PolledWait lives on this stack frame; m_wait points at it only while Run executes and is
    // cleared before the frame returns.
    PolledWait wait(poller);
    m_wait = &wait;
    UpdateControls();
    const WaitEnd end = wait.Run();
    m_wait = nullptr;
    UpdateControls();
    return end;
}

void TfrmWriteSeries::EndWait(WaitEnd end)
{
    // Does nothing when no wait is running.
    if (m_wait)
        m_wait->End(end);
}

void TfrmWriteSeries::btnAbortUnitClick()
{
    // The flag stays set until the next TurnBegins, so any further wait in the same turn also ends
    // as aborted.
    m_abortUnit = true;
    EndWait(WaitEnd::UserAborted);
}

void TfrmWriteSeries::btnRetryClick()
{
    // Ignored when no pause is waiting.
    if (m_pauseLoop) {
        m_retry = true;
        m_pauseLoop->quit();
    }
}

void TfrmWriteSeries::btnFinishClick()
{
    // Ends either kind of wait; the round also reads this flag through Finishing().
    m_finishRequested = true;
    EndWait(WaitEnd::UserAborted);
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

void TfrmWriteSeries::btnReportClick()
{
    // Emits the request only when no series runs.
    if (!Running())
        emit reportRequested(edtLogFile->text().trimmed());
}

void TfrmWriteSeries::reject()
{
    // During a series, Escape only aborts the current unit; the dialog stays open.
    if (Running())
        btnAbortUnitClick();
    else if (MayLeaveWaitingRows())
        QDialog::reject();
}

bool TfrmWriteSeries::MayLeaveWaitingRows()
{
    // Asks again after every Retry, using the updated count, until no rows wait. Ignore lets the
    // dialog close with rows still waiting; Cancel or any other answer keeps it open.
    while (m_log.Waiting() > 0) {
        const QString question = FormatText(Text("MESSAGE-CLOSE_WITH_ROWS_WAITING_NN_NN"),
                                            {QString::number(m_log.Waiting()), m_log.Path()});
        switch (m_editor.LangMessageDlg(question, DialogType::Warning,
                                        DialogButton::Retry | DialogButton::Ignore | DialogButton::Cancel)) {
        case ModalResult::Retry:
            AppendWaitingRows();
            break;
        case ModalResult::Ignore:
            return true;
        default:
            return false;
        }
    }
    return true;
}

void TfrmWriteSeries::AppendWaitingRows()
{
    // The log is opened for this attempt only and closed again afterwards, whether the append
    // succeeded or not.
    if (!OpenLog())
        return;
    // After a successful append, RowsLogged recolours the listed rows that were waiting for the
    // log.
    if (m_log.AppendWaiting())
        RowsLogged();
    else
        Message(FormatText(Text("MESSAGE-CANNOT_WRITE_LOG_NN_NN"), {m_log.Path(), m_log.Error()}));
    m_log.Close();
    UpdateControls();
}

void TfrmWriteSeries::closeEvent(QCloseEvent *event)
{
    if (!Running()) {
        QDialog::closeEvent(event);
        return;
    }
    // A close during a series is refused and turned into Finish. Once Run returns, btnStartClick
    // sees m_closeRequested and calls reject, which then asks about any waiting rows.
    event->ignore();
    m_closeRequested = true;
    btnFinishClick();
}
