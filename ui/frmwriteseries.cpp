#include "ui/frmwriteseries.h"

#include "lang/devicewording.h"

#include "device/polledwait.h"

#include "lang/listini.h"
#include "lang/textformat.h"
#include "link/qmvlink.h"
#include "model/editorfields.h"
#include "ui/keyfilter.h"
#include "ui/langmessagedlg.h"
#include "ui/editorhost.h"
#include "ui/programmerstate.h"
#include "ui/modal.h"
#include "series/writeseries.h"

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

namespace {
constexpr QSize InitialSize(940, 560);
constexpr int StartIdWidth = 60;
const QString Series = QStringLiteral("WRITE_SERIES");

template<typename T>
T *named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

bool IsRefusedStartId(const QString &text)
{
    return text == QStringLiteral("0000") || text.toUpper() == QStringLiteral("FFFF");
}

} // namespace

TfrmWriteSeries::TfrmWriteSeries(ProgrammerState &state, EditorHost &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      gbxSettings(named(new QGroupBox(this), "gbxSettings")),
      rbKeepIds(named(new QRadioButton(gbxSettings), "rbKeepIds")),
      rbAssignIds(named(new QRadioButton(gbxSettings), "rbAssignIds")),
      edtStartId(named(new QLineEdit(gbxSettings), "edtStartId")),
      cbReadBack(named(new QCheckBox(gbxSettings), "cbReadBack")),
      lblLogFile(named(new QLabel(gbxSettings), "lblLogFile")),
      edtLogFile(named(new QLineEdit(gbxSettings), "edtLogFile")),
      btnChooseLogFile(named(new QPushButton(gbxSettings), "btnChooseLogFile")),
      gbxTransmitter(named(new QGroupBox(this), "gbxTransmitter")),
      lblLocation(named(new QLabel(gbxTransmitter), "lblLocation")),
      edtLocation(named(new QLineEdit(gbxTransmitter), "edtLocation")),
      lblAction(named(new QLabel(gbxTransmitter), "lblAction")),
      btnAbortUnit(named(new QPushButton(gbxTransmitter), "btnAbortUnit")),
      lvUnits(named(new QTreeWidget(this), "lvUnits")),
      btnStart(named(new QPushButton(this), "btnStart")),
      btnRetry(named(new QPushButton(this), "btnRetry")),
      btnFinish(named(new QPushButton(this), "btnFinish")),
      btnClose(named(new QPushButton(this), "btnClose")),
      sdlgLogFile(named(new QFileDialog(this), "sdlgLogFile")),
      m_state(state),
      m_editor(editor)
{
    setObjectName(QStringLiteral("frmWriteSeries"));
    resize(InitialSize);

    rbKeepIds->setChecked(true);
    edtStartId->setMaxLength(4);
    edtStartId->setFixedWidth(StartIdWidth);
    KeyFilter::install(edtStartId, &ValidateRadioIdKeyPress);
    auto *settings = new QGridLayout(gbxSettings);
    settings->addWidget(rbKeepIds, 0, 0, 1, 3);
    auto *assign = new QHBoxLayout;
    assign->addWidget(rbAssignIds);
    assign->addWidget(edtStartId);
    assign->addStretch();
    settings->addLayout(assign, 1, 0, 1, 3);
    settings->addWidget(cbReadBack, 2, 0, 1, 3);
    settings->addWidget(lblLogFile, 3, 0);
    settings->addWidget(edtLogFile, 3, 1);
    settings->addWidget(btnChooseLogFile, 3, 2);
    settings->setColumnStretch(1, 1);
    lblLogFile->setBuddy(edtLogFile);

    lblLocation->setBuddy(edtLocation);
    lblAction->setWordWrap(true);
    btnAbortUnit->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto *transmitter = new QGridLayout(gbxTransmitter);
    transmitter->addWidget(lblLocation, 0, 0);
    transmitter->addWidget(edtLocation, 0, 1, 1, 2);
    transmitter->addWidget(lblAction, 1, 0, 1, 2);
    transmitter->addWidget(btnAbortUnit, 1, 2);
    transmitter->setColumnStretch(1, 1);

    lvUnits->setColumnCount(ColumnCount);
    lvUnits->setRootIsDecorated(false);
    lvUnits->setUniformRowHeights(true);
    lvUnits->setAlternatingRowColors(true);
    lvUnits->setSelectionMode(QAbstractItemView::NoSelection);
    lvUnits->header()->setStretchLastSection(true);

    // Enter in the location field must not start, finish or abort anything.
    for (QPushButton *button : {btnChooseLogFile, btnAbortUnit, btnStart, btnRetry, btnFinish, btnClose})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnStart);
    buttons->addWidget(btnRetry);
    buttons->addStretch();
    buttons->addWidget(btnFinish);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbxSettings);
    layout->addWidget(gbxTransmitter);
    layout->addWidget(lvUnits, 1);
    layout->addLayout(buttons);

    sdlgLogFile->setOption(QFileDialog::DontUseNativeDialog);
    sdlgLogFile->setOption(QFileDialog::DontConfirmOverwrite);  // the log is appended to
    sdlgLogFile->setAcceptMode(QFileDialog::AcceptSave);
    sdlgLogFile->setDefaultSuffix(QStringLiteral("csv"));

    const auto command = [this](void (TfrmWriteSeries::*handler)()) {
        return [this, handler] { m_editor.RunCommand([this, handler] { (this->*handler)(); }); };
    };
    connect(btnStart, &QPushButton::clicked, this, command(&TfrmWriteSeries::btnStartClick));
    connect(btnRetry, &QPushButton::clicked, this, &TfrmWriteSeries::btnRetryClick);
    connect(btnFinish, &QPushButton::clicked, this, &TfrmWriteSeries::btnFinishClick);
    connect(btnAbortUnit, &QPushButton::clicked, this, &TfrmWriteSeries::btnAbortUnitClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmWriteSeries::reject);
    connect(btnChooseLogFile, &QPushButton::clicked, this, command(&TfrmWriteSeries::btnChooseLogFileClick));
    connect(edtStartId, &QLineEdit::textChanged, this, command(&TfrmWriteSeries::edtStartIdChange));
    connect(rbAssignIds, &QRadioButton::toggled, this, &TfrmWriteSeries::UpdateControls);
    UpdateControls();
}

