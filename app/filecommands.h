#pragma once

#include "config/programsettings.h"

#include <QString>

#include <optional>

class EditorHost;
class QFileDialog;
struct ProgrammerState;

// The File menu: New, Open, Save, Save as, Change default config, dropped files and the
// unsaved-changes check. Every failure ends in a message and leaves the image, its file name,
// its origin and the files on disk as they were.
class FileCommands
{
public:
    // open: the dialog of Open and Change default config; save: the dialog of Save as.
    FileCommands(EditorHost &host, ProgrammerState &state, QFileDialog &open, QFileDialog &save);

    // Loads the default configuration. From a menu item, a missing default file is asked for
    // with the firmware type of the image being edited; otherwise with type 25.
    void New(bool fromMenuItem);
    void Open();
    // A path from the command line: refused with a message when it names no file that can be
    // opened under it (see IsMisdecodedFileName).
    void LoadConfiguration(const QString &path);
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

private:
    QString Text(const char *key) const;
    QString ProductTypeName() const;
    void ShowError(const char *key);
    void ShowNamedStatus(const char *key, const QString &path);
    bool RefusesName(const QString &path);
    std::optional<QString> ChooseFile(QFileDialog &dialog, const QString &title, const QString &folder,
                                      const QString &name);
    std::optional<QString> ChooseDefaultConfig(QString candidate, const QString &productType);
    void Load(const QString &path, bool settleFirst);
    bool ConvertForSave();
    bool ChooseAndWrite();
    bool MayReplace(const QString &path);
    bool Write(const QString &path);

    EditorHost &m_host;
    ProgrammerState &m_state;
    QFileDialog &m_open;
    QFileDialog &m_save;
};
