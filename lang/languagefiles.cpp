#include "lang/languagefiles.h"

#include "lang/listini.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Without QDir::Hidden and QDir::System, hidden files, sockets, FIFOs and devices stay out.
QStringList languageFilesIn(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QStringLiteral("*.lang")}, QDir::Files, QDir::Name);
}

bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

bool displayedBefore(const QString &a, const QString &b)
{
    if (const int byName = LanguageDisplayName(a).compare(LanguageDisplayName(b), Qt::CaseInsensitive))
        return byName < 0;
    if (const int byFile = a.compare(b, Qt::CaseInsensitive))
        return byFile < 0;
    return a < b;
}

} // namespace

LanguageFiles::LanguageFiles(QString userFolder, QString shippedFolder)
    : m_userFolder(std::move(userFolder)), m_shippedFolder(std::move(shippedFolder))
{
}

QStringList LanguageFiles::List() const
{
    QStringList names;
    for (const QString &folder : {m_userFolder, m_shippedFolder}) {
        for (const QString &name : languageFilesIn(folder)) {
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(QFileInfo(PathOf(name)).fileName());
        }
    }
    std::sort(names.begin(), names.end(), displayedBefore);
    return names;
}

QString LanguageFiles::PathOf(const QString &name) const
{
    // Every entry of that name counts here, a FIFO or a folder too: reading it reports why it
    // cannot be read, where skipping it would silently load another file or none.
    QStringList candidates;
    for (const QString &folder : {m_userFolder, m_shippedFolder}) {
        if (folder.isEmpty())
            continue;
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                           | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                candidates.append(folder + entry);
        }
    }
    const auto readable = std::find_if(candidates.cbegin(), candidates.cend(), isReadableFile);
    return readable != candidates.cend() ? *readable : candidates.value(0);
}
