#pragma once

#include "config/savefile.h"

#include <QList>
#include <QString>

#include <utility>

// A small INI file of "[section]" headers and "key=value" lines. Every read looks at the file
// as it is on disk and every write replaces it at once, atomically, keeping all other lines.
// A missing, unreadable or malformed file, and a symbolic link in its place, read as empty;
// section names and keys compare without regard to letter case; the first occurrence of a key
// counts. A write replaces a symbolic link in the file's place, never its target. A write that
// fails only reports it, with its reason; so does a value with a line break, which the format cannot hold.
class SettingsFile
{
public:
    void Open(const QString &path) { m_path = path; }
    QString FileName() const { return m_path; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    SaveResult WriteString(const QString &section, const QString &key, const QString &value);
    // Several entries in one replacement of the file: all of them or none.
    SaveResult WriteStrings(const QString &section, const QList<std::pair<QString, QString>> &entries);

private:
    QString m_path;
};
