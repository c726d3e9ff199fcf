/*
 * Implements the main editor window. The constructor builds the generated form, creates the field
 * controls over the page control, sets up controls and shortcuts, connects the handlers, then runs
 * FormCreate. FormCreate finds the folders and settings, chooses and applies a language, loads the
 * default configuration and applies the command line, in that order. Menu actions go through
 * WindowCommand, which drops them while a device job runs and otherwise reports their errors
 * through ErrorReport. FitEditor keeps the window's least size in step with the editor's layout;
 * layout requests and screen changes both trigger it. Closing the window passes through MayQuit
 * unless Exit has already confirmed it.
 */
#include "app/frmedit.h"
#include "ui_frmedit.h"

#include "app/commandline.h"
#include "app/fieldcontrols.h"
#include "config/datafolders.h"
#include "config/defaultconfiguration.h"
#include "app/errorreport.h"
#include "app/frmabout.h"
#include "lang/installlanguage.h"
#include "lang/linebreaks.h"
#include "lang/textformat.h"
#include "link/debuglog.h"
#include "model/radioid.h"
#include "ui/balloonhint.h"
#include "ui/keyfilter.h"
#include "ui/langmessagedlg.h"
#include "ui/frmwriteseries.h"
#include "ui/modal.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
constexpr QSize EditorPagesMinimumSize(574, 465);

const QString NoLanguageFileText = QStringLiteral(
    "No language files (*.lang) was found in COMMON APPDATA folder.\n\r"
    "Try re-install VANTIRO Programmer or contact QELT Electronics.");
const QString InstallLanguageNotFoundText = QStringLiteral(
    "The install language was not found.\n\r"
    "VANTIRO Programmer will start in '%0:s'.\n\r"
    "Click File-Language to select other language(s).");

// The two start-up messages shown before any language is loaded.
void showBuiltInMessage(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QApplication::applicationName(), UnifyLineBreaks(text), QMessageBox::Ok, parent);
    Modal::exec(box);
}
} // namespace

template<typename F>
void TfrmEdit::Command(F &&command)
{
    // An error inside one command is reported with this window as parent. FormCreate relies on
    // this so that one failing start-up step does not stop the later ones.
    ErrorReport::guarded(this, std::forward<F>(command));
}

void TfrmEdit::WindowCommand(const std::function<void()> &command)
{
    // While a device job runs, the command is dropped silently. This covers menu items, language
    // choice and closing: a close asked for then is refused.
    if (m_device && m_device->Running())
        return;
    Command(command);
}

