/*
 * Keeps the list of recent configurations only in its file, as file URLs one per line, with no
 * copy held in memory. Each change reads the file afresh through Paths, edits that list and
 * rewrites the whole file through Store. Store creates the folder first and hands the bytes to
 * SaveFileAtomically.
 */
#include "app/recentconfigurations.h"

#include "config/datafolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace {
const QString ListName = QStringLiteral("RecentConfigurations");

// cleanPath folds "." and ".." away, so "b/../a.vantiro" opened in /home/u becomes
// "/home/u/a.vantiro", and one file is stored under one spelling.
QString Absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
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
    return StateHome() + u'/' + DataFolders::ProgramSubfolder() + u'/' + ListName;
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
        // Blank lines, lines that are not strict URLs and URLs that are not local files are
        // skipped, as are repeats and anything past Capacity, so a hand-edited file still yields
        // at most 8 distinct paths.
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
    // Removing the entry before prepending it moves a reopened file to the front instead of
    // listing it twice. mid then cuts the oldest entry when nine would result.
    paths.removeAll(added);
    paths.prepend(added);
    return Store(paths.mid(0, Capacity));
}

SaveResult RecentConfigurations::Remove(const QString &path)
{
    QStringList paths = Paths();
    // The path is matched exactly as given, not made absolute, so it must be one of the strings
    // Paths returns.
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
    // Private to the user (0700), as the XDG base directory rules ask of the state home.
    if (!DataFolders::CreatePath(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return SaveResult::Failed(errno);
    QByteArray bytes;
    for (const QString &path : paths)
        bytes += QUrl::fromLocalFile(path).toEncoded() + '\n';
    return SaveFileAtomically(m_path, bytes);
}
