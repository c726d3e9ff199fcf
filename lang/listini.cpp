/*
 * Loads one language file into a hash of sections and answers look-ups against it. Loading reads
 * the bytes, decode turns them into text in the encoding fixed by the first load, and parse builds
 * for each section its entries in file order and a hash from folded key to the last entry of that
 * key. Look-ups fold section and key the same way parse does.
 */
#include "lang/listini.h"

#include "lang/addedtexts.h"
#include "lang/commanderror.h"
#include "lang/languagefiles.h"
#include "lang/textformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Blanks, tabs and every other control character count as white space around a line.
QStringView trimControls(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20)
        --end;
    return s.sliced(begin, end - begin);
}

// parse and every look-up must fold names alike, or a stored key would never be found.
QString fold(QStringView name)
{
    return name.toString().toUpper();
}

// Without a copy where the name is upper case already, as keys mostly are.
QString fold(const QString &name)
{
    return name.toUpper();
}

CommandError unreadableFile(const QString &path, const QString &reason)
{
    return CommandError("The language file \"" + QDir::toNativeSeparators(path)
                        + "\" cannot be read: " + reason);
}

} // namespace

void ListIni::SetLanguageFolder(const QString &folder, const QString &shippedFolder)
{
    m_folder = folder;
    m_shippedFolder = shippedFolder;
}

int ListIni::ListLanguageFiles(QStringList &files) const
{
    files = LanguageFiles(m_folder, m_shippedFolder).List();
    return int(files.size());
}

QString ListIni::LanguageFilePath(const QString &name) const
{
    return LanguageFiles(m_folder, m_shippedFolder).PathOf(name);
}

// The first listed name containing pattern, with letter case counting; empty when none does.
QString ListIni::FindLanguageFileByCode(const QStringList &files, const QString &pattern)
{
    for (const QString &file : files) {
        if (file.contains(pattern, Qt::CaseSensitive))
            return file;
    }
    return {};
}

// A matching wanted is returned as the caller spelled it, since letter case is ignored in the
// match; otherwise English-1033.lang or the first file is returned, with fallback set. An empty
// list gives an empty name and no fallback.
QString ListIni::ChooseLanguageFile(const QStringList &files, const QString &wanted, bool &fallback)
{
    fallback = false;
    if (files.isEmpty())
        return {};
    if (files.contains(wanted, Qt::CaseInsensitive))
        return wanted;
    fallback = true;
    for (const QString &file : files) {
        if (file.compare(u"English-1033.lang", Qt::CaseInsensitive) == 0)
            return file;
    }
    return files.first();
}

void ListIni::LoadLanguageFile(const QString &path)
{
    m_fileName = path;
    const QFileInfo info(path);
    // A folder names no file: the path of the language folder alone (no language chosen)
    // loads nothing, without an error.
    if (!info.exists() || info.isDir()) {
        m_sections.clear();
        return;
    }
    // A FIFO, socket or device is never opened: reading a FIFO would block.
    if (!info.isFile())
        throw unreadableFile(path, QStringLiteral("it is not a regular file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadableFile(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // The error is checked after readAll, because its bytes alone cannot tell a failed read from a
    // short file.
    if (file.error() != QFileDevice::NoError)
        throw unreadableFile(path, file.errorString());
    LoadLanguageData(bytes, path);
}

void ListIni::LoadLanguageData(const QByteArray &bytes, const QString &name)
{
    m_fileName = name;
    m_sections = parse(decode(bytes));
}

QString ListIni::decode(const QByteArray &bytes)
{
    // Only the first decoded file sets the encoding, and later files skip only a mark of that
    // encoding.
    if (!m_encoding)
        m_encoding = DetectEncoding(bytes);
    const qsizetype bom = ByteOrderMarkLength(bytes, *m_encoding);
    return DecodeText(QByteArrayView(bytes).sliced(bom), *m_encoding);
}

ListIni::Sections ListIni::parse(const QString &text)
{
    Sections sections;
    Section *current = nullptr;  // stays valid: nothing is inserted into sections while it is used
    const QStringView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        // A line ends at "\r" or "\n". "\r\n" is skipped as one break, while "\n\r" leaves an
        // empty line that the next test drops.
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = trimControls(all.sliced(pos, end - pos));
        pos = end + 1;
        if (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n')
            ++pos;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // Assigning a fresh Section replaces any earlier one of the same folded name and discards
        // its entries; "[]" names a section with an empty name.
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            const QStringView name = trimControls(line.sliced(1, line.size() - 2));
            current = &(sections[fold(name)] = Section{name.toString(), {}, {}});
            continue;
        }
        // Lines before the first header are dropped.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // The line is kept whole as a key-less entry, which only ReadList sees.
        if (eq < 0) {
            current->entries.append({QString(), line.toString(), true});
            continue;
        }
        // Only the first "=" splits the line: "A=b=c" gives key "A" and value "b=c".
        const QStringView key = trimControls(line.first(eq));
        const qsizetype index = current->entries.size();
        QString folded = fold(key);
        // The hash moves to each newer entry of the key, so find sees the last value, while
        // firstOfKey stays on the first so Keys lists each key once. Example: "K=1" then "k=2"
        // leaves the hash at index 1 and firstOfKey on index 0.
        const auto last = current->lastIndexOfKey.find(folded);
        const bool firstOfKey = last == current->lastIndexOfKey.end();
        if (firstOfKey)
            current->lastIndexOfKey.insert(std::move(folded), index);
        else
            *last = index;
        current->entries.append({key.toString(), trimControls(line.sliced(eq + 1)).toString(), false, firstOfKey});
    }
    return sections;
}

const QString *ListIni::find(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.cend())
        return nullptr;
    const auto k = s->lastIndexOfKey.constFind(fold(key));
    if (k == s->lastIndexOfKey.cend())
        return nullptr;
    const QString &value = s->entries.at(*k).value;
    // An empty value counts as undefined for GetText, though HasKey still reports the key.
    return value.isEmpty() ? nullptr : &value;
}

