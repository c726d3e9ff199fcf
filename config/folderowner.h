#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// Run as root with the user's home (sudo -E keeps HOME), the folders and files this program
// creates there would be root's, and the user could no longer change the settings or save over
// the default configuration. So what root creates in a folder that belongs to someone else is
// given to that folder's owner and group, as if they had created it.
struct FolderOwner
{
    uid_t user;
    gid_t group;
};

// The owner to give a new entry at path: its folder's, when this process is root and the folder
// belongs to another user; nothing otherwise.
std::optional<FolderOwner> OwnerForNewEntry(const QString &path);

// Gives the new folder or file at path (not following a symbolic link) to OwnerForNewEntry.
void GiveToFolderOwner(const QString &path);

// Qt's file dialogs keep their history in Qt's own settings file (QtProject.conf in the XDG config
// home), which each dialog replaces as it goes; nothing turns that off. Run as root in another
// user's home, that file, and the folder Qt may have made for it, are root's: this gives them to
// the owner of the folder they are in, as the program's own files are. Call it once the file
// dialogs are gone.
void GiveQtSettingsToFolderOwner();