TfrmWriteSeries::~TfrmWriteSeries() = default;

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
    cbReadBack->setText(Text("CHECK-READ_BACK"));
    lblLogFile->setText(Text("LABEL-LOG_FILE"));
    btnChooseLogFile->setText(Text("BUTTON-CHOOSE_LOG_FILE"));
    gbxTransmitter->setTitle(Text("GROUP-NEXT_TRANSMITTER"));
    lblLocation->setText(Text("LABEL-LOCATION"));
    lblAction->setText(Text("LABEL-CHOOSE_AND_START"));
    btnAbortUnit->setText(Common("BUTTON-ABORT"));
    lvUnits->setHeaderLabels({Text("COLUMN-TIME"), Text("COLUMN-RADIO_ID"), Text("COLUMN-SERIAL_NUMBER"),
                              Text("COLUMN-PRODUCT_TYPE"), Text("COLUMN-FIRMWARE"), Text("COLUMN-LOCATION"),
                              Text("COLUMN-RESULT")});
    btnStart->setText(Text("BUTTON-START"));
    btnRetry->setText(Common("BUTTON-RETRY"));
    btnFinish->setText(Text("BUTTON-FINISH"));
    btnClose->setText(Common("BUTTON-CLOSE"));
    sdlgLogFile->setWindowTitle(Text("TITLE-CHOOSE_LOG_FILE"));
    sdlgLogFile->setNameFilter(Text("FILTER-LOG_FILE"));
    lvUnits->clear();
    edtLocation->clear();
    UpdateControls();
    (rbAssignIds->isChecked() ? rbAssignIds : rbKeepIds)->setFocus();
}

void TfrmWriteSeries::UpdateControls()
{
    const bool running = Running();
    gbxSettings->setEnabled(!running);
    edtStartId->setEnabled(rbAssignIds->isChecked());
    btnStart->setEnabled(!running);
    btnRetry->setVisible(running && m_pauseLoop);
    btnFinish->setEnabled(running);
    btnClose->setEnabled(!running);
    btnAbortUnit->setEnabled(m_wait != nullptr);
}

