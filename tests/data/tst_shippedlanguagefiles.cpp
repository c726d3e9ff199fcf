/*
 * Checks every shipped language file in VANTIRO_DATA_DIR against what the program looks up in it,
 * with one data row per file. A ListIni is loaded from each file and tested in several ways: a
 * UTF-8 byte order mark; every fixed and added text defined, with line breaks and placeholders
 * only where allowed; shortcut texts that parse to fixed key combinations; coded lists holding
 * exactly the shared codes in order; and editor labels narrow enough for their column.
 * LanguageInventory supplies the texts to check, and AddedTexts supplies the built-in English that
 * the English file must repeat.
 */
#include "lang/addedtexts.h"
#include "lang/commanderror.h"
#include "lang/languageinventory.h"
#include "lang/listini.h"
#include "model/codedlist.h"
#include "lang/shortcuttext.h"
#include "lang/textformat.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QTest>

#include <array>
#include <span>
#include <vector>

namespace {

using LanguageInventory::Text;

struct Shortcut {
    const char *key;
    QKeyCombination keys;
};
// Each language's menu text for these keys must parse to exactly this key combination, so
// translations can rename keys but not change them.
const std::array kShortcuts = {
    Shortcut{"FILE-NEW-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_N)},
    Shortcut{"FILE-OPEN-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_O)},
    Shortcut{"FILE-SAVE-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
    Shortcut{"FILE-SAVE_AS-SHORTCUT", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S)},
    Shortcut{"COMM-READ_FROM_DEVICE-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_R)},
    Shortcut{"COMM-WRITE_TO_DEVICE-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_W)},
};

// List sections: every entry is code=text, with exactly these codes in this order.
struct ListSection {
    const char *section;
    QList<int> codes;
};
// Every entry's code must match this list position by position.
const std::array kListSections = {
    ListSection{"RadioFrequencyBands", {0, 1, 2, 3}},
    ListSection{"YesNo", {0, 1}},
    ListSection{"AlarmTypes", {0, 1, 2, 3, 4, 5, 6, 7}},
    ListSection{"LinkModes", {0, 1, 2}},
};
// Numbered sections: keys "1" ... hold code=text with these codes; the other keys up to "10" are free.
const std::array kNumberedSections = {
    ListSection{"ProductTypes", {66, 67, 68, 70}},
    ListSection{"FirmwareTypes", {25, 29}},
};

// Room left of the fields on the editor pages, at the platform's font in 9 points (a little
// larger than the window's 8 points, for fonts that run wider).
int labelRoom(const QString &section)
{
    // The alarm-type linking page leaves 300 pixels for labels, and every other editor page leaves
    // 380.
    return section == "TAB_ALARM_TYPES_LINKING" ? 300 : 380;
}

QStringList shippedLanguageFiles()
{
    // Only regular files, sorted by name. If the folder is missing or empty, every data function
    // yields no rows.
    return QDir(VANTIRO_DATA_DIR).entryList({"*.lang"}, QDir::Files, QDir::Name);
}

} // namespace

class TestShippedLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFileIsUtf8WithByteOrderMark_data() { fileRows(); }
    void everyFileIsUtf8WithByteOrderMark();
    void everyLookedUpTextIsDefinedAndTakesItsValues_data() { fileRows(); }
    void everyLookedUpTextIsDefinedAndTakesItsValues();
    void addedTextsAreDefinedAndEnglishMatchesTheBuiltIn_data() { fileRows(); }
    void addedTextsAreDefinedAndEnglishMatchesTheBuiltIn();
    void shortcutsNameTheirKeys_data() { fileRows(); }
    void shortcutsNameTheirKeys();
    void codedListsHoldTheSharedCodes_data() { fileRows(); }
    void codedListsHoldTheSharedCodes();
    void editorLabelsFitTheirColumn_data() { fileRows(); }
    void editorLabelsFitTheirColumn();

private:
    static void fileRows();
    static ListIni load(const QString &file);
    static void checkTexts(const QString &file, std::span<const Text> texts);
};

void TestShippedLanguageFiles::initTestCase()
{
    const QStringList files = shippedLanguageFiles();
    // Without this check, a wrong data folder would give zero rows and every file test would pass
    // without checking anything.
    QVERIFY(files.contains("English-1033.lang"));
    QVERIFY(files.contains("Deutsch-1031.lang"));
}

void TestShippedLanguageFiles::fileRows()
{
    QTest::addColumn<QString>("file");
    // Each row is named after its file, so a failure report names the offending language.
    for (const QString &file : shippedLanguageFiles())
        QTest::newRow(qPrintable(file)) << file;
}

ListIni TestShippedLanguageFiles::load(const QString &file)
{
    ListIni ini;
    // Joins the path by string-literal concatenation, which needs VANTIRO_DATA_DIR to be a string
    // literal.
    ini.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/") + file);
    return ini;
}

// The first file a reader loads fixes the encoding for the others, so all must share one.
void TestShippedLanguageFiles::everyFileIsUtf8WithByteOrderMark()
{
    QFETCH(QString, file);
    QFile f(QStringLiteral(VANTIRO_DATA_DIR "/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The three bytes EF BB BF are the UTF-8 byte order mark.
    QVERIFY(f.read(3) == "\xEF\xBB\xBF");
}

void TestShippedLanguageFiles::everyLookedUpTextIsDefinedAndTakesItsValues()
{
    QFETCH(QString, file);
    checkTexts(file, LanguageInventory::fixedTexts());
}

// The shipped files carry the added texts too; the built-in English is the English file's, so
// an outdated translation shows the same words that an English user reads.
void TestShippedLanguageFiles::addedTextsAreDefinedAndEnglishMatchesTheBuiltIn()
{
    QFETCH(QString, file);
    const std::vector<Text> every = LanguageInventory::everyText();
    // everyText begins with the fixed texts, so skipping fixedTexts().size() entries leaves only
    // the added ones. This depends on that order.
    checkTexts(file, std::span(every).subspan(LanguageInventory::fixedTexts().size()));
    if (file != "English-1033.lang")
        return;
    const ListIni ini = load(file);
    for (const AddedTexts::Text &t : AddedTexts::all())
        QCOMPARE(ini.GetText(t.section, t.key), QString::fromUtf8(t.english));
}

void TestShippedLanguageFiles::checkTexts(const QString &file, std::span<const Text> texts)
{
    const ListIni ini = load(file);
    for (const Text &t : texts) {
        const QString where = file + " [" + t.section + "] " + t.key;
        QVERIFY2(ini.IsTextDefined(t.section, t.key), qPrintable(where + " is not defined"));
        const QString text = ini.GetText(t.section, t.key);
        // A '~' counts as a line break and is allowed only in texts marked MultiLine.
        QVERIFY2(t.use == LanguageInventory::Use::MultiLine || !text.contains(u'~'), qPrintable(where + " has a line break"));
        if (t.values == 0) {
            // A text that takes no values may not contain '%' at all.
            QVERIFY2(!text.contains(u'%'), qPrintable(where + " has a placeholder"));
            continue;
        }
        QStringList values;
        // For two values this builds "<value 0>" and "<value 1>". Each must appear in the
        // formatted text, so a translation that drops a placeholder fails.
        for (int i = 0; i < t.values; ++i)
            values.append("<value " + QString::number(i) + ">");
        // FormatText throws CommandError on a malformed text, and its message becomes the failure,
        // naming the file, section and key.
        try {
            const QString formatted = FormatText(text, values);
            for (const QString &value : values)
                QVERIFY2(formatted.contains(value), qPrintable(where + " does not show " + value));
        } catch (const CommandError &error) {
            QFAIL(qPrintable(where + ": " + error.message()));
        }
    }
}

void TestShippedLanguageFiles::shortcutsNameTheirKeys()
{
    QFETCH(QString, file);
    const ListIni ini = load(file);
    for (const Shortcut &shortcut : kShortcuts)
        QCOMPARE(ParseShortcutText(ini.GetText("MENU", shortcut.key)), shortcut.keys);
}

void TestShippedLanguageFiles::codedListsHoldTheSharedCodes()
{
    QFETCH(QString, file);
    const ListIni ini = load(file);
    for (const ListSection &section : kListSections) {
        QStringList list;
        ini.ReadList(section.section, list);
        // The count must match exactly, so an extra or missing entry fails before the per-code
        // checks.
        QCOMPARE(list.size(), section.codes.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            // The i-th code must sit at index i, so the order matters as well as the presence of
            // each code.
            QCOMPARE(CodedList::IndexOfCode(list, section.codes.at(i)), i);
            QVERIFY2(!CodedList::ListTexts(list).at(i).isEmpty(), qPrintable(list.at(i)));
        }
    }
    for (const ListSection &section : kNumberedSections) {
        QStringList list;
        // Keys "1" to "10" are scanned and gaps are skipped. Entries at keys 1, 2, 3 and 5 still
        // give four list items, in key order.
        for (int key = 1; key <= 10; ++key) {
            if (ini.IsTextDefined(section.section, QString::number(key)))
                list.append(ini.GetText(section.section, QString::number(key)));
        }
        QCOMPARE(list.size(), section.codes.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            QVERIFY2(!CodedList::TextOfCode(list, section.codes.at(i)).isEmpty(), qPrintable(list.at(i)));
            QCOMPARE(CodedList::IndexOfCode(list, section.codes.at(i)), i);
        }
    }
}

void TestShippedLanguageFiles::editorLabelsFitTheirColumn()
{
    QFETCH(QString, file);
    const ListIni ini = load(file);
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    for (const Text &t : LanguageInventory::fixedTexts()) {
        const QString section = t.section;
        // Only "LABEL-" keys in "TAB_" sections sit left of a field on an editor page.
        if (!section.startsWith("TAB_") || !QString(t.key).startsWith("LABEL-"))
            continue;
        const QString text = ini.GetText(t.section, t.key);
        const int width = metrics.horizontalAdvance(text);
        // A width of 0 means an empty label, which fails as surely as one wider than its column.
        QVERIFY2(width > 0 && width <= labelRoom(section),
                 qPrintable(file + " [" + section + "] " + t.key + " is " + QString::number(width) + " px wide"));
    }
}

QTEST_MAIN(TestShippedLanguageFiles)
#include "tst_shippedlanguagefiles.moc"
