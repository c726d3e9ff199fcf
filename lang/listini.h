#pragma once

#include "lang/textdecoding.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Reads one language file at a time and answers text look-ups by section and key.
// Section names and keys compare without regard to letter case; the last section of a
// name and the last occurrence of a key win. Every look-up is hashed.
class ListIni
{
public:
    // The user's language folder and the folder of the shipped language files, each ending with
    // a path separator.
    void SetLanguageFolder(const QString &folder, const QString &shippedFolder = {});
    QString LanguageFolder() const { return m_folder; }
    QString FileName() const { return m_fileName; }

    // Names (without folder) of the language files of both folders, the user's winning by name,
    // sorted by display name (LanguageFiles::List). Returns the count.
    int ListLanguageFiles(QStringList &files) const;
    // Full path of a listed name, letter case ignored (LanguageFiles::PathOf).
    QString LanguageFilePath(const QString &name) const;
    static QString FindLanguageFileByCode(const QStringList &files, const QString &pattern);
    static QString ChooseLanguageFile(const QStringList &files, const QString &wanted, bool &fallback);

    // Replaces the contents with the parsed file. A missing file (or a folder) empties the
    // contents; a file that exists but cannot be read (a FIFO or device among them) takes over
    // the file name, keeps the previous contents and throws CommandError.
    void LoadLanguageFile(const QString &path);
    // Replaces the contents with the parsed bytes of a language file and takes name as the file
    // name. The first file loaded, from a path or from here, fixes the encoding of later ones.
    void LoadLanguageData(const QByteArray &bytes, const QString &name);

    // Never empty: an undefined or empty value gives "[section] 'key' IS UNDEFINED", except for
    // the texts the program added (AddedTexts), which come from the fallback reader (the English
    // file) or, failing that, from the built-in English.
    QString GetText(const QString &section, const QString &key) const;
    void SetFallback(std::shared_ptr<const ListIni> fallback) { m_fallback = std::move(fallback); }
    // The reader of the file at path to fall back on (the English file); none when path is
    // empty or the file cannot be read, which leaves the built-in English.
    static std::shared_ptr<const ListIni> LoadFallback(const QString &path);

    // What a malformed translated pattern does: raise CommandError, or let the fallback file's
    // wording stand in (where a failure would belie work already done).
    enum class PatternFault { Raise, UseFallback };
    // The text as a pattern filled with values (FormatText).
    QString Format(const QString &section, const QString &key, const QStringList &values,
                   PatternFault fault = PatternFault::Raise) const;
    bool IsTextDefined(const QString &section, const QString &key) const;
    // Every entry of the section in file order as "key=value" (a key-less entry as its line).
    void ReadList(const QString &section, QStringList &list) const;
    // The visible sections as the file spells them (sorted), and a section's keys in file order,
    // each once (empty values included), for checking one file against another.
    QStringList SectionNames() const;
    QStringList Keys(const QString &section) const;
    // Whether the section has the key, whatever its value (an empty one too); hashed.
    bool HasKey(const QString &section, const QString &key) const;

    // The "~"-separated lines of a multi-line text.
    static QStringList SplitLines(const QString &text);

private:
    struct Entry {
        QString key;    // empty for a key-less line
        QString value;  // for a key-less line: the line itself
        bool keyless = false;
        bool firstOfKey = false;  // the first entry of its key in the section (Keys)
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> lastIndexOfKey;  // folded key -> index into entries
    };
    using Sections = QHash<QString, Section>;  // folded section name -> last section of that name

    QString decode(const QByteArray &bytes);  // in the encoding of the first file read
    static Sections parse(const QString &text);
    const QString *find(const QString &section, const QString &key) const;

    QString m_folder;
    QString m_shippedFolder;
    QString m_fileName;
    Sections m_sections;
    std::optional<TextEncoding> m_encoding;
    std::shared_ptr<const ListIni> m_fallback;
};

// "English-1033.lang" -> "English": cut before the first "." then before the first "-".
QString LanguageDisplayName(const QString &fileName);
