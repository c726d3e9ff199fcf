/*
 * Hands entries that a root process creates to the owner of the folder that holds them. Each
 * function returns at once unless the effective user is root.
 */
#include "config/folderowner.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

std::optional<FolderOwner> OwnerForNewEntry(const QString &path)
{
    if (::geteuid() != 0)
        return std::nullopt;
    struct stat folder {};
    const QByteArray folderPath = QFile::encodeName(QFileInfo(path).absolutePath());
    // A folder that root owns, or that cannot be examined, leaves the new entry root's.
    if (::stat(folderPath.constData(), &folder) != 0 || folder.st_uid == 0)
        return std::nullopt;
    return FolderOwner{folder.st_uid, folder.st_gid};
}

void GiveToFolderOwner(const QString &path)
{
    if (const std::optional<FolderOwner> owner = OwnerForNewEntry(path))
        (void)::lchown(QFile::encodeName(path).constData(), owner->user, owner->group);
}

void GiveQtSettingsToFolderOwner()
{
    if (::geteuid() != 0)
        return;
    const QString file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    // The folder is handled before the file, and only entries that root still owns are handed
    // over.
    for (const QString &path : {QFileInfo(file).absolutePath(), file}) {
        struct stat entry {};
        if (::lstat(QFile::encodeName(path).constData(), &entry) == 0 && entry.st_uid == 0)
            GiveToFolderOwner(path);
    }
}
