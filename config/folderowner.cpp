#include "config/folderowner.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

std::optional<FolderOwner> OwnerForNewEntry(const QString &path)
{
    if (::geteuid() != 0)
        return std::nullopt;
    struct stat folder {};
    const QByteArray folderPath = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(folderPath.constData(), &folder) != 0 || folder.st_uid == 0)
        return std::nullopt;
    return FolderOwner{folder.st_uid, folder.st_gid};
}

void GiveToFolderOwner(const QString &path)
{
    if (const std::optional<FolderOwner> owner = OwnerForNewEntry(path))
        (void)::lchown(QFile::encodeName(path).constData(), owner->user, owner->group);
}