void TfrmWriteSeries::edtStartIdChange()
{
    if (!IsRefusedStartId(edtStartId->text()))
        return;
    Message(FormatText(Common("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"), {QStringLiteral("0001"), QStringLiteral("FFFE")}));
    edtStartId->clear();
}

void TfrmWriteSeries::btnChooseLogFileClick()
{
    const QString current = edtLogFile->text();
    const QString configuration = m_state.CurrentData.FileName;
    sdlgLogFile->setDirectory(QFileInfo(current.isEmpty() ? configuration : current).absolutePath());
    if (Modal::exec(*sdlgLogFile) == QDialog::Accepted && !sdlgLogFile->selectedFiles().isEmpty())
        edtLogFile->setText(sdlgLogFile->selectedFiles().constFirst());
}

bool TfrmWriteSeries::Prepare()
{
    if (rbAssignIds->isChecked() && !RadioIdPool::IsStart(edtStartId->text())) {
        Message(m_state.LangIni.GetText(QStringLiteral("CHANGE_CODE"), QStringLiteral("MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS")));
        edtStartId->setFocus();
        return false;
    }
    // The same refusal a single write gives, before any transmitter is pressed.
    ImageBytes trial = m_state.CurrentData.Image;
    if (const int converted = m_editor.FormToMemory(trial); converted != EditorMapping::Converted) {
        Message(OutcomeText(m_state.LangIni, DeviceOperation::Write,
                            {DeviceOutcome::ConversionRefused, {QString::number(converted)}}));
        return false;
    }
    if (edtLogFile->text().isEmpty())
        btnChooseLogFileClick();
    return !edtLogFile->text().isEmpty() && OpenLog();
}

bool TfrmWriteSeries::OpenLog()
{
    const QString path = edtLogFile->text();
    switch (m_log.Open(path)) {
    case SiteLog::Opened::Ready:
        return true;
    case SiteLog::Opened::NotASiteLog:
        Message(FormatText(Text("MESSAGE-NOT_A_SITE_LOG_NN"), {path}));
        break;
    case SiteLog::Opened::CannotWrite:
        Message(FormatText(Text("MESSAGE-CANNOT_WRITE_LOG_NN_NN"), {path, m_log.Error()}));
        break;
    }
    return false;
}

void TfrmWriteSeries::btnStartClick()
{
    if (Running() || !Prepare())
        return;
    const ProgData &configuration = m_state.CurrentData;
    SeriesSettings settings;
    settings.firstRadioId = rbAssignIds->isChecked() ? edtStartId->text().toUpper() : QString();
    settings.readBack = cbReadBack->isChecked();
    settings.image = configuration.Image;
    settings.firmwareTypeText = m_editor.FirmwareTypeText();
    settings.firmwareType = CodedList::CodeOfText(m_state.FirmwareTypeList, settings.firmwareTypeText);
    settings.convert = [this](ImageBytes &image) { return m_editor.FormToMemory(image); };
    if (configuration.Origin == ProgData::OriginLoaded || configuration.Origin == ProgData::OriginSaved)
        settings.configurationFile = QFileInfo(configuration.FileName).fileName();
    m_series = std::make_unique<WriteSeries>(m_state.Link, m_state.LangIni,
                                             m_state.ProductTypeList, m_state.FirmwareTypeList, *this, m_log,
                                             std::move(settings));
    m_finishRequested = false;
    m_written = 0;
    m_failed = 0;

    // However the series ends (a broken language text raises an error), the dialog is usable again.
    struct SeriesEnd
    {
        TfrmWriteSeries &dialog;
        ~SeriesEnd()
        {
            dialog.m_series.reset();
            dialog.m_log.Close();
            dialog.gbxTransmitter->setTitle(dialog.Text("GROUP-NEXT_TRANSMITTER"));
            dialog.UpdateControls();
            if (dialog.m_closeRequested)
                dialog.done(QDialog::Rejected);
            dialog.m_closeRequested = false;
        }
    } end{*this};
    UpdateControls();
    RunSeries();
    lblAction->setText(FormatText(Text("LABEL-FINISHED_NN_NN"), {QString::number(m_written), QString::number(m_failed)}));
}

