#pragma once

#include "config/settingsfile.h"
#include "model/progdata.h"

#include <QString>
#include <QStringList>

#include <optional>

class FileCommandHost;
class ListIni;
class QFileDialog;

// The window's members the file commands read and change; all of them outlive the commands.
struct FileCommandContext
{
    ProgData &CurrentData;
    ProgData &CandidateData;  // scratch image of Change default config
    ::SettingsFile &SettingsFile;
    QString &DefaultConfigPath;
    QString &OpenSaveDirectory;
    const bool &Loading;
    const ListIni &LangIni;
    const QStringList &ProductTypeList;
    QFileDialog &odlgOpenBinFile;
    QFileDialog &sdlgSaveBinFile;
};

// The File menu: New, Open, Save, Save as, Change default config, dropped files and the
// unsaved-changes check. Every failure ends in a message and leaves the image, its file name,
// its origin and the files on disk as they were.
class FileCommands
{
public:
    FileCommands(FileCommandHost &host, const FileCommandContext &context);

    // Loads the default configuration. From a menu item, a missing default file is asked for
    // with the firmware type of the image being edited; otherwise with type 25.
    void New(bool fromMenuItem);
    void Open();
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

private:
    QString Text(const char *key) const;
    QString ProductTypeName() const;
    void ShowError(const char *key);
    void ShowNamedStatus(const char *key, const QString &path);
    std::optional<QString> ChooseFile(QFileDialog &dialog, const QString &title, const QString &folder,
                                      const QString &name);
    std::optional<QString> ChooseDefaultConfig(QString candidate, const QString &productType);
    void Load(const QString &path, bool settleFirst);
    bool ConvertForSave();
    bool ChooseAndWrite();
    bool MayReplace(const QString &path);
    bool Write(const QString &path);
    void WriteSetting(const QString &key, const QString &value);

    FileCommandHost &m_host;
    FileCommandContext m_context;
};
