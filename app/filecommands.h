#pragma once

#include "app/filechooser.h"
#include "config/programsettings.h"
#include "config/savefile.h"
#include "model/progdata.h"

#include <QString>

#include <optional>

class EditorHost;
class RecentConfigurations;
struct ProgrammerState;

// The File menu: New, Open, the recent configurations, Save, Save as, Change default config,
// dropped files and the unsaved-changes check. Every failure ends in a message and leaves the
// image, its file name, its origin and the files on disk as they were. A file opened or saved
// goes first in the recent configurations.
class FileCommands
{
public:
    // window: the parent of the file dialogs.
    FileCommands(EditorHost &host, ProgrammerState &state, QWidget &window, RecentConfigurations &recent);

    // Loads the default configuration. From a menu item, a missing default file is asked for
    // with the firmware type of the image being edited; otherwise with type 25.
    void New(bool fromMenuItem);
    void Open();
    // A path from the command line: refused with a message when it names no file that can be
    // opened under it (see IsMisdecodedFileName).
    void LoadConfiguration(const QString &path);
    // Opens a recent configuration; one that is gone is said so and leaves the list, one whose
    // name cannot be opened is refused (see LoadConfiguration).
    void OpenRecent(const QString &path);
    void ClearRecent();
    void Save();
    // True when the file was written.
    bool SaveAs();
    void ChangeDefaultConfig();
    // Full local paths of the dropped files (an empty text for anything that is not one).
    void DropFiles(const QStringList &paths);
    // True: the application may end. Asks to save when the editor differs from the last
    // loaded or saved image; stays when that save did not happen.
    bool CheckUnsavedChanges();
    // Writes a setting and says on the status bar and in the diagnostic log when the settings
    // file refused it.
    void WriteSetting(const QString &key, const QString &value);
    void ReportSettingsWrite(const ProgramSettings::Written &written);

    // Converts the editor into image; when it cannot, says why and answers false.
    bool ConvertEditorInto(ImageBytes &image);

private:
    QString Text(const char *key) const;
    QString ProductTypeName() const;
    void ShowError(const char *key);
    void ShowNamedStatus(const char *key, const QString &path);
    bool RefusesName(const QString &path);
    std::optional<QString> ChooseConfiguration(FileChooser &dialog, const QString &title, const QString &folder,
                                               const QString &name);
    std::optional<QString> ChooseDefaultConfig(QString candidate, const QString &productType);
    void Load(const QString &path, bool settleFirst);
    bool ChooseAndWrite();
    bool Write(const QString &path);
    void Remember(const QString &path);
    void ShowRecentListError(const SaveResult &result);

    EditorHost &m_host;
    ProgrammerState &m_state;
    RecentConfigurations &m_recent;
    FileChooser odlgOpenBinFile;  // Open and Change default config
    FileChooser sdlgSaveBinFile;  // Save as
};
