#include "config/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
const QString MakerFolder = QStringLiteral("QELT");

QString withSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Shared by every user of the machine: anyone may create files in it, but the sticky bit keeps
// one user from deleting or replacing another user's files.
void createSharedFolder(const QString &path)
{
    if (QFileInfo::exists(path) || !QDir().mkdir(path))
        return;
#ifdef Q_OS_UNIX
    ::chmod(QFile::encodeName(path).constData(), S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX);
#endif
}

QString baseFolder(const char *variable, QStandardPaths::StandardLocation location)
{
    const QString overridden = qEnvironmentVariable(variable);
    return overridden.isEmpty() ? QStandardPaths::writableLocation(location) : overridden;
}

QString dataFolder(const char *variable, QStandardPaths::StandardLocation location, const QString &product)
{
    const QString base = baseFolder(variable, location);
    // A fresh account may not have its data or documents folder yet; the executable's folder is
    // only the last resort, as it is not writable in an installation.
    if (!base.isEmpty())
        QDir().mkpath(base);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return withSeparator(QCoreApplication::applicationDirPath());
    const QString maker = withSeparator(base) + MakerFolder;
    createSharedFolder(maker);
    const QString folder = maker + u'/' + product;
    createSharedFolder(folder);
    return folder + u'/';
}

void copyIfMissing(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(target))
        QFile::copy(source, target);
}
} // namespace

QString DataFolders::GetLanguageFolder()
{
    return dataFolder("VANTIRO_APPDATA_DIR", QStandardPaths::GenericDataLocation,
                      QStringLiteral("VANTIRO Programmer"));
}

QString DataFolders::GetConfigFolder()
{
    return dataFolder("VANTIRO_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation, QStringLiteral("VANTIRO Config"));
}

QString DataFolders::ShippedDataFolder()
{
    const QString overridden = qEnvironmentVariable("VANTIRO_SHARE_DIR");
    if (!overridden.isEmpty())
        return withSeparator(overridden);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vantiro-programmer"))
           + u'/';
}

void DataFolders::ProvisionShippedData(const QString &languageFolder, const QString &configFolder)
{
    const QDir shipped(ShippedDataFolder());
    const QStringList languageFiles = shipped.entryList({QStringLiteral("*.lang")}, QDir::Files);
    for (const QString &name : languageFiles)
        copyIfMissing(shipped.filePath(name), languageFolder + name);
    const QString defaultConfig = QStringLiteral("Default_VANTIRO.vantiro");
    if (shipped.exists(defaultConfig))
        copyIfMissing(shipped.filePath(defaultConfig), configFolder + defaultConfig);
}