void TfrmWriteSeries::RunSeries()
{
    while (!m_finishRequested) {
        m_abortUnit = false;
        gbxTransmitter->setTitle(FormatText(Text("GROUP-TRANSMITTER_NN"), {QString::number(m_written + m_failed + 1)}));
        const SeriesUnit unit = m_series->Run([this] { return TakeLocation(); });
        // Finishing while waiting for the next transmitter's first press leaves nothing to list.
        if (unit.HasTransmitter() || (!m_finishRequested && unit.problem != SeriesUnit::Problem::NoFreeRadioId))
            ListUnit(unit);
        switch (unit.problem) {
        case SeriesUnit::Problem::None:
            break;
        case SeriesUnit::Problem::QmvUnavailable:
            if (!m_finishRequested && !Pause(unit.line.result))
                return;
            break;
        case SeriesUnit::Problem::LogNotWritten:
            Message(FormatText(Text("MESSAGE-CANNOT_WRITE_LOG_NN_NN"), {m_log.Path(), m_log.Error()}));
            return;
        case SeriesUnit::Problem::NoFreeRadioId:
            Message(Text("MESSAGE-NO_FREE_RADIO_ID"));
            return;
        }
    }
}

void TfrmWriteSeries::ListUnit(const SeriesUnit &unit)
{
    const SiteLog::Line &line = unit.line;
    (unit.succeeded ? m_written : m_failed)++;
    QString radioId = line.radioIdBefore;
    if (line.radioIdAfter != line.radioIdBefore)
        radioId += QStringLiteral(" \u2192 ") + line.radioIdAfter;
    const QString firmware = line.firmwareVersion.isEmpty() ? line.firmwareType
                                                            : line.firmwareType + u' ' + line.firmwareVersion;
    auto *item = new QTreeWidgetItem(lvUnits, {unit.time.toString(QStringLiteral("HH:mm:ss")), radioId,
                                               line.serialNumber, line.productType, firmware, line.location,
                                               line.result});
    item->setToolTip(ColResult, line.result);
    if (!unit.succeeded)
        item->setForeground(ColResult, QColor(Qt::darkRed));
    for (int column = 0; column < ColResult; ++column)
        lvUnits->resizeColumnToContents(column);
    lvUnits->scrollToItem(item);
}

bool TfrmWriteSeries::Pause(const QString &reason)
{
    lblAction->setText(reason + u' ' + Text("LABEL-QMV_UNAVAILABLE"));
    QEventLoop loop;
    m_pauseLoop = &loop;
    m_retry = false;
    UpdateControls();
    loop.exec();
    m_pauseLoop = nullptr;
    UpdateControls();
    return m_retry && !m_finishRequested;
}

QString TfrmWriteSeries::TakeLocation()
{
    const QString location = edtLocation->text().trimmed();
    edtLocation->clear();
    return location;
}

WaitEnd TfrmWriteSeries::WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller)
{
    if (m_finishRequested || m_abortUnit)
        return WaitEnd::UserAborted;
    lblAction->setText(PromptFor(m_state.LangIni, prompt).action);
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
    if (m_wait)
        m_wait->End(end);
}

void TfrmWriteSeries::btnAbortUnitClick()
{
    m_abortUnit = true;
    EndWait(WaitEnd::UserAborted);
}

void TfrmWriteSeries::btnRetryClick()
{
    if (m_pauseLoop) {
        m_retry = true;
        m_pauseLoop->quit();
    }
}

void TfrmWriteSeries::btnFinishClick()
{
    m_finishRequested = true;
    EndWait(WaitEnd::UserAborted);
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

void TfrmWriteSeries::reject()
{
    if (Running())
        btnAbortUnitClick();
    else
        QDialog::reject();
}

void TfrmWriteSeries::closeEvent(QCloseEvent *event)
{
    if (!Running()) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    m_closeRequested = true;
    btnFinishClick();
}
