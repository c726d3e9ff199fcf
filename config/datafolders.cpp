#include "config/datafolders.h"

#include "config/folderowner.h"
#include "config/imagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
const QString MakerFolder = QStringLiteral("QELT");
const QString ProgramFolder = QStringLiteral("VANTIRO Programmer");
const QString ConfigFolderName = QStringLiteral("VANTIRO Config");

// Where a data folder lies: below the folder an environment variable names, else below a
// standard location.
struct Place
{
    const char *variable;
    QStandardPaths::StandardLocation location;
    const QString &product;
};
const Place LanguagePlace{"VANTIRO_APPDATA_DIR", QStandardPaths::GenericDataLocation, ProgramFolder};
const Place ConfigPlace{"VANTIRO_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation, ConfigFolderName};

QString withSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Whether path lies in the user's home (symbolic links resolved).
bool isInsideHome(const QString &path)
{
    const QString home = QDir(QDir::homePath()).canonicalPath();
    const QString folder = QFileInfo(path).canonicalFilePath();
    return !home.isEmpty() && !folder.isEmpty() && (folder == home || folder.startsWith(home + u'/'));
}

// Earlier versions made the user's own folders writable by everyone (01777); the write bits of
// the group and others go again, which is what the usual umask would have given.
void makePrivate(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_IWOTH)
        && (status.st_uid == ::geteuid() || ::geteuid() == 0))
        ::chmod(name.constData(), status.st_mode & 0777 & ~(S_IWGRP | S_IWOTH));
#else
    Q_UNUSED(path);
#endif
}

// A folder in the user's home is the user's own and gets the usual permissions, which the umask
// decides. A shared folder is one that every user of the machine uses: anyone may create files
// in it, but the sticky bit keeps one user from deleting or replacing another user's files.
void createFolder(const QString &path, bool shared)
{
    if (QFileInfo::exists(path)) {
        if (!shared)
            makePrivate(path);
        return;
    }
    if (!QDir().mkdir(path))
        return;
#ifdef Q_OS_UNIX
    if (shared)
        ::chmod(QFile::encodeName(path).constData(), S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX);
#endif
    GiveToFolderOwner(path);
}

QString baseFolder(const Place &place)
{
    const QString overridden = qEnvironmentVariable(place.variable);
    return overridden.isEmpty() ? QStandardPaths::writableLocation(place.location) : overridden;
}

QString dataFolder(const Place &place)
{
    const QString base = baseFolder(place);
    // A fresh account may not have its data or documents folder yet; the executable's folder is
    // only the last resort, as it is not writable in an installation.
    if (!base.isEmpty())
        DataFolders::CreatePath(base);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return withSeparator(QCoreApplication::applicationDirPath());
    // Only an administrator's choice of a folder outside the home makes it shared.
    const bool shared = !qEnvironmentVariable(place.variable).isEmpty() && !isInsideHome(base);
    const QString maker = withSeparator(base) + MakerFolder;
    createFolder(maker, shared);
    const QString folder = maker + u'/' + place.product;
    createFolder(folder, shared);
    if (!QFileInfo(folder).isDir())
        qWarning("Cannot create the folder %s", qUtf8Printable(QDir::toNativeSeparators(folder)));
    return folder + u'/';
}

// The folder dataFolder gives, named without creating anything; it may not exist.
QString dataFolderPath(const Place &place)
{
    const QString base = baseFolder(place);
    if (base.isEmpty())
        return withSeparator(QCoreApplication::applicationDirPath());
    return withSeparator(base) + MakerFolder + u'/' + place.product + u'/';
}
} // namespace

QString DataFolders::GetLanguageFolder()
{
    return dataFolder(LanguagePlace);
}

QString DataFolders::GetConfigFolder()
{
    return dataFolder(ConfigPlace);
}

QString DataFolders::LanguageFolderPath()
{
    return dataFolderPath(LanguagePlace);
}

QString DataFolders::ConfigFolderPath()
{
    return dataFolderPath(ConfigPlace);
}

bool DataFolders::IsStandardDefaultConfiguration(const QString &path)
{
    static const QString standardEnd = u'/' + MakerFolder + u'/' + ConfigFolderName + u'/' + DefaultConfigurationName;
    return QDir::cleanPath(path).endsWith(standardEnd);
}

QString DataFolders::OwnSettingsFile()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (home.isEmpty())
        return {};
    return withSeparator(home) + ProgramSubfolder() + u'/' + SettingsFileName;
}

// QDir::mkpath, with every folder it creates given to its parent's owner as GiveToFolderOwner says.
QString DataFolders::ProgramSubfolder()
{
    return MakerFolder + u'/' + ProgramFolder;
}

bool DataFolders::CreatePath(const QString &path, std::optional<QFile::Permissions> permissions)
{
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty())
        return false;
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !CreatePath(parent, permissions))
        return false;
    if (!(permissions ? QDir().mkdir(clean, *permissions) : QDir().mkdir(clean)))
        return false;
    GiveToFolderOwner(clean);
    return true;
}

QString DataFolders::ShippedDataFolder()
{
    const QString overridden = qEnvironmentVariable("VANTIRO_SHARE_DIR");
    if (!overridden.isEmpty())
        return withSeparator(overridden);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vantiro-programmer"))
           + u'/';
}

SaveResult DataFolders::ProvisionDefaultConfiguration(const QString &configFolder)
{
    const QString target = configFolder + DefaultConfigurationName;
    ImageBytes shipped{};
    if (QFileInfo::exists(target) || !LoadImageFile(ShippedDataFolder() + DefaultConfigurationName, shipped))
        return SaveResult::Saved();
    return SaveImageFile(target, shipped);
}
