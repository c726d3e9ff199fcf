#pragma once

#include "config/savefile.h"

#include <QFile>
#include <QString>

#include <optional>

// The two data folders, each ending in "/": the language folder (the user's own language files
// and the settings file) below the application data folder, the configuration folder below the
// documents folder. The base folders are the XDG data home and the documents folder, overridden
// by the environment variables VANTIRO_APPDATA_DIR and VANTIRO_DOCUMENTS_DIR. Folders created in
// the user's home get the usual permissions; below an overriding folder outside the home, which
// all users of the machine share, everyone may create files (sticky bit set).
namespace DataFolders {
// The settings file in the language folder, and the default configuration's name in the
// configuration folder and the shipped data folder.
inline const QString SettingsFileName = QStringLiteral("VantiroProg.ini");
inline const QString DefaultConfigurationName = QStringLiteral("Default_VANTIRO.vantiro");

QString GetLanguageFolder();
QString GetConfigFolder();
// The same two folders for a program that only reads there: nothing is created, so the folders
// may not exist.
QString LanguageFolderPath();
QString ConfigFolderPath();

// Whether path is the default configuration of a configuration folder, this one or one of
// another place (a data folder that has moved since): ".../QELT/VANTIRO Config/Default_VANTIRO.vantiro".
bool IsStandardDefaultConfiguration(const QString &path);

// The user's own settings file, for a user who may not write the one in a shared language
// folder: VantiroProg.ini below the XDG config home ("~/.config/QELT/VANTIRO Programmer/").
// Nothing is created.
QString OwnSettingsFile();

// The maker's and the program's folder, as they stand below a base folder such as the XDG config
// or state home: "QELT/VANTIRO Programmer".
QString ProgramSubfolder();

// Creates the folder and the missing folders above it, each given to the owner of the folder it
// is made in (see GiveToFolderOwner), with permissions where given. Whether the folder is there.
bool CreatePath(const QString &path, std::optional<QFile::Permissions> permissions = std::nullopt);

// The folder of the shipped language files and default configuration: VANTIRO_SHARE_DIR, else
// ../share/vantiro-programmer/ beside the executable (the same in the build tree and installed).
// Language files are read there in place.
QString ShippedDataFolder();

// Copies the shipped default configuration into the configuration folder when it is missing
// there, for the user to edit; never overwrites. The copy is saved as any configuration is, so a
// full disk or a file-size limit fails it with the reason; saved also when there is nothing to copy.
SaveResult ProvisionDefaultConfiguration(const QString &configFolder);
} // namespace DataFolders