TfrmEdit::TfrmEdit(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      tmrPollQmvInfo(new QTimer(this)),
      bllnHint(new BalloonHint(this)),
      ui(std::make_unique<Ui::TfrmEdit>()),
      m_editorScroll(new QScrollArea(this)),
      m_statusText(new QLabel(this)),
      m_languageGroup(new QActionGroup(this))
{
    ui->setupUi(this);
    // Must exist before SetupControls and ConnectHandlers, which look up edits, lists and bit
    // boxes through it.
    m_fields = std::make_unique<FieldControls>(*this, *ui->pgcEdit);
    SetupControls();
    ConnectHandlers();
    FormCreate(arguments);
}

TfrmEdit::~TfrmEdit() = default;

void TfrmEdit::SetupControls()
{
    // The editor is never smaller than the classic 572 x 486 one, so the layout technicians know
    // stays put in short languages; on a screen too small for it (200 % on a laptop) it scrolls.
    ui->pgcEdit->setMinimumSize(EditorPagesMinimumSize);
    m_editorScroll->setObjectName(QStringLiteral("scrEditor"));
    m_editorScroll->setFrameShape(QFrame::NoFrame);
    m_editorScroll->setWidgetResizable(true);
    // The designer's central widget moves into the scroll area, which then becomes the central
    // widget.
    m_editorScroll->setWidget(takeCentralWidget());
    setCentralWidget(m_editorScroll);
    // Texts and the diagnostic controls change the editor's layout; the window follows it.
    m_editorScroll->widget()->installEventFilter(this);

    // Ctrl+PgDown and Ctrl+PgUp turn the pages as Ctrl+Tab and Ctrl+Shift+Tab do.
    const auto pageKey = [this](const char *name, QKeyCombination key, int step) {
        auto *turn = new QAction(this);
        turn->setObjectName(QLatin1String(name));
        turn->setShortcut(key);
        addAction(turn);
        connect(turn, &QAction::triggered, this, [this, step] {
            const int count = ui->pgcEdit->count();
            // Adding count before the modulo keeps the index non-negative. With 5 pages and index
            // 0, step -1 gives (0 - 1 + 5) % 5 = 4, the last page; step 1 on page 4 gives 0.
            ui->pgcEdit->setCurrentIndex((ui->pgcEdit->currentIndex() + step + count) % count);
        });
    };
    pageKey("actNextPage", Qt::CTRL | Qt::Key_PageDown, 1);
    pageKey("actPreviousPage", Qt::CTRL | Qt::Key_PageUp, -1);
    WindowShortcutsFirst::install(*this);

    ui->mnuFile->insertSeparator(ui->mnuFileLanguage->menuAction())->setObjectName(QStringLiteral("mnuDelimiter1"));
    // Starts disabled; ConnectHandlers refreshes the recent menu each time the File menu is about
    // to show.
    ui->mnuFileRecent->setEnabled(false);
    ui->mnuFileRecent->setToolTipsVisible(true);  // an item's whole path
    ui->mnuFile->insertSeparator(ui->mnuFileExit)->setObjectName(QStringLiteral("mnuDelimiter2"));
    // Only one language item is checked at a time; BuildLanguageMenu adds every language item to
    // this group.
    m_languageGroup->setExclusive(true);

    m_statusText->setObjectName(QStringLiteral("sbStatusText"));
    // Long status texts must not widen the window.
    m_statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->sbStatus->addWidget(m_statusText, 1);

    tmrPollQmvInfo->setObjectName(QStringLiteral("tmrPollQmvInfo"));
    tmrPollQmvInfo->setInterval(JobPoller::Interval);
    // The balloon hint belongs to the alarm type lists and the link mode.
    bllnHint->setObjectName(QStringLiteral("bllnHint"));
    bllnHint->attach(m_fields->LinkMode());
    // Alarm-type lists get the balloon hint. Each edit with a key filter gets the radio ID key
    // check when the filter is Hex, and the numeric one otherwise.
    for (const Parameters::Parameter &p : Parameters::all()) {
        if (p.list == Parameters::List::AlarmType)
            bllnHint->attach(m_fields->List(p));
        QLineEdit *edit = m_fields->Edit(p);
        if (edit && p.filter != Parameters::KeyFilter::None)
            KeyFilter::install(edit, p.filter == Parameters::KeyFilter::Hex ? ValidateRadioIdKeyPress : ValidateNumericKeyPress);
    }
}

// The change check a typed field gets: the radio ID's, the counts' (silent while an image is
// shown), or, for the other decimal fields, which hold one byte each, 0 to 255.
TfrmEdit::ChangeHandler TfrmEdit::ChangeCheckOf(const Parameters::Parameter &parameter)
{
    // A field without a key filter gets no change check, whatever its format, so ConnectHandlers
    // connects nothing for it.
    if (parameter.filter == Parameters::KeyFilter::None)
        return nullptr;
    switch (parameter.format) {
    case Parameters::Format::RadioId:
        return &TfrmEdit::edtRadioIdCodeChange;
    case Parameters::Format::Count:
        return &TfrmEdit::edtCheck_0_to_15_ValueChange;
    case Parameters::Format::Decimal:
        return &TfrmEdit::edtCheck_0_to_255_Value;
    default:
        return nullptr;
    }
}

void TfrmEdit::ConnectHandlers()
{
    connect(ui->mnuFileNew, &QAction::triggered, this,
            [this] { WindowCommand([this] { mnuFileNewClick(ui->mnuFileNew); }); });
    connect(ui->mnuFileOpen, &QAction::triggered, this, [this] { WindowCommand([this] { mnuFileOpenClick(); }); });
    connect(ui->mnuFileSave, &QAction::triggered, this, [this] { WindowCommand([this] { mnuFileSaveClick(); }); });
    connect(ui->mnuFileSaveAs, &QAction::triggered, this, [this] { WindowCommand([this] { mnuFileSaveAsClick(); }); });
    connect(ui->mnuFileChangeDefaultConfig, &QAction::triggered, this,
            [this] { WindowCommand([this] { mnuFileChangeDefaultConfigClick(); }); });
    connect(ui->mnuFileExit, &QAction::triggered, this, [this] { WindowCommand([this] { mnuFileExitClick(); }); });
    connect(ui->mnuFileRecentClear, &QAction::triggered, this,
            [this] { WindowCommand([this] { mnuFileRecentClearClick(); }); });
    connect(ui->mnuFilePrint, &QAction::triggered, this, [this] { WindowCommand([this] { mnuFilePrintClick(); }); });
    connect(ui->mnuFileExportSheet, &QAction::triggered, this,
            [this] { WindowCommand([this] { mnuFileExportSheetClick(); }); });
    // Goes through Command, not WindowCommand, so the recent list is refreshed even while a device
    // job runs.
    connect(ui->mnuFile, &QMenu::aboutToShow, this, [this] { Command([this] { RefreshRecentMenu(); }); });

    for (const Parameters::Parameter &p : Parameters::all()) {
        QLineEdit *edit = m_fields->Edit(p);
        // The handler is a member pointer, called through this->*handler with the edit as sender,
        // on every text change, with any error reported by Command.
        if (const ChangeHandler handler = ChangeCheckOf(p); edit && handler)
            connect(edit, &QLineEdit::textChanged, this,
                    [this, edit, handler] { Command([&] { (this->*handler)(edit); }); });
    }

    // toggled also fires when the box is changed from code, so the enabled state follows every
    // change of the box.
    connect(ui->cbDeliveryDateWrite, &QCheckBox::toggled, this, [this] { Command([this] { cbDeliveryDateWriteClick(); }); });
    connect(ui->cbProductBitsWrite, &QCheckBox::toggled, this, [this] { Command([this] { cbProductBitsWriteClick(); }); });
}

void TfrmEdit::AttachAboutBox(TfrmAbout &about)
{
    m_aboutBox = &about;
    // Help > About is connected only here, so mnuHelpAboutClick never runs before m_aboutBox has
    // been set.
    connect(ui->mnuHelpAbout, &QAction::triggered, this, [this] { WindowCommand([this] { mnuHelpAboutClick(); }); });
}

void TfrmEdit::mnuHelpAboutClick()
{
    m_aboutBox->ShowAbout(m_state.LangIni, m_state.Link, *this);
}

void TfrmEdit::FormCreate(const QStringList &arguments)
{
    // Resets the coded-lists part of the shared state to its default value before anything fills
    // it.
    static_cast<CodedLists &>(m_state) = {};
    m_state.LanguageFileList.clear();
    m_state.Loading = false;

    m_state.LanguageFolder = DataFolders::GetLanguageFolder();
    m_state.ConfigFolder = DataFolders::GetConfigFolder();
    // The copy's result is kept and reported only after the language has been applied, so the
    // message can use the language's texts.
    const SaveResult defaultCopied = DataFolders::ProvisionDefaultConfiguration(m_state.ConfigFolder);

    m_state.SettingsFile.Open(m_state.LanguageFolder);
    const DefaultConfiguration defaultConfiguration = FindDefaultConfiguration(m_state.SettingsFile, m_state.ConfigFolder);
    m_state.DefaultConfigPath = defaultConfiguration.path;
    m_state.OpenSaveDirectory = m_state.SettingsFile.Read(ProgramSettings::OpenSaveDirectoryKey);
    // An empty stored directory falls back to the configuration folder.
    if (m_state.OpenSaveDirectory.isEmpty())
        m_state.OpenSaveDirectory = m_state.ConfigFolder;

    m_state.LangIni.SetLanguageFolder(m_state.LanguageFolder, DataFolders::ShippedDataFolder());
    // With no origin yet, UpdateFormCaption shows no file or source prefix.
    m_state.CurrentData.Origin = ProgData::OriginNone;

    // Reported once the language is known and New has had its say on the status bar.
    QList<ProgramSettings::Written> settingsWritten;
    // With no language files, no language is chosen or applied, the language menu stays empty and
    // neither setting is written; start-up still goes on to New and the command line.
    if (m_state.LangIni.ListLanguageFiles(m_state.LanguageFileList) == 0) {
        showBuiltInMessage(this, QMessageBox::Critical, NoLanguageFileText);
    } else {
        ChooseLanguage();
        BuildLanguageMenu();
        // Both writes are collected here and reported only after New and the command line, so
        // their status text is not overwritten.
        settingsWritten.append(m_state.SettingsFile.Write(ProgramSettings::LanguageKey, m_state.LanguageFile));
        settingsWritten.append(m_state.SettingsFile.Write(ProgramSettings::DefaultConfigKey, defaultConfiguration.setting));
        // Each step that can fail on a broken language file reports its error on its own, so
        // the rest of the start-up still runs.
        Command([this] {
            ApplyLanguage(m_state.LangIni.LanguageFilePath(m_state.LanguageFile));
            UpdateFormCaption();
        });
    }
    // A false SaveResult means the default configuration could not be copied.
    if (!defaultCopied)
        Command([&] { ReportDefaultConfigurationNotCopied(defaultCopied); });

    m_state.CurrentData.Image[MemoryMap::ProductType] = 66;
    m_state.CurrentData.Image[MemoryMap::FirmwareType] = 25;
    // These two bytes are set before the first New, which is called with the window, not the menu
    // item, as sender.
    Command([this] { mnuFileNewClick(this); });

    // Runs after New, so a configuration named on the command line is loaded over the default one.
    Command([&] { ApplyCommandLine(arguments); });
    for (const ProgramSettings::Written &written : settingsWritten)
        m_fileCommands.ReportSettingsWrite(written);
    setAcceptDrops(true);
    // Follows DebugViewAll, which ApplyCommandLine has just set.
    m_fields->SetDebugVisible(m_state.DebugViewAll);

    ui->pgcEdit->setCurrentWidget(ui->tbsRadio);
    ui->pgcEdit->setTabVisible(ui->pgcEdit->indexOf(ui->tbsInfo), true);
    // Centred at the size its texts in the chosen language and the diagnostic controls give it.
    CentreOnScreen();
}

// Meanwhile the shipped default configuration stands in for the copy.
void TfrmEdit::ReportDefaultConfigurationNotCopied(const SaveResult &copied)
{
    const QString target = m_state.ConfigFolder + DataFolders::DefaultConfigurationName;
    DebugOutput(QStringLiteral("Default configuration not copied to ") + target + QStringLiteral(": ") + copied.reason);
    const QString pattern
        = m_state.LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("MESSAGE-DEFAULT_CONFIG_NOT_COPIED_TO_NN_NN"));
    LangMessageDlg(FormatText(pattern, {target, copied.reason}), DialogType::Error, DialogButton::Ok);
}

