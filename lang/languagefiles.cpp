#include "lang/languagefiles.h"

#include "lang/listini.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

// SHA-256 of every English-1033.lang and Deutsch-1031.lang that earlier versions shipped. Those
// versions copied the shipped files into the user's folder; such a copy, unchanged, is nobody's
// translation and must not hide the installed file's newer texts. The list is closed: shipped
// files have not been copied since.
constexpr const char *EarlierShippedFiles[] = {
    "391cdbafa240ab47eeff6c71ae6c3e86693ba5896bd7359d786275867efb4fbd",
    "4860589dbd03ac27a72535ed3de8ba08460028ecdadd6e027c95de389f135b15",
    "6bb03bd09b70a57d655a525b9e8bf9c74cb79302c97ef7c2af9755c38c43012f",
    "9ebf23ae34f128058cf57da02fe6e70804db1c3314970ff3473ed7057dcbad09",
    "99550b493e4ef05683478d7775076ca214020c3c8ccd7c9e9fd63478370619a9",
    "9eec75148e35cb82a1205e9f3b09eaea2acaad575a5b61cca35a2f998c9a5260",
    "d9b2eaf6eb9da30b0db789a85db1e0259bf136cfd13d12a52a6aa2286a4286f8",
};
constexpr qint64 LargestEarlierShippedFile = 64 * 1024;

bool isEarlierShippedCopy(const QString &path)
{
    // Never opened unless a readable regular file: opening a FIFO would wait for a writer.
    if (!isReadableFile(path))
        return false;
    QFile file(path);
    if (file.size() > LargestEarlierShippedFile || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    return std::any_of(std::begin(EarlierShippedFiles), std::end(EarlierShippedFiles),
                       [&hash](const char *earlier) { return hash == earlier; });
}

// Without QDir::Hidden and QDir::System, hidden files, sockets, FIFOs and devices stay out.
QStringList languageFilesIn(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({QStringLiteral("*.lang")}, QDir::Files, QDir::Name);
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
    // The user's file (always the first candidate) gives way when it is an old unchanged copy of
    // a file the installation still ships.
    if (candidates.size() > 1 && !m_userFolder.isEmpty() && candidates.first().startsWith(m_userFolder) && isReadableFile(candidates.last())
        && isEarlierShippedCopy(candidates.first()))
        candidates.removeFirst();
    const auto readable = std::find_if(candidates.cbegin(), candidates.cend(), isReadableFile);
    return readable != candidates.cend() ? *readable : candidates.value(0);
}
