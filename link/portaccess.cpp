/*
 * Decides whether the current user may read and write a serial port and, when not, what about the
 * port stands in the way. CheckPortAccess stats the path to get its owner, group and mode, and
 * works out whether joining the port's group would help. It then asks access(2) for the verdict,
 * and the system's error text becomes the reason. Owner and group fall back to numeric ids when no
 * account entry exists.
 */
#include "link/portaccess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString UserName(uid_t uid)
{
    const passwd *entry = getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString GroupName(gid_t gid)
{
    const group *entry = getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

bool InGroup(gid_t gid)
{
    // The effective group may be missing from the supplementary list, so it is checked first.
    if (getegid() == gid)
        return true;
    // getgroups(0, nullptr) returns the number of supplementary groups; an error (-1) becomes an
    // empty list.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    const int count = getgroups(int(groups.size()), groups.data());
    // The second call may return fewer groups, or -1, so the vector shrinks to the entries really
    // filled.
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

QString ModeText(mode_t mode)
{
    QString text;
    // Character devices, directories and regular files get a type letter; any other type shows
    // '?'. A 0660 character device gives "crw-rw----".
    text += S_ISCHR(mode) ? u'c' : S_ISDIR(mode) ? u'd' : S_ISREG(mode) ? u'-' : u'?';
    const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    const char16_t letters[] = u"rwxrwxrwx";
    for (std::size_t i = 0; i < std::size(bits); ++i)
        text += (mode & bits[i]) ? QChar(letters[i]) : QChar(u'-');
    return text;
}

} // namespace

QString GroupToJoin(const QString &group, mode_t mode, bool inGroup)
{
    // Both group bits are required: 0660 with a user outside the group yields the group, while
    // 0640 yields empty.
    const bool groupMayOpen = (mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    return groupMayOpen && !inGroup ? group : QString();
}

PortAccess CheckPortAccess(const QString &location)
{
    PortAccess access;
    const QByteArray path = QFile::encodeName(location);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        // A missing or unreadable path returns before owner, group and mode are set, so they stay
        // empty.
        access.verdict = errno == ENOENT ? PortAccess::Missing : PortAccess::Failed;
        access.reason = QString::fromLocal8Bit(std::strerror(errno));
        return access;
    }
    access.owner = UserName(status.st_uid);
    access.group = GroupName(status.st_gid);
    access.mode = ModeText(status.st_mode);
    // Filled in before the access check, so an Allowed result also carries owner, group and mode.
    access.groupToJoin = GroupToJoin(access.group, status.st_mode, InGroup(status.st_gid));
    if (::access(path.constData(), R_OK | W_OK) == 0) {
        access.verdict = PortAccess::Allowed;
        return access;
    }
    // Only EACCES or EPERM count as a refusal; any other errno is Failed.
    access.verdict = errno == EACCES || errno == EPERM ? PortAccess::Denied : PortAccess::Failed;
    access.reason = QString::fromLocal8Bit(std::strerror(errno));
    return access;
}
