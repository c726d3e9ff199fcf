#include "app/recentconfigurations.h"

#include "config/folderowner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace {
const QString ListName = QStringLiteral("RecentConfigurations");
const QString ProgramFolder = QStringLiteral("QELT/VANTIRO Programmer");

QString Absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Creates the folders of path that are missing, private to the user (0700) as the XDG base
// directory rules ask of the state home.
bool CreateFolders(const QString &folder)
{
    QStringList missing;
    for (QString part = QDir::cleanPath(folder); !QFileInfo(part).isDir(); part = QFileInfo(part).absolutePath()) {
        missing.prepend(part);
        if (part == QFileInfo(part).absolutePath())
            break;
    }
    for (const QString &part : missing) {
        if (!QDir().mkdir(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        GiveToFolderOwner(part);
    }
    return true;
}

QString StateHome()
{
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    return QDir::cleanPath(QDir::isAbsolutePath(configured) ? configured
                                                            : QDir::homePath() + QStringLiteral("/.local/state"));
}
} // namespace

QString RecentConfigurations::DefaultPath()
{
    return StateHome() + u'/' + ProgramFolder + u'/' + ListName;
}

RecentConfigurations::RecentConfigurations(QString path) : m_path(std::move(path))
{
}

QStringList RecentConfigurations::Paths() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QUrl url = QUrl::fromEncoded(line.trimmed(), QUrl::StrictMode);
        if (url.isLocalFile() && !paths.contains(url.toLocalFile()) && paths.size() < Capacity)
            paths.append(url.toLocalFile());
    }
    return paths;
}

SaveResult RecentConfigurations::Add(const QString &path)
{
    QStringList paths = Paths();
    const QString added = Absolute(path);
    paths.removeAll(added);
    paths.prepend(added);
    return Store(paths.mid(0, Capacity));
}

SaveResult RecentConfigurations::Remove(const QString &path)
{
    QStringList paths = Paths();
    paths.removeAll(path);
    return Store(paths);
}

SaveResult RecentConfigurations::Clear()
{
    return Store({});
}

SaveResult RecentConfigurations::Store(const QStringList &paths)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!CreateFolders(folder))
        return SaveResult::Failed(errno);
    QByteArray bytes;
    for (const QString &path : paths)
        bytes += QUrl::fromLocalFile(path).toEncoded() + '\n';
    return SaveFileAtomically(m_path, bytes);
}
