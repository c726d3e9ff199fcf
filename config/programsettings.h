#pragma once

#include "config/savefile.h"
#include "config/settingsfile.h"

#include <QList>
#include <QString>

// The programmer's settings: section "VANTIRO Programmer" of the settings file in the language
// folder. Where users share that folder, a user who may not replace the file there (another
// user's file in a folder with the sticky bit, a folder only others may write) gets an own
// settings file in the XDG config home (DataFolders::OwnSettingsFile), made with every setting the
// shared file holds. Once it exists it takes every write, and its entries win over the shared
// file's; entries it lacks (an own file of an earlier version) still come from the shared file.
class ProgramSettings
{
public:
    static inline const QString Section = QStringLiteral("VANTIRO Programmer");
    static inline const QString LanguageKey = QStringLiteral("Language");
    static inline const QString DefaultConfigKey = QStringLiteral("DefaultVantiroConfig");
    static inline const QString OpenSaveDirectoryKey = QStringLiteral("OpenSaveDirectory");

    // The shared file in languageFolder (ending in "/") and the user's own one, unless both
    // are the same file.
    void Open(const QString &languageFolder);

    QString SharedFileName() const { return m_shared.FileName(); }
    QString OwnFileName() const { return m_own.FileName(); }

    // The own file's value when it holds one, else the shared file's; empty when neither does.
    QString Read(const QString &key) const;

    // How one file took a write.
    struct Attempt
    {
        QString file;
        SaveResult result;
    };
    // The files a write tried, in order: the own file alone once it exists; else the shared
    // file, and the own file after it when the shared one refused (with the shared file's other
    // settings). The value is kept when the last attempt saved it. None when the settings hold the
    // value already.
    struct Written
    {
        QList<Attempt> attempts;
        bool saved() const { return !attempts.isEmpty() && attempts.constLast().result.saved; }
    };
    Written Write(const QString &key, const QString &value);

private:
    bool OwnFileExists() const;

    SettingsFile m_shared;
    SettingsFile m_own;
};
