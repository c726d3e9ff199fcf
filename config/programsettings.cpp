#include "config/programsettings.h"

#include "config/datafolders.h"

#include <QDir>
#include <QFileInfo>

bool ProgramSettings::OwnFileExists() const
{
    return !m_own.FileName().isEmpty() && QFileInfo(m_own.FileName()).isFile();
}

void ProgramSettings::Open(const QString &languageFolder)
{
    const QString shared = languageFolder + DataFolders::SettingsFileName;
    const QString own = DataFolders::OwnSettingsFile();
    const auto sameFile = [](const QString &a, const QString &b) {
        return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    };
    m_shared.Open(shared);
    m_own.Open(sameFile(own, shared) ? QString() : own);
}

QString ProgramSettings::Read(const QString &key) const
{
    const QString own = OwnFileExists() ? m_own.ReadString(Section, key) : QString();
    return own.isEmpty() ? m_shared.ReadString(Section, key) : own;
}

ProgramSettings::Written ProgramSettings::Write(const QString &key, const QString &value)
{
    Written written;
    // Every start writes its settings back; a file that holds them already is left alone, which
    // spares the disk a sync and a read-only file a refusal.
    if (Read(key) == value)
        return written;
    if (OwnFileExists()) {
        written.attempts.append({m_own.FileName(), m_own.WriteString(Section, key, value)});
        return written;
    }
    written.attempts.append({m_shared.FileName(), m_shared.WriteString(Section, key, value)});
    if (written.saved() || m_own.FileName().isEmpty())
        return written;
    // The own file takes over with every setting the shared one holds, in one write, so that
    // the settings stay in one place; when it cannot be written, they stay where they were.
    QList<std::pair<QString, QString>> entries;
    for (const QString &kept : {LanguageKey, DefaultConfigKey, OpenSaveDirectoryKey}) {
        if (const QString shared = m_shared.ReadString(Section, kept); kept != key && !shared.isEmpty())
            entries.append({kept, shared});
    }
    entries.append({key, value});
    DataFolders::CreatePath(QFileInfo(m_own.FileName()).absolutePath());
    written.attempts.append({m_own.FileName(), m_own.WriteStrings(Section, entries)});
    return written;
}
