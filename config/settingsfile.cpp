#include "config/settingsfile.h"

#include <cerrno>

#include "config/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {
// Far beyond any settings file this program writes; anything bigger is not one.
constexpr qint64 MaxFileSize = 1 << 20;

QStringList readLines(const QString &path)
{
    // A symbolic link in the file's place is no settings file: the next write replaces it.
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > MaxFileSize)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = QString::fromUtf8(file.readAll()).split(lineBreak);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Entry {
    qsizetype line = -1;
    QString value;
};

// Where the key stands, and where the section ends (the line after its last entry).
struct Location {
    qsizetype sectionEnd = -1;  // -1: no such section
    Entry entry;
};

Location locate(const QStringList &lines, const QString &section, const QString &key)
{
    Location where;
    bool inSection = false;
    bool sectionSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            // The first section of that name is the one read and written.
            inSection = !sectionSeen && sameName(*name, section);
            sectionSeen = sectionSeen || inSection;
            if (inSection)
                where.sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty())
            continue;
        where.sectionEnd = i + 1;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals < 0 || where.entry.line >= 0 || !sameName(trimmed.left(equals).trimmed(), key))
            continue;
        where.entry = {i, trimmed.mid(equals + 1).trimmed()};
    }
    return where;
}

} // namespace

QString SettingsFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Location where = locate(readLines(m_path), section, key);
    return where.entry.line >= 0 ? where.entry.value : defaultValue;
}

SaveResult SettingsFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    return WriteStrings(section, {{key, value}});
}

SaveResult SettingsFile::WriteStrings(const QString &section, const QList<std::pair<QString, QString>> &entries)
{
    if (m_path.isEmpty())
        return SaveResult::Failed(ENOENT);
    // A line break would end the entry early and let the rest pose as another entry.
    for (const auto &[key, value] : entries) {
        if (value.contains(u'\n') || value.contains(u'\r'))
            return SaveResult::Failed(EINVAL);
    }
    QStringList lines = readLines(m_path);
    for (const auto &[key, value] : entries) {
        const Location where = locate(lines, section, key);
        const QString entry = key + u'=' + value;
        if (where.entry.line >= 0) {
            lines[where.entry.line] = entry;
        } else if (where.sectionEnd >= 0) {
            lines.insert(where.sectionEnd, entry);
        } else {
            if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
                lines.append(QString());
            lines.append(u'[' + section + u']');
            lines.append(entry);
        }
    }
    return SaveFileAtomically(m_path, (lines.join(u'\n') + u'\n').toUtf8());
}
