/*
 * Carries out the File menu on the shared ProgrammerState: New, Open, recent files, dropped files,
 * Save, Save As, the default configuration and the unsaved-changes check at exit. A load goes
 * through LoadImageFile into the current image, then the snapshot, Origin, caption and editor
 * conversion. A save first converts the editor into the image, then SaveImageFile. Origin decides
 * whether Save writes to the known file name or falls back to Save As. Two file dialogs live as
 * long as this object, and the open/save folder and recent list follow each successful choice or
 * write.
 */
#include "app/filecommands.h"

#include "app/recentconfigurations.h"
#include "ui/editorhost.h"
#include "ui/programmerstate.h"
#include "config/imagefile.h"
#include "config/savefile.h"
#include "lang/listini.h"
#include "lang/textformat.h"
#include "link/debuglog.h"
#include "model/editorfields.h"
#include "ui/langmessagedlg.h"
#include "ui/outcomemessage.h"
#include "ui/chosenfile.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString FileSection = QStringLiteral("FILE");
const QString Extension = QStringLiteral(".vantiro");
// A dropped file smaller than one image is refused before any load is tried.
constexpr qint64 MinimumDroppedSize = MemoryMap::ImageSize;

QString namePart(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString folderPart(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Kept with its trailing separator, like the configuration folder it starts as.
QString openSaveFolderOf(const QString &path)
{
    const QString folder = folderPart(path);
    // Example: "/data/a.vantiro" gives "/data/", while a root folder that already ends in "/" is
    // kept as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// A name typed without any extension gets the configuration file's.
QString withDefaultExtension(const QString &path)
{
    // Only the name part is checked, so a dot in a folder does not count: "cfg.d/unit" becomes
    // "cfg.d/unit.vantiro", while "unit.bin" stays.
    return namePart(path).contains(u'.') ? path : path + Extension;
}

bool isConfigurationFile(const QString &path)
{
    // The suffix is compared without its dot and in any letter case; the size is checked too, and
    // both must hold for a drop to load.
    return QFileInfo(path).suffix().compare(Extension.mid(1), Qt::CaseInsensitive) == 0
           && DiskFileSize(path) >= MinimumDroppedSize;
}
} // namespace

FileCommands::FileCommands(EditorHost &host, ProgrammerState &state, QWidget &window, RecentConfigurations &recent)
    : m_host(host),
      m_state(state),
      m_recent(recent),
      odlgOpenBinFile(window, "odlgOpenBinFile", QFileDialog::AcceptOpen),
      sdlgSaveBinFile(window, "sdlgSaveBinFile", QFileDialog::AcceptSave)
{
}

QString FileCommands::Text(const char *key) const
{
    return m_state.LangIni.GetText(FileSection, QString::fromLatin1(key));
}

QString FileCommands::ProductTypeName() const
{
    return CodedList::TextOfCode(m_state.ProductTypeList, m_state.CurrentData.Image[MemoryMap::ProductType]);
}

void FileCommands::ShowError(const char *key)
{
    m_host.LangMessageDlg(Text(key), DialogType::Error, DialogButton::Ok);
}

void FileCommands::ShowNamedStatus(const char *key, const QString &path)
{
    m_host.SetStatusText(FormatText(Text(key), {namePart(path)}));
}

bool FileCommands::RefusesName(const QString &path)
{
    return RefusesFileName(m_host, m_state.LangIni, path);
}

void FileCommands::WriteSetting(const QString &key, const QString &value)
{
    ReportSettingsWrite(m_state.SettingsFile.Write(key, value));
}

void FileCommands::ReportSettingsWrite(const ProgramSettings::Written &written)
{
    // Every failed attempt is logged, even when a later one succeeded.
    for (const ProgramSettings::Attempt &attempt : written.attempts) {
        if (!attempt.result)
            DebugOutput(QStringLiteral("Settings file ") + attempt.file + QStringLiteral(" cannot be written: ")
                        + attempt.result.reason);
    }
    // No attempts means nothing to report on the status bar.
    if (written.attempts.isEmpty())
        return;
    const ProgramSettings::Attempt &first = written.attempts.constFirst();
    // When nothing was saved, the status names the first file and its reason; when only a later
    // attempt succeeded, it adds the last file, where the settings were kept.
    if (!written.saved()) {
        m_host.SetStatusText(FormatText(Text("STATUS-SETTINGS_NN_NOT_SAVED_NN"), {first.file, first.result.reason}));
    } else if (written.attempts.size() > 1) {
        const QString &own = written.attempts.constLast().file;
        DebugOutput(QStringLiteral("Settings kept in ") + own);
        m_host.SetStatusText(FormatText(Text("STATUS-SETTINGS_NN_NOT_WRITABLE_NN_KEPT_IN_NN"),
                                        {first.file, first.result.reason, own}));
    }
}

// The list is the user's convenience: a list that cannot be kept must not turn an open or a save
// that worked into a failure, so it is only logged.
void FileCommands::Remember(const QString &path)
{
    if (const SaveResult result = m_recent.Add(path); !result)
        qWarning("The recent configurations cannot be saved to %s: %s",
                 qUtf8Printable(QDir::toNativeSeparators(m_recent.FileName())), qUtf8Printable(result.reason));
}

void FileCommands::ShowRecentListError(const SaveResult &result)
{
    // Unlike Remember, an explicit change to the list reports its failure in a box.
    if (!result)
        m_host.LangMessageDlg(FormatText(Text("MESSAGE-RECENT_LIST_NN_NOT_SAVED_NN"),
                                         {QDir::toNativeSeparators(m_recent.FileName()), result.reason}),
                              DialogType::Error, DialogButton::Ok);
}

std::optional<QString> FileCommands::ChooseConfiguration(FileChooser &dialog, const QString &title,
                                                         const QString &folder, const QString &name)
{
    const std::optional<QString> chosen = dialog.Choose(
        title, Text("FILTER-DEVICE_CONFIGURATION_FILE") + QStringLiteral(" (*") + Extension + u')', folder, name);
    // A cancelled dialog, an empty path or a refused name all count as no choice.
    if (!chosen || chosen->isEmpty() || RefusesName(*chosen))
        return std::nullopt;
    return chosen;
}

void FileCommands::New(bool fromMenuItem)
{
    if (m_state.Loading)
        return;
    ProgData &current = m_state.CurrentData;
    // From the menu the edited image's firmware type is kept; otherwise, or when that type is
    // unsupported, 25 is used instead.
    int firmwareType = fromMenuItem ? current.Image[MemoryMap::FirmwareType] : 0;
    if (!MemoryMap::IsSupportedFirmware(firmwareType))
        firmwareType = 25;

    // The wanted type is written into the current image first because ChangeDefaultConfig takes
    // the type it asks for from that image.
    if (!exists(m_state.DefaultConfigPath)) {
        current.Image[MemoryMap::FirmwareType] = static_cast<std::uint8_t>(firmwareType);
        ChangeDefaultConfig();
    }
    const QString &path = m_state.DefaultConfigPath;
    if (!LoadImageFile(path, current.Image)) {
        // A default file still missing means the user gave up choosing one: nothing to add.
        if (exists(path))
            ShowError("MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION");
        return;
    }
    current.TakeSnapshot();
    m_host.ResetWriteOptions();
    m_host.ReportConversionResult(m_host.ConvertMemoryToForm(current.Image), current.Image, QStringLiteral("COMMON"));
    // With no file name and Origin set to OriginNew, a later Save goes through Save As.
    current.FileName.clear();
    current.Origin = ProgData::OriginNew;
    m_host.UpdateFormCaption();
    ShowNamedStatus("STATUS-CONFIGURATION_NN_LOADED", path);
}

void FileCommands::Open()
{
    const ProgData &current = m_state.CurrentData;
    const bool unnamed = current.FileName.isEmpty();
    // The dialog opens on the current file's folder and name, or on the remembered open/save
    // folder when the configuration has no name.
    QString folder = unnamed ? m_state.OpenSaveDirectory : folderPart(current.FileName);
    QString name = unnamed ? QString() : namePart(current.FileName);
    for (;;) {
        const std::optional<QString> chosen = ChooseConfiguration(odlgOpenBinFile, Text("TITLE-OPEN"), folder, name);
        if (!chosen)
            return;
        // The folder is remembered even when the chosen name later turns out not to exist.
        m_state.OpenSaveDirectory = openSaveFolderOf(*chosen);
        QString path = *chosen;
        // A name without an extension is tried again with it; only when neither exists does the
        // dialog reopen, on the folder and name last tried.
        if (!exists(path))
            path = withDefaultExtension(path);
        if (exists(path)) {
            LoadConfiguration(path);
            return;
        }
        folder = folderPart(path);
        name = namePart(path);
    }
}

void FileCommands::LoadConfiguration(const QString &path)
{
    if (!RefusesName(path))
        Load(path, false);
}

void FileCommands::OpenRecent(const QString &path)
{
    // Kept in the list: the file may well be there, under a name this program cannot use.
    if (RefusesName(path))
        return;
    if (exists(path)) {
        LoadConfiguration(path);
        return;
    }
    // A recent file that is gone is reported, then removed from the list.
    m_host.LangMessageDlg(FormatText(Text("MESSAGE-RECENT_CONFIGURATION_NN_NOT_FOUND"), {QDir::toNativeSeparators(path)}),
                          DialogType::Error, DialogButton::Ok);
    ShowRecentListError(m_recent.Remove(path));
}

void FileCommands::ClearRecent()
{
    ShowRecentListError(m_recent.Clear());
}

// settleFirst: let the window handle its queued events after the caption refresh and before
// the editor is filled (a drop arrives in the middle of the drag source's own handling).
void FileCommands::Load(const QString &path, bool settleFirst)
{
    ProgData &current = m_state.CurrentData;
    // On failure the file name, origin and caption stay as they were.
    if (!LoadImageFile(path, current.Image)) {
        ShowError("MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION");
        return;
    }
    current.FileName = path;
    current.TakeSnapshot();
    current.Origin = ProgData::OriginLoaded;
    // Remembered before the editor is filled, so the file joins the recent list even when the
    // conversion reports a problem.
    Remember(path);
    m_host.UpdateFormCaption();
    m_host.ResetWriteOptions();
    if (settleFirst)
        m_host.ProcessPendingEvents();
    const int result = m_host.ConvertMemoryToForm(current.Image);
    // Only a fully converted image gets the loaded status; any other result is reported in the
    // words of the COMMON section.
    if (result == EditorMapping::Converted)
        ShowNamedStatus("STATUS-CONFIGURATION_NN_LOADED", path);
    else
        m_host.ReportConversionResult(result, current.Image, QStringLiteral("COMMON"));
}

bool FileCommands::ConvertEditorInto(ImageBytes &image)
{
    const int result = m_host.ConvertFormToMemory(image);
    if (result == EditorMapping::Converted)
        return true;
    if (result == EditorMapping::UnsupportedFirmwareToImage) {
        // The same words as when such an image is opened.
        m_host.ReportConversionResult(EditorMapping::UnsupportedFirmwareToForm, image, QStringLiteral("COMMON"));
        return false;
    }
    // The words a write uses when the editor holds a value it cannot store.
    ShowOutcome(m_host, m_state.LangIni, DeviceOperation::Write,
                {DeviceOutcome::ConversionRefused, {QString::number(result)}});
    return false;
}

bool FileCommands::Write(const QString &path)
{
    ProgData &current = m_state.CurrentData;
    // On failure the file name, snapshot and origin are left unchanged, so the configuration keeps
    // its previous target.
    const SaveResult saved = SaveImageFile(path, current.Image);
    if (!saved) {
        ShowError("MESSAGE-COULD_NOT_SAVE_CONFIGURATION");
        m_host.SetStatusText(FormatText(Text("STATUS-CONFIGURATION_NN_NOT_SAVED_NN"), {namePart(path), saved.reason}));
        return false;
    }
    current.FileName = path;
    // The snapshot marks these bytes as saved, and OriginSaved lets the next Save write here
    // without asking.
    current.TakeSnapshot();
    Remember(path);
    ShowNamedStatus("STATUS-CONFIGURATION_NN_SAVED", path);
    current.Origin = ProgData::OriginSaved;
    return true;
}

void FileCommands::Save()
{
    const ProgData &current = m_state.CurrentData;
    // Only a configuration that came from a file or went to one has a name to save to. Example:
    // after a read from the transmitter, Origin is OriginDevice, so Save asks for a name.
    if (current.Origin != ProgData::OriginLoaded && current.Origin != ProgData::OriginSaved) {
        SaveAs();
        return;
    }
    // A refused conversion has already shown its message, and nothing is written.
    if (ConvertEditorInto(m_state.CurrentData.Image))
        Write(current.FileName);
    m_host.UpdateFormCaption();
}

bool FileCommands::SaveAs()
{
    // A refused conversion ends the command before the dialog opens; the caption is refreshed in
    // every case.
    const bool written = ConvertEditorInto(m_state.CurrentData.Image) && ChooseAndWrite();
    m_host.UpdateFormCaption();
    return written;
}

bool FileCommands::ChooseAndWrite()
{
    const ProgData &current = m_state.CurrentData;
    const bool unnamed = current.FileName.isEmpty();
    const std::optional<QString> chosen
        = ChooseConfiguration(sdlgSaveBinFile, Text("TITLE-SAVE_AS"),
                     unnamed ? m_state.OpenSaveDirectory : folderPart(current.FileName),
                     unnamed ? QStringLiteral("*") + Extension : namePart(current.FileName));
    if (!chosen)
        return false;
    m_state.OpenSaveDirectory = openSaveFolderOf(*chosen);
    // Unlike Open, the extension is added whenever the name has none, even when a file without it
    // exists.
    const QString path = withDefaultExtension(*chosen);
    // The dialog never asks about replacing a file, so MayReplaceFile is the only check before
    // Write, with the read-only message as its text.
    return MayReplaceFile(m_host, m_state.LangIni, path, Text("MESSAGE-FILE_IS_READ_ONLY_COULD_NOT_SAVE"),
                          DialogType::Information)
           && Write(path);
}

void FileCommands::ChangeDefaultConfig()
{
    // Without a supported firmware type in the edited image there is no type to match, so nothing
    // happens.
    if (!MemoryMap::IsSupportedFirmware(m_state.CurrentData.Image[MemoryMap::FirmwareType]))
        return;
    const QString candidate = m_state.DefaultConfigPath;
    const QString productType = ProductTypeName();
    // The not-found message comes first; the chooser opens either way.
    if (!exists(candidate))
        m_host.LangMessageDlg(FormatText(Text("MESSAGE-CONFIG_NN_NOT_FOUND_SELECT_NEW_CONFIG_FOR_NN"),
                                         {candidate, productType}),
                              DialogType::Error, DialogButton::Ok);

    const std::optional<QString> accepted = ChooseDefaultConfig(candidate, productType);
    // A cancel keeps the old default path and clears the status bar.
    if (!accepted) {
        m_host.SetStatusText(QString());
        return;
    }
    m_state.DefaultConfigPath = *accepted;
    // The new default is kept in memory and written to the settings file; write problems go to the
    // log and the status bar.
    WriteSetting(ProgramSettings::DefaultConfigKey, *accepted);
    m_host.SetStatusText(FormatText(Text("STATUS-NEW_DEFAULT_CONFIG_FOR_NN_IS_NOW_NN"), {productType, namePart(*accepted)}));
}

// Asks until the user picks a loadable file of the edited image's firmware type, or gives up.
std::optional<QString> FileCommands::ChooseDefaultConfig(QString candidate, const QString &productType)
{
    const QString title = FormatText(Text("TITLE-SELECT_NEW_DEFAULT_CONFIG_FOR_NN"), {productType});
    const std::uint8_t wantedType = m_state.CurrentData.Image[MemoryMap::FirmwareType];
    // Candidates are loaded into CandidateData's image, so a wrong file never touches the
    // configuration being edited.
    ImageBytes &scratch = m_state.CandidateData.Image;
    for (;;) {
        const std::optional<QString> chosen
            = ChooseConfiguration(odlgOpenBinFile, title, folderPart(candidate), namePart(candidate));
        if (!chosen)
            return std::nullopt;
        candidate = *chosen;
        if (!exists(candidate))
            candidate = withDefaultExtension(candidate);
        // A name that does not exist even with the extension, or a file that does not load,
        // reopens the dialog without a message.
        if (!exists(candidate) || !LoadImageFile(candidate, scratch))
            continue;
        // The firmware type byte must equal the edited image's; otherwise Yes lets the user choose
        // again and anything else gives up.
        if (scratch[MemoryMap::FirmwareType] == wantedType)
            return candidate;
        const QString question = FormatText(Text("MESSAGE-ERROR_SELECTED_CONFIG_FILE_NN_IS_NOT_NN_TYPE"),
                                            {namePart(candidate), productType});
        if (m_host.LangMessageDlg(question, DialogType::Error, DialogButton::Yes | DialogButton::Cancel)
            != ModalResult::Yes)
            return std::nullopt;
    }
}

void FileCommands::DropFiles(const QStringList &paths)
{
    // No files and several files are refused alike.
    if (paths.size() != 1) {
        ShowError("MESSAGE-CANNOT_DRAG_DROP_MORE_THAN_ONE_CONFIG_FILE");
        return;
    }
    if (RefusesName(paths.first()))
        return;
    if (!isConfigurationFile(paths.first())) {
        ShowError("MESSAGE-DROPPED_FILE_IS_NOT_A_DEVICE_CONFIG_FILE");
        return;
    }
    // true lets the window handle its queued events before the editor is filled.
    Load(paths.first(), true);
}

bool FileCommands::CheckUnsavedChanges()
{
    if (m_host.HoldsUnsavedChanges(m_state.CurrentData)) {
        const ModalResult answer = m_host.LangMessageDlg(Text("MESSAGE-DO_YOU_WANT_TO_SAVE_CHANGES"),
                                                         DialogType::Information,
                                                         DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        // Leaving after a save that did not happen would lose the edits.
        const bool leave = answer == ModalResult::Yes ? SaveAs() : answer == ModalResult::No;
        if (!leave)
            return false;
    }
    // The open/save folder is written whenever leaving goes ahead, whether or not there were
    // changes.
    WriteSetting(ProgramSettings::OpenSaveDirectoryKey, m_state.OpenSaveDirectory);
    return true;
}