QString ListIni::GetText(const QString &section, const QString &key) const
{
    if (const QString *value = find(section, key))
        return *value;
    // The built-in English serves only to tell an added text; the fallback file's value wins over
    // it.
    if (const QString english = AddedTexts::builtIn(section, key); !english.isEmpty()) {
        const QString *fallback = m_fallback ? m_fallback->find(section, key) : nullptr;
        return fallback ? *fallback : english;
    }
    return "[" + section + "] '" + key + "' IS UNDEFINED";
}

bool ListIni::IsTextDefined(const QString &section, const QString &key) const
{
    return find(section, key) != nullptr;
}

// Unlike find, this returns repeated keys and key-less lines; an unknown section leaves list
// empty.
void ListIni::ReadList(const QString &section, QStringList &list) const
{
    list.clear();
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.cend())
        return;
    list.reserve(s->entries.size());
    for (const Entry &entry : s->entries)
        list.append(entry.keyless ? entry.value : entry.key + u'=' + entry.value);
}

QStringList ListIni::SectionNames() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names.append(section.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList ListIni::Keys(const QString &section) const
{
    QStringList keys;
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.cend())
        return keys;
    for (const Entry &entry : s->entries) {
        if (entry.firstOfKey)
            keys.append(entry.key);
    }
    return keys;
}

bool ListIni::HasKey(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(fold(section));
    return s != m_sections.cend() && s->lastIndexOfKey.contains(fold(key));
}

// A CommandError gives no fallback. A missing file does not throw and gives a reader with no
// sections, which falls through to the built-in English.
std::shared_ptr<const ListIni> ListIni::LoadFallback(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    auto texts = std::make_shared<ListIni>();
    try {
        texts->LoadLanguageFile(path);
    } catch (const CommandError &) {
        return nullptr;
    }
    return texts;
}

QString ListIni::Format(const QString &section, const QString &key, const QStringList &values, PatternFault fault) const
{
    const QString pattern = GetText(section, key);
    try {
        return FormatText(pattern, values);
    } catch (const CommandError &) {
        // The retry needs UseFallback, a fallback reader and a different text, since the same
        // pattern would fail again; a failing retry propagates.
        if (fault == PatternFault::Raise || !m_fallback)
            throw;
        const QString fallback = m_fallback->GetText(section, key);
        if (fallback == pattern)
            throw;
        return FormatText(fallback, values);
    }
}

// Example: "one~two~" gives "one" and "two"; "one~~two" keeps an empty middle line.
QStringList ListIni::SplitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'~');
    if (text.endsWith(u'~'))
        lines.removeLast();  // a closing "~" ends the last line, it opens no new one
    return lines;
}

QString LanguageDisplayName(const QString &fileName)
{
    QString name = fileName.section(u'.', 0, 0);
    return name.section(u'-', 0, 0);
}