void TfrmEdit::FitEditor()
{
    // The editor's layout in this language, with these controls: the window's least size, less
    // what the screen lacks, which the editor then scrolls.
    QWidget *editor = m_editorScroll->widget();
    // The larger of the editor's preferred and least sizes becomes its minimum, so the scroll area
    // scrolls the editor rather than squeezing it.
    const QSize layout = editor->sizeHint().expandedTo(editor->minimumSizeHint());
    editor->setMinimumSize(layout);
    // The window needs the editor's layout plus the heights of the menu bar and the status bar.
    const QSize whole = layout + QSize(0, menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen *shown = screen()) {
        // Before the window is first shown its frame is unknown: a title bar's height stands in.
        QSize frame = frameGeometry().size() - geometry().size();
        if (frame.isEmpty())
            frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
        // The room is the screen's available area less the frame; with no screen it stays
        // unbounded.
        room = shown->availableGeometry().size() - frame;
    }
    // Suppose whole is 600 x 800 and room is 1280 x 700: least becomes 600 x 700. Being shorter
    // than whole, it is widened by the vertical scroll bar's width, for example 17, giving 617 x
    // 700, but never wider than room.
    QSize least = whole.boundedTo(room);
    // Scrolling up and down, the editor keeps its width beside the scroll bar.
    if (least.height() < whole.height())
        least.setWidth(std::min(room.width(), least.width() + m_editorScroll->verticalScrollBar()->sizeHint().width()));
    setMinimumSize(least);
    // The current size grows to at least the least size and never beyond room, so a size the user
    // chose that is larger still survives a relayout.
    resize(size().expandedTo(least).boundedTo(room));
}

