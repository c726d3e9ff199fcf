#pragma once

#include <QString>

// The two per-machine data folders, each ending in "/": the language folder (language files
// and the settings file) below the application data folder, the configuration folder below
// the documents folder. The base folders are the XDG data home and the documents folder,
// overridden by the environment variables VANTIRO_APPDATA_DIR and VANTIRO_DOCUMENTS_DIR.
namespace DataFolders {
QString GetLanguageFolder();
QString GetConfigFolder();

// The folder of the shipped language files and default configuration: VANTIRO_SHARE_DIR, else
// ../share/vantiro-programmer/ beside the executable (the same in the build tree and installed).
QString ShippedDataFolder();

// Copies every shipped language file into the language folder and the shipped default
// configuration into the configuration folder where they are missing; never overwrites.
void ProvisionShippedData(const QString &languageFolder, const QString &configFolder);
} // namespace DataFolders
