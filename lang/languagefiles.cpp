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

// SHA-256 of every English-1033.lang and Deutsch-1031.lang that a version copying the shipped
// files into the user's folder carried. Such a copy, unchanged, is nobody's translation and must
// not hide the installed file's newer texts. The list is closed: shipped files have not been
// copied since.
constexpr const char *EarlierShippedFiles[] = {
    // English-1033.lang
    "391cdbafa240ab47eeff6c71ae6c3e86693ba5896bd7359d786275867efb4fbd",
    "4860589dbd03ac27a72535ed3de8ba08460028ecdadd6e027c95de389f135b15",
    "6bb03bd09b70a57d655a525b9e8bf9c74cb79302c97ef7c2af9755c38c43012f",
    "9ebf23ae34f128058cf57da02fe6e70804db1c3314970ff3473ed7057dcbad09",
    "0895c12d66bde66942a250ce5b7de38ee29efa2183e77fdecea46bd91a10cd87",
    "c45e09fd99b5d6d3cfecbc3365636993a6cfdb6acd4aef6260abad9fe517868b",
    "d1a6d529c08e799f8e9227329e542018b3e9d4fb0c30c9c3e75f8530d58de85d",
    "0571146b5299a06b12c5b49527766c7411e90d9b89107d9bc23264b3cad7820a",
    // Deutsch-1031.lang
    "9eec75148e35cb82a1205e9f3b09eaea2acaad575a5b61cca35a2f998c9a5260",
    "99550b493e4ef05683478d7775076ca214020c3c8ccd7c9e9fd63478370619a9",
    "d9b2eaf6eb9da30b0db789a85db1e0259bf136cfd13d12a52a6aa2286a4286f8",
    "b5f5a70cfb2750d7e3d527b623dc559a8d3ed53902464a83f3dd10b34026d95d",
    "1056fdde7e6176c45124472efb009d6fea704726cb045a1061c0c1729bea5674",
    "44e294014c6c432101a4c64fd93768f4ee3b43eb1e2a87eb9356b1d6e168dd72",
    "50c44899e7437d9ce963011b5f11b7f4f35049ead835f0bf16e7b15299a47827",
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