void TfrmEdit::CentreOnScreen()
{
    const QScreen *shown = screen();
    if (!shown)
        return;
    FitEditor();
    // Starts at the least size that FitEditor has just set, then centres in the screen's available
    // area.
    resize(minimumSize());
    const QRect area = shown->availableGeometry();
    // With an available area of 1920 x 1040 at the origin and a 700 x 600 window, it moves to
    // (610, 220).
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void TfrmEdit::ChooseLanguage()
{
    // The language stored in the settings comes first; if that is empty, the install language is
    // used.
    m_state.LanguageFile = m_state.SettingsFile.Read(ProgramSettings::LanguageKey);
    if (m_state.LanguageFile.isEmpty())
        m_state.LanguageFile = InstallLanguageFile(m_state.LanguageFileList);
    bool fallback = false;
    m_state.LanguageFile = ListIni::ChooseLanguageFile(m_state.LanguageFileList, m_state.LanguageFile, fallback);
    // When ChooseLanguageFile could not use the wanted file, it sets fallback, and the built-in
    // message names the language it picked instead.
    if (fallback)
        showBuiltInMessage(this, QMessageBox::Information,
                           FormatText(InstallLanguageNotFoundText, {LanguageDisplayName(m_state.LanguageFile)}));
}

void TfrmEdit::BuildLanguageMenu()
{
    for (qsizetype i = 0; i < m_state.LanguageFileList.size(); ++i) {
        const QString &name = m_state.LanguageFileList[i];
        QAction *item = ui->mnuFileLanguage->addAction(LanguageDisplayName(name));
        item->setObjectName(QStringLiteral("Language_") + QString::number(i));
        item->setCheckable(true);
        // The item's data is its index in LanguageFileList; only the item for the current language
        // file starts checked.
        item->setData(int(i));
        item->setChecked(name == m_state.LanguageFile);
        m_languageGroup->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, item] { WindowCommand([this, item] { LanguageMenuItemClick(item); }); });
    }
    ui->mnuFileLanguage->setEnabled(true);
}

