#pragma once

#include "config/programsettings.h"
#include "lang/listini.h"
#include "link/qmvlink.h"
#include "model/editorfields.h"
#include "model/progdata.h"

#include <QString>
#include <QStringList>

// The state every command of the main window shares: the language, the configuration being
// edited, the coded lists of the language in use (its base), the settings and folders and the
// QMV link. The main window owns it (as its base) and hands it
// to the File and Communication commands by reference.
struct ProgrammerState : CodedLists
{
    ListIni LangIni;
    ProgData CurrentData;
    ProgData CandidateData;  // scratch image of Change default config
    QStringList LanguageFileList;
    ProgramSettings SettingsFile;
    QString OpenSaveDirectory;
    QString LanguageFolder;
    QString ConfigFolder;
    QString LanguageFile;
    QString DefaultConfigPath;
    bool Loading = false;
    bool DebugViewAll = false;
    QmvLink Link;
};
