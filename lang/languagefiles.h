#pragma once

#include <QString>
#include <QStringList>

// The language files to choose from: the shipped ones, read where they are installed so that an
// upgrade's wording and new texts reach every user at once, and the user's own, each of which
// wins over a shipped file of the same name (letter case ignored) as long as it can be read and
// is not an unchanged copy of a file an earlier version shipped (and copied there).
class LanguageFiles
{
public:
    // Each folder ends with a path separator; an empty folder holds no files.
    LanguageFiles(QString userFolder, QString shippedFolder);

    // The names (without folder) of the "*.lang" files of both folders, each name once and
    // spelled as the file that PathOf gives; folders, hidden files and anything but files are
    // skipped. Sorted by display name, then by name, so the order never depends on the file system.
    QStringList List() const;

    // The full path of name (letter case ignored): the user's file when it is a readable file,
    // else the shipped one when that is, else whatever else carries the name, the user's first.
    // Empty when neither folder holds the name.
    QString PathOf(const QString &name) const;

private:
    QString m_userFolder;
    QString m_shippedFolder;
};