void TfrmEdit::ApplyCommandLine(const QStringList &arguments)
{
    const CommandLine commandLine = ProcessCommandLine(arguments);
    m_state.DebugViewAll = commandLine.DebugViewAll;
    if (commandLine.DebugWriteProduct)
        ui->cbProductBitsWrite->setVisible(true);
    if (commandLine.DebugWriteDeliveryDate)
        ui->cbDeliveryDateWrite->setVisible(true);
    // An empty name means the command line named no configuration file.
    if (!commandLine.ConfigurationFile.isEmpty())
        m_fileCommands.LoadConfiguration(commandLine.ConfigurationFile);
}

void TfrmEdit::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Moved to another screen, the window fits that one.
    if (windowHandle() && !m_followsScreen) {
        m_followsScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { FitEditor(); });
    }
    // Only a show started by the program, not a spontaneous one from the window system, announces
    // the language file path.
    if (!event->spontaneous())
        emit languageFileChanged(m_state.LangIni.LanguageFilePath(m_state.LanguageFile));
}

bool TfrmEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A layout request on the editor means its texts or controls changed its layout, so the
    // window's least size is worked out again.
    if (watched == m_editorScroll->widget() && event->type() == QEvent::LayoutRequest)
        FitEditor();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmEdit::closeEvent(QCloseEvent *event)
{
    // After Exit has confirmed, the close goes straight through. Otherwise MayQuit is asked
    // through WindowCommand; while a device job runs, leave stays false and the close is refused.
    bool leave = m_exitConfirmed;
    if (!leave)
        WindowCommand([&] { leave = MayQuit(); });
    if (leave)
        event->accept();
    else
        event->ignore();
}

bool TfrmEdit::MayQuit()
{
    // The write-series dialog, if there is one, is asked first. Only when it may leave its waiting
    // rows does the unsaved-changes check, which may ask to save, run.
    return (!m_writeSeriesDialog || m_writeSeriesDialog->MayLeaveWaitingRows()) && m_fileCommands.CheckUnsavedChanges();
}

void TfrmEdit::mnuFileExitClick()
{
    if (!MayQuit())
        return;
    // The close that follows must not ask again.
    m_exitConfirmed = true;
    // With m_exitConfirmed set, closeEvent accepts this close without calling MayQuit again.
    close();
}

ModalResult TfrmEdit::LangMessageDlg(const QString &text, DialogType type, DialogButtons buttons, int /*helpContext*/)
{
    return ::LangMessageDlg(m_state.LangIni, this, text, type, buttons);
}

void TfrmEdit::SetStatusText(const QString &text)
{
    m_statusText->setText(text);
}

QString TfrmEdit::StatusText() const
{
    return m_statusText->text();
}

void TfrmEdit::UpdateFormCaption()
{
    static const QString common = QStringLiteral("COMMON");
    // A product code that has no text in the list leaves the product out of the title.
    const QString product = CodedList::TextOfCode(m_state.ProductTypeList, m_state.CurrentData.Image[MemoryMap::ProductType]);
    QString prefix;
    switch (m_state.CurrentData.Origin) {
    case ProgData::OriginNew:
        prefix = m_state.LangIni.GetText(common, QStringLiteral("FORM_CAPTION-DEFAULT")) + QStringLiteral(" - ");
        break;
    case ProgData::OriginLoaded:
    case ProgData::OriginSaved:
        prefix = QFileInfo(m_state.CurrentData.FileName).fileName() + QStringLiteral(" - ");
        break;
    case ProgData::OriginDevice:
        prefix = m_state.LangIni.GetText(common, QStringLiteral("FORM_CAPTION-READ_FROM_DEVICE")) + QStringLiteral(" - ");
        break;
    default:
        break;
    }
    const QString title = m_state.LangIni.GetText(common, QStringLiteral("TEXT-APPLICATION_TITLE"));
    // A configuration loaded from a.bin gives "a.bin - product - application title"; with no
    // origin and no product text, only the application title remains.
    setWindowTitle(product.isEmpty() ? prefix + title : prefix + product + QStringLiteral(" - ") + title);
}

void TfrmEdit::ShowRangeMessage(const QString &lowest, const QString &highest)
{
    const QString pattern = m_state.LangIni.GetText(QStringLiteral("COMMON"),
                                            QStringLiteral("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"));
    LangMessageDlg(FormatText(pattern, {lowest, highest}), DialogType::Error, DialogButton::Ok);
}

void TfrmEdit::CheckRange(QObject *sender, int lowest, int highest)
{
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (!edit)
        return;
    bool ok = false;
    // Text that is not a number, including an empty field, counts as 0 and is checked as 0.
    int value = edit->text().toInt(&ok);
    if (!ok)
        value = 0;
    if (value < lowest || value > highest) {
        ShowRangeMessage(QString::number(lowest), QString::number(highest));
        // Clearing changes the text again, so the same check runs once more on the now empty
        // field.
        edit->clear();
    }
}

void TfrmEdit::edtCheck_0_to_255_Value(QObject *sender)
{
    CheckRange(sender, EditorRange::Lowest, EditorRange::ByteHighest);
}

void TfrmEdit::edtCheck_0_to_15_ValueChange(QObject *sender)
{
    // The count fields are not checked while an image is being loaded into the editor.
    if (m_state.Loading)
        return;
    CheckRange(sender, EditorRange::Lowest, EditorRange::CountHighest);
}

void TfrmEdit::edtRadioIdCodeChange(QObject *sender)
{
    if (!m_state.Loading)
        edtCheck_0001_to_FFFE_ValueChange(sender);
}

void TfrmEdit::edtCheck_0001_to_FFFE_ValueChange(QObject *sender)
{
    if (m_state.Loading)
        return;
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (!edit)
        return;
    if (RadioId::IsOutOfEditorRange(edit->text())) {
        ShowRangeMessage(RadioId::LowestText, RadioId::HighestText);
        edit->clear();
    }
}

void TfrmEdit::cbDeliveryDateWriteClick()
{
    ui->edtDeliveryDate->setEnabled(ui->cbDeliveryDateWrite->isChecked());
}

void TfrmEdit::cbProductBitsWriteClick()
{
    // The product bit boxes can be edited only while the write box is checked; find's result is
    // dereferenced, so the parameter must exist.
    for (QCheckBox *box : m_fields->BitBoxes(*Parameters::find(u"product_bits")))
        box->setEnabled(ui->cbProductBitsWrite->isChecked());
}

void TfrmEdit::ResetWriteOptions()
{
    // Each unlock box that is found by its object name is unchecked; a name with no matching box
    // is skipped.
    for (const char *name : Parameters::UnlockBoxes()) {
        if (auto *box = findChild<QCheckBox *>(QLatin1String(name)))
            box->setChecked(false);
    }
}
