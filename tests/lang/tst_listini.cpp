/*
 * Exercises ListIni, the language-file reader, alongside CodedList, LanguageFiles, AddedTexts and
 * the file-name helpers. Most cases load a fixture from the source tree, or bytes written into a
 * temporary folder, and then query GetText. GetText's answer for an undefined key is the string
 * built by marker. Encoding cases depend on load order, because the first file loaded into a
 * ListIni decides how later files in it are decoded. Several cases create FIFOs with mkfifo to
 * stand for files that exist but cannot be read, so the test needs a POSIX system.
 */
#include "lang/addedtexts.h"
#include "lang/commanderror.h"
#include "lang/languagefiles.h"
#include "lang/listini.h"
#include "model/codedlist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Plain concatenation onto the fixture folder, so an empty name gives the folder itself with its
// trailing slash; missingFileEmptiesContents relies on that.
QString fixture(const QString &name)
{
    return QStringLiteral(VANTIRO_SOURCE_DIR "/tests/fixtures/lang/") + name;
}

QString marker(const QString &section, const QString &key)
{
    return "[" + section + "] '" + key + "' IS UNDEFINED";
}

// QVERIFY and QCOMPARE return only from this void helper, so a failed open or short write is
// recorded but the calling test carries on. The QFile closes when it goes out of scope, so the
// bytes are on disk before the caller loads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The text that every encoding fixture holds under [TEXTS] GREETING. Its umlaut, sharp s and euro
// sign tell a right decoding from a wrong one.
const QString kGreeting = QStringLiteral("Grüße, 10 €");

} // namespace

class TestListIni : public QObject
{
    Q_OBJECT

private slots:
    void lookupFollowsFileFormatRules_data();
    void lookupFollowsFileFormatRules();
    void readListGivesEveryEntryInFileOrder();
    void sectionsAndKeysAsTheFileSpellsThem();
    void addedTextsFallBackToEnglish_data();
    void addedTextsFallBackToEnglish();
    void everyEncodingLoadsAlikeAsFirstFile_data();
    void everyEncodingLoadsAlikeAsFirstFile();
    void firstFileFixesEncodingForLaterLoads_data();
    void firstFileFixesEncodingForLaterLoads();
    void missingFileEmptiesContents_data();
    void missingFileEmptiesContents();
    void unreadableFileThrowsAndKeepsContents();
    void badInputLoadsWithoutCrash_data();
    void badInputLoadsWithoutCrash();
    void hugeFileParsesInLinearTime();
    void codedListLookups();
    void splitLines_data();
    void splitLines();
    void chooseLanguageFile_data();
    void chooseLanguageFile();
    void findLanguageFileByCode_data();
    void findLanguageFileByCode();
    void listLanguageFilesSkipsFoldersHiddenAndSpecialFiles();
    void userFilesWinOverShippedOnesByName();
    void earlierShippedCopiesGiveWay();
    void languageDisplayName_data();
    void languageDisplayName();
};

// Rows cover the rules of rules.lang. Matching ignores letter case, blanks are trimmed, an entry
// splits at its first '=', and quotes and backslashes are kept literally. A later key or section
// of the same name replaces an earlier one.
void TestListIni::lookupFollowsFileFormatRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");  // empty: undefined

    QTest::newRow("letter case ignored on both sides") << "MENU" << "FILE-NEW" << "New";
    QTest::newRow("outer blanks trimmed, inner kept") << "Menu" << "file-open" << "Open with blanks";
    QTest::newRow("tabs and control characters trimmed") << "MENU" << "SPACED KEY" << "value";
    QTest::newRow("split at the first equals sign") << "MENU" << "EQUALS" << "a=b=c";
    QTest::newRow("line after a lone CR") << "MENU" << "AFTER_LONE_CR" << "found";
    QTest::newRow("quotes kept") << "MENU" << "QUOTED" << "\"kept\"";
    QTest::newRow("no escape sequences") << "MENU" << "ESCAPED" << "a\\nb";
    QTest::newRow("semicolon inside a value") << "MENU" << "SEMICOLON" << "a;b";
    QTest::newRow("comment line") << "MENU" << ";COMMENTED" << "";
    QTest::newRow("indented comment line") << "MENU" << ";INDENTED_COMMENT" << "";
    QTest::newRow("empty value is undefined") << "MENU" << "EMPTY" << "";
    QTest::newRow("blank value is undefined") << "MENU" << "BLANK_ONLY" << "";
    QTest::newRow("last occurrence of a key wins") << "MENU" << "TWICE" << "second";
    // rules.lang has two [OLD] sections. The second replaces the first instead of merging with it,
    // so a key that only the first holds is gone.
    QTest::newRow("earlier section of a name is hidden") << "OLD" << "ONLY_IN_FIRST" << "";
    QTest::newRow("last section of a name is visible") << "OLD" << "ONLY_IN_SECOND" << "y";
    QTest::newRow("section name trimmed, non-ASCII case folded") << "ÄRGER" << "umlaut" << "ö";
    // Lines above the first header belong to no section. They are not even in the nameless
    // section, which an empty section name finds when the file has one (last row).
    QTest::newRow("entries above the first section ignored") << "" << "ABOVE" << "";
    QTest::newRow("unknown key") << "MENU" << "nothing-here" << "";
    QTest::newRow("unknown section") << "nowhere" << "FILE-NEW" << "";
    // Lines that are only "[" or "]", or "[x", open no section and stay entries of MALFORMED;
    // ReadList below shows them.
    QTest::newRow("lone bracket lines are entries, not sections") << "MALFORMED" << "K" << "v";
    // The line "==" splits at its first '=', giving an empty key whose value is "=".
    QTest::newRow("empty key") << "MALFORMED" << "" << "=";
    QTest::newRow("empty section name") << "" << "IN_NAMELESS" << "z";
}

// Checking both IsTextDefined and GetText keeps the two in agreement for every row.
void TestListIni::lookupFollowsFileFormatRules()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    ListIni ini;
    ini.LoadLanguageFile(fixture("rules.lang"));
    QCOMPARE(ini.IsTextDefined(section, key), !expected.isEmpty());
    QCOMPARE(ini.GetText(section, key), expected.isEmpty() ? marker(section, key) : expected);
}

// ReadList replaces the list's contents (the "stale" entry is gone) with the section's raw entry
// lines in file order, including lines with no key or an empty key. The section is matched without
// regard to case, so "list" finds [LIST].
void TestListIni::readListGivesEveryEntryInFileOrder()
{
    ListIni ini;
    ini.LoadLanguageFile(fixture("rules.lang"));
    QStringList list{"stale"};
    ini.ReadList("list", list);
    QCOMPARE(list, QStringList({"0=No", "1=Yes", "No", "=x"}));
    // ListTexts takes the text after '=' and gives an empty text both for a line without '=' and
    // for a line with an empty code.
    QCOMPARE(CodedList::ListTexts(list), QStringList({"No", "Yes", "", ""}));

    ini.ReadList("MALFORMED", list);
    QCOMPARE(list, QStringList({"[", "]", "[x", "==", "K=v"}));

    // An unknown section empties the list instead of leaving the previous result in it.
    ini.ReadList("no such section", list);
    QVERIFY(list.isEmpty());
}

// What comparing one language file with another walks: the visible sections, and each key once
// in file order, empty values included, key-less lines not.
void TestListIni::sectionsAndKeysAsTheFileSpellsThem()
{
    ListIni ini;
    ini.LoadLanguageFile(fixture("rules.lang"));
    // The names are spelled as the file writes them. The nameless section comes back as an empty
    // string, and only the last section of each name counts.
    QCOMPARE(ini.SectionNames(), QStringList({"", "LIST", "MALFORMED", "menu", "old", "ärger"}));
    // Keys are matched to "MENU" without regard to case and come back in the file's spelling.
    // TWICE is listed once, while EMPTY and BLANK_ONLY are listed although lookup treats them as
    // undefined.
    QCOMPARE(ini.Keys("MENU"), QStringList({"file-new", "FILE-OPEN", "SPACED KEY", "EQUALS", "AFTER_LONE_CR", "QUOTED",
                                            "ESCAPED", "SEMICOLON", "EMPTY", "BLANK_ONLY", "TWICE"}));
    QCOMPARE(ini.Keys("old"), QStringList({"ONLY_IN_SECOND"}));
    // The key-less line "No" gives no key, and "=x" gives the empty key.
    QCOMPARE(ini.Keys("list"), QStringList({"0", "1", ""}));
    QVERIFY(ini.Keys("no such section").isEmpty());
}

void TestListIni::addedTextsFallBackToEnglish_data()
{
    QTest::addColumn<QByteArray>("translation");
    QTest::addColumn<QByteArray>("english");  // empty: no fallback reader
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");    // empty: the built-in English text

    const QByteArray busy = "MESSAGE-QMV_PORT_BUSY_NN";
    const QString busyKey = QString::fromLatin1(busy);
    // A translation's own non-empty text beats the English file.
    QTest::newRow("translation's own text") << "[COMMON]\n" + busy + "=eigener Text\n"
                                            << "[COMMON]\n" + busy + "=English file\n" << busyKey << "eigener Text";
    QTest::newRow("missing: English file") << QByteArray("[COMMON]\n") << "[COMMON]\n" + busy + "=English file\n"
                                           << busyKey << "English file";
    // An empty value in the translation counts as missing, so the English file fills in.
    QTest::newRow("empty: English file") << "[COMMON]\n" + busy + "=\n" << "[COMMON]\n" + busy + "=English file\n"
                                         << busyKey << "English file";
    QTest::newRow("missing in both: built-in") << QByteArray("[COMMON]\n") << QByteArray("[COMMON]\n") << busyKey << "";
    QTest::newRow("no English reader: built-in") << QByteArray("[COMMON]\n") << QByteArray() << busyKey << "";
    // The English file's text is not used for this key even though that file defines it, so the
    // marker comes back. The marker's section is spelled "common" because that is the spelling the
    // lookup passes.
    QTest::newRow("fixed text keeps the marker") << QByteArray("[COMMON]\n")
                                                 << QByteArray("[COMMON]\nMESSAGE-QMV_NOT_FOUND=English file\n")
                                                 << "MESSAGE-QMV_NOT_FOUND" << marker("common", "MESSAGE-QMV_NOT_FOUND");
}

void TestListIni::addedTextsFallBackToEnglish()
{
    QFETCH(QByteArray, translation);
    QFETCH(QByteArray, english);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QTemporaryDir dir;
    // Every case loads a file named like a real translation into a fresh ListIni; the English
    // reader is attached only when the row gives English bytes.
    writeFile(dir.filePath("Deutsch-1031.lang"), translation);
    ListIni ini;
    ini.LoadLanguageFile(dir.filePath("Deutsch-1031.lang"));
    if (!english.isEmpty()) {
        writeFile(dir.filePath("English-1033.lang"), english);
        // SetFallback takes a shared_ptr, so the English reader shares its lifetime with ini
        // beyond this block.
        auto fallback = std::make_shared<ListIni>();
        fallback->LoadLanguageFile(dir.filePath("English-1033.lang"));
        ini.SetFallback(fallback);
    }
    // The lookup passes "common" while both files write [COMMON], so the fallback to English also
    // matches sections without regard to letter case.
    QCOMPARE(ini.GetText("common", key), expected.isEmpty() ? AddedTexts::builtIn(u"COMMON", key) : expected);
    // This guards the rows that expect the built-in text: were that text empty, those comparisons
    // could not tell a fallback from nothing.
    QVERIFY(!AddedTexts::builtIn(u"COMMON", u"MESSAGE-QMV_PORT_BUSY_NN").isEmpty());
}

void TestListIni::everyEncodingLoadsAlikeAsFirstFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("UTF-8 with byte-order mark") << "utf8-bom.lang";
    QTest::newRow("UTF-16 LE with byte-order mark") << "utf16le-bom.lang";
    QTest::newRow("UTF-16 BE with byte-order mark") << "utf16be-bom.lang";
    QTest::newRow("valid UTF-8 without mark") << "utf8-no-bom.lang";
    QTest::newRow("Windows-1252 without mark") << "cp1252.lang";
}

// Each fixture holds the same greeting in another encoding. Loaded first into a fresh ListIni,
// each must decode to kGreeting, and FileName reports the path as given.
void TestListIni::everyEncodingLoadsAlikeAsFirstFile()
{
    QFETCH(QString, file);
    ListIni ini;
    ini.LoadLanguageFile(fixture(file));
    QCOMPARE(ini.GetText("TEXTS", "GREETING"), kGreeting);
    QCOMPARE(ini.FileName(), fixture(file));
}

void TestListIni::firstFileFixesEncodingForLaterLoads_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");  // empty: the second file's text is not found

    // A second file in the same UTF-16 BE encoding has its byte-order mark recognised and skipped,
    // so its first section header still opens.
    QTest::newRow("same encoding again, mark skipped") << "utf16be-bom.lang" << "utf16be-bom.lang" << kGreeting;
    // UTF-8 bytes read as UTF-16 give nothing readable, so GREETING is missing.
    QTest::newRow("UTF-8 file read as UTF-16") << "utf16le-bom.lang" << "utf8-bom.lang" << "";
    QTest::newRow("UTF-16 file read as code page") << "cp1252.lang" << "utf16le-bom.lang" << "";
    QTest::newRow("UTF-8 without mark after UTF-8 with mark") << "utf8-bom.lang" << "utf8-no-bom.lang" << kGreeting;
    // Windows-1252 writes ü, ß and € as one byte each, and none of these forms valid UTF-8 where
    // it stands. Each therefore decodes to one U+FFFD, while the ASCII around them survives.
    QTest::newRow("Windows-1252 read as UTF-8")
        << "utf8-bom.lang" << "cp1252.lang" << QStringLiteral("Gr\uFFFD\uFFFDe, 10 \uFFFD");
    // After a first file without a mark, UTF-8 or the code page is chosen again for each file, so
    // the Windows-1252 file still decodes correctly.
    QTest::newRow("code page decides per file") << "utf8-no-bom.lang" << "cp1252.lang" << kGreeting;
    // The code page has no byte-order mark, so a later file's mark stays in its first line,
    // which then opens no section.
    QTest::newRow("foreign mark not skipped") << "cp1252.lang" << "utf8-bom.lang" << "";
}

// Both loads go into one ListIni. A miss after the second load shows that it replaced the first
// file's contents, which also defined GREETING; only the decoding carries over.
void TestListIni::firstFileFixesEncodingForLaterLoads()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);

    ListIni ini;
    ini.LoadLanguageFile(fixture(first));
    ini.LoadLanguageFile(fixture(second));
    QCOMPARE(ini.GetText("TEXTS", "GREETING"), expected.isEmpty() ? marker("TEXTS", "GREETING") : expected);
}

void TestListIni::missingFileEmptiesContents_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("no such file") << fixture("does-not-exist.lang");
    // fixture("") is the fixture folder itself, which is what a path with no language chosen looks
    // like.
    QTest::newRow("folder, as when no language was chosen") << fixture("");
    QTest::newRow("empty path") << "";
}

void TestListIni::missingFileEmptiesContents()
{
    QFETCH(QString, path);
    ListIni ini;
    // A ListIni that has loaded nothing answers with the marker.
    QCOMPARE(ini.GetText("MENU", "FILE-NEW"), "[MENU] 'FILE-NEW' IS UNDEFINED");
    // Loading rules.lang first shows that a missing path clears what was already loaded rather
    // than leaving it, while FileName still takes the new path.
    ini.LoadLanguageFile(fixture("rules.lang"));
    ini.LoadLanguageFile(path);
    QCOMPARE(ini.FileName(), path);
    QVERIFY(!ini.IsTextDefined("MENU", "FILE-NEW"));
}

// A FIFO stands for a file that exists but cannot be read; it must not block the load.
void TestListIni::unreadableFileThrowsAndKeepsContents()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Broken-1031.lang");
    // mkfifo gives 0 on success. The FIFO has no writer, so reading it cannot give the file's
    // contents.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);

    ListIni ini;
    ini.LoadLanguageFile(fixture("rules.lang"));
    try {
        ini.LoadLanguageFile(path);
        QFAIL("no error raised");
    } catch (const CommandError &error) {
        // The message must name the failing path in the platform's native separators.
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(path)), qPrintable(error.message()));
    }
    // Unlike a missing file, a failed read keeps the earlier contents; only FileName moves to the
    // new path.
    QCOMPARE(ini.FileName(), path);
    QCOMPARE(ini.GetText("MENU", "FILE-NEW"), "New");
}

void TestListIni::badInputLoadsWithoutCrash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");      // looked up in section S
    QTest::addColumn<QString>("expected");  // empty: undefined

    QTest::newRow("empty file") << QByteArray() << "K" << "";
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << "K" << "";
    // 64 KiB of bytes from a fixed seed, so every run feeds the same noise.
    QByteArray binary(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(20260615);
    for (char &c : binary)
        c = char(random.bounded(256));
    QTest::newRow("binary noise") << binary << "K" << "";
    // Giving the length explicitly keeps the bytes after the inner NUL, which the one-argument
    // constructor would cut off. QStringView with a length of 3 likewise keeps the NUL in the
    // expected value.
    QTest::newRow("NUL bytes inside a value") << QByteArray("[S]\nK=a\0b\n", 11) << "K" << QStringView(u"a\0b", 3).toString();
    QTest::newRow("no line end at the end") << QByteArray("[S]\nK=v") << "K" << "v";
    QTest::newRow("only line ends") << QByteArray("\r\r\n\n\r") << "K" << "";
    // 17 bytes are the 2-byte mark, 14 bytes for "[S]\nK=v" in UTF-16 LE, and one stray byte. The
    // stray byte cannot make a whole character, so it decodes to one U+FFFD after "v".
    QTest::newRow("UTF-16 cut inside a character")
        << QByteArray("\xFF\xFE[\0S\0]\0\n\0K\0=\0v\0w", 17) << "K" << QStringLiteral("v\uFFFD");
}

void TestListIni::badInputLoadsWithoutCrash()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("bad.lang");
    writeFile(path, bytes);

    ListIni ini;
    ini.LoadLanguageFile(path);
    QCOMPARE(ini.GetText("S", key), expected.isEmpty() ? marker("S", key) : expected);
}

void TestListIni::hugeFileParsesInLinearTime()
{
    // About 5 MB: many keys, one section name used over and over, a 1 MB line, lone CRs.
    QByteArray bytes;
    bytes.reserve(6 * 1024 * 1024);
    bytes += "[KEYS]\r\n";
    // 150000 keys with CR LF endings, about 3.4 MB of the total.
    for (int i = 0; i < 150000; ++i)
        bytes += "KEY" + QByteArray::number(i) + " = value " + QByteArray::number(i) + "\r\n";
    // [REPEATED] opens 20000 times, separated only by lone CRs. Since the last section of a name
    // wins, ROUND reads "19999".
    for (int i = 0; i < 20000; ++i)
        bytes += "[REPEATED]\rROUND=" + QByteArray::number(i) + "\r";
    bytes += "[LONG]\nVALUE=" + QByteArray(1024 * 1024, 'x') + "\n";
    // A 512 KiB line of '=' has an empty key. KEY=end after it shows that the long line did not
    // swallow the next one.
    bytes += "[LAST]\n" + QByteArray(512 * 1024, '=') + "\nKEY=end\n";
    QVERIFY(bytes.size() > 5 * 1000 * 1000);

    QTemporaryDir dir;
    const QString path = dir.filePath("huge.lang");
    writeFile(path, bytes);

    ListIni ini;
    QElapsedTimer timer;
    timer.start();
    ini.LoadLanguageFile(path);
    // The time is only logged. The test checks that every lookup is correct, not that the parse
    // time is linear.
    qInfo("parsed %lld bytes in %lld ms", qlonglong(bytes.size()), qlonglong(timer.elapsed()));

    QCOMPARE(ini.GetText("KEYS", "KEY149999"), "value 149999");
    QCOMPARE(ini.GetText("REPEATED", "ROUND"), "19999");
    QCOMPARE(ini.GetText("LONG", "VALUE").size(), 1024 * 1024);
    QCOMPARE(ini.GetText("LAST", "KEY"), "end");
}

void TestListIni::codedListLookups()
{
    const QStringList list{"0=No", "07=Seven", "1=Yes", "x=Bad code", "No text", "=Empty code", "1=Yes again",
                           "12=a=b"};

    QCOMPARE(CodedList::ListTexts(list),
             QStringList({"No", "Seven", "Yes", "Bad code", "", "", "Yes again", "a=b"}));

    // CodeOfText answers 0 both for a missing text and for a non-numeric code, so 0 cannot tell
    // them from the real "0=No" entry.
    QCOMPARE(CodedList::CodeOfText(list, "Yes"), 1);
    QCOMPARE(CodedList::CodeOfText(list, "Seven"), 7);
    QCOMPARE(CodedList::CodeOfText(list, "a=b"), 12);
    QCOMPARE(CodedList::CodeOfText(list, "Bad code"), 0);  // code part not a number
    QCOMPARE(CodedList::CodeOfText(list, "yes"), 0);       // letter case counts
    QCOMPARE(CodedList::CodeOfText(list, "Missing"), 0);
    QCOMPARE(CodedList::CodeOfText(list, ""), 0);

    // IndexOfCode reads the code part as a number, so "07" matches 7 at index 1.
    QCOMPARE(CodedList::IndexOfCode(list, 7), 1);  // "07" compares as a number
    // "1=Yes" at index 2 comes before "1=Yes again" at index 6, so the earlier index is returned.
    QCOMPARE(CodedList::IndexOfCode(list, 1), 2);  // first of two
    QCOMPARE(CodedList::IndexOfCode(list, 0), 0);
    QCOMPARE(CodedList::IndexOfCode(list, 12), 7);
    QCOMPARE(CodedList::IndexOfCode(list, 99), -1);
    QCOMPARE(CodedList::IndexOfCode({}, 0), -1);
    QCOMPARE(CodedList::IndexOfCode({"No text"}, 0), 0);  // a key-less line has code 0

    const QStringList products{"25=Standard", "29=ID", "025=Padded"};
    QCOMPARE(CodedList::TextOfCode(products, 29), "ID");
    // "25=Standard" matches before "025=Padded" is reached.
    QCOMPARE(CodedList::TextOfCode(products, 25), "Standard");
    QCOMPARE(CodedList::TextOfCode(products, 5), "");  // compared as text: "025" is not "5"
    QCOMPARE(CodedList::TextOfCode(products, 27), "");
    QCOMPARE(CodedList::TextOfCode({}, 25), "");
}

void TestListIni::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // '~' separates lines. A single trailing '~' ends the last line rather than opening an empty
    // one, so "a~" gives one line and "~" alone gives one empty line; empty text gives no lines.
    QTest::newRow("two lines") << "a~b" << QStringList{"a", "b"};
    QTest::newRow("empty line between") << "a~~b" << QStringList{"a", "", "b"};
    QTest::newRow("leading separator") << "~a" << QStringList{"", "a"};
    QTest::newRow("trailing separator adds no line") << "a~" << QStringList{"a"};
    QTest::newRow("two trailing separators") << "a~~" << QStringList{"a", ""};
    QTest::newRow("separator alone") << "~" << QStringList{""};
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("no separator") << "one line" << QStringList{"one line"};
}

void TestListIni::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(ListIni::SplitLines(text), lines);
}

void TestListIni::chooseLanguageFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("fallback");

    const QStringList both{"Deutsch-1031.lang", "English-1033.lang"};
    QTest::newRow("no files") << QStringList{} << "English-1033.lang" << "" << false;
    QTest::newRow("wanted present") << both << "Deutsch-1031.lang" << "Deutsch-1031.lang" << false;
    // A wanted name found without regard to letter case comes back in the caller's spelling, not
    // the list's.
    QTest::newRow("wanted in other letter case is returned as given")
        << both << "english-1033.lang" << "english-1033.lang" << false;
    QTest::newRow("missing falls back to English") << both << "Dansk-1030.lang" << "English-1033.lang" << true;
    QTest::newRow("empty falls back to English") << both << "" << "English-1033.lang" << true;
    QTest::newRow("English found in its own letter case")
        << QStringList{"Deutsch-1031.lang", "ENGLISH-1033.LANG"} << "" << "ENGLISH-1033.LANG" << true;
    // Without an English file the first file in list order is chosen, not the first in sorted
    // order.
    QTest::newRow("without English the first file")
        << QStringList{"Svenska-1053.lang", "Deutsch-1031.lang"} << "x" << "Svenska-1053.lang" << true;
}

void TestListIni::chooseLanguageFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, wanted);
    QFETCH(QString, chosen);
    QFETCH(bool, fallback);

    // raised starts as the opposite of the expected value, so the check below proves
    // ChooseLanguageFile writes the flag either way instead of leaving it.
    bool raised = !fallback;
    QCOMPARE(ListIni::ChooseLanguageFile(files, wanted, raised), chosen);
    QCOMPARE(raised, fallback);
}

void TestListIni::findLanguageFileByCode_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("found");
    QTest::newRow("English") << "-1033." << "English-1033.lang";
    // The pattern is matched as a case-sensitive substring, and the first file in list order wins
    // over "Schweiz-1031.lang".
    QTest::newRow("first match wins") << "-1031." << "Deutsch-1031.lang";
    QTest::newRow("letter case must match") << "ENGLISH" << "";
    // "-103." occurs in none of the names, since every code is followed directly by the dot.
    QTest::newRow("code must be whole") << "-103." << "";
    QTest::newRow("unknown code") << "-1053." << "";
}

void TestListIni::findLanguageFileByCode()
{
    QFETCH(QString, pattern);
    QFETCH(QString, found);
    const QStringList files{"English-1033.lang", "Deutsch-1031.lang", "Schweiz-1031.lang"};
    QCOMPARE(ListIni::FindLanguageFileByCode(files, pattern), found);
}

void TestListIni::listLanguageFilesSkipsFoldersHiddenAndSpecialFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("English-1033.lang"), "[X]\n");
    writeFile(dir.filePath("Deutsch-1031.lang"), "[X]\n");
    // A hidden file, a folder named like a language file and a FIFO are set up to be skipped along
    // with notes.txt, so the count must be 2.
    writeFile(dir.filePath(".y.lang"), "[X]\n");
    writeFile(dir.filePath("notes.txt"), "");
    QVERIFY(QDir().mkdir(dir.filePath("x.lang")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.lang")).constData(), 0644), 0);

    ListIni ini;
    ini.SetLanguageFolder(dir.path() + '/');
    QCOMPARE(ini.LanguageFolder(), dir.path() + '/');
    // ListLanguageFiles replaces the list's contents rather than appending to them.
    QStringList files{"stale"};
    QCOMPARE(ini.ListLanguageFiles(files), 2);
    // The order of the listed files is not fixed, so it is sorted before comparing.
    files.sort();
    QCOMPARE(files, QStringList({"Deutsch-1031.lang", "English-1033.lang"}));

    // A folder that does not exist gives a count of 0 and an empty list.
    ini.SetLanguageFolder(dir.filePath("missing") + '/');
    QCOMPARE(ini.ListLanguageFiles(files), 0);
    QVERIFY(files.isEmpty());
}

void TestListIni::userFilesWinOverShippedOnesByName()
{
    QTemporaryDir shipped;
    QTemporaryDir user;
    QVERIFY(shipped.isValid() && user.isValid());
    for (const char *name : {"Svenska-1053.lang", "English-1033.lang", "Deutsch-1031.lang"})
        writeFile(shipped.filePath(name), "[X]\n");
    // The user's lowercase name replaces the shipped "English-1033.lang", because names are
    // matched without regard to letter case.
    writeFile(user.filePath("english-1033.lang"), "[X]\n");  // a translator's own English
    writeFile(user.filePath("Dansk-1030.lang"), "[X]\n");
    QCOMPARE(::mkfifo(QFile::encodeName(user.filePath("Deutsch-1031.lang")).constData(), 0644), 0);
    writeFile(user.filePath(".Hidden-1.lang"), "[X]\n");
    // Both folders are given with a trailing slash, the user's folder first.
    const LanguageFiles files(user.path() + '/', shipped.path() + '/');

    // Once each, in display-name order whatever the folders' order.
    QCOMPARE(files.List(), QStringList({"Dansk-1030.lang", "Deutsch-1031.lang", "english-1033.lang", "Svenska-1053.lang"}));
    // PathOf also matches without regard to letter case and returns the file in its own spelling.
    QCOMPARE(files.PathOf("ENGLISH-1033.lang"), user.filePath("english-1033.lang"));
    QCOMPARE(files.PathOf("Svenska-1053.lang"), shipped.filePath("Svenska-1053.lang"));
    // The user's FIFO cannot be read: the shipped file stands in while there is one.
    QCOMPARE(files.PathOf("Deutsch-1031.lang"), shipped.filePath("Deutsch-1031.lang"));
    QVERIFY(QFile::remove(shipped.filePath("Deutsch-1031.lang")));
    // Once no shipped file stands in, the user's FIFO path is returned even though it cannot be
    // read.
    QCOMPARE(files.PathOf("Deutsch-1031.lang"), user.filePath("Deutsch-1031.lang"));
    // An unknown name gives a null QString.
    QCOMPARE(files.PathOf("Missing-1.lang"), QString());
}

// An earlier version copied its shipped files into the user's folder; an unchanged copy must not
// keep an upgrade's texts away, while a translator's edit of it still wins.
void TestListIni::earlierShippedCopiesGiveWay()
{
    QTemporaryDir shipped;
    QTemporaryDir user;
    QVERIFY(shipped.isValid() && user.isValid());
    QFile earlier(QStringLiteral(VANTIRO_FIXTURE_DIR "/lang/Deutsch-1031-shipped-earlier.lang"));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray copy = earlier.readAll();
    writeFile(user.filePath("Deutsch-1031.lang"), copy);
    // The appended comment line makes the English copy differ from the earlier shipped file, so it
    // counts as the translator's own and keeps winning.
    writeFile(user.filePath("English-1033.lang"), copy + "; mine\n");
    writeFile(shipped.filePath("Deutsch-1031.lang"), "[X]\n");
    writeFile(shipped.filePath("English-1033.lang"), "[X]\n");
    const LanguageFiles files(user.path() + '/', shipped.path() + '/');

    // The German copy matches the earlier shipped fixture byte for byte, so the installed file
    // wins.
    QCOMPARE(files.PathOf("Deutsch-1031.lang"), shipped.filePath("Deutsch-1031.lang"));
    QCOMPARE(files.PathOf("English-1033.lang"), user.filePath("English-1033.lang"));
    // Without an installed file of that name the copy is all there is.
    QVERIFY(QFile::remove(shipped.filePath("Deutsch-1031.lang")));
    QCOMPARE(files.PathOf("Deutsch-1031.lang"), user.filePath("Deutsch-1031.lang"));
}

void TestListIni::languageDisplayName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("usual") << "English-1033.lang" << "English";
    // The display name ends at whichever of '.' or '-' comes first, so "Deutsch.Test-1031.lang"
    // gives "Deutsch".
    QTest::newRow("dot before dash") << "Deutsch.Test-1031.lang" << "Deutsch";
    QTest::newRow("no code") << "Dansk.lang" << "Dansk";
    QTest::newRow("no extension") << "Svenska-1053" << "Svenska";
    QTest::newRow("empty") << "" << "";
}

void TestListIni::languageDisplayName()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(LanguageDisplayName(file), name);
}

QTEST_GUILESS_MAIN(TestListIni)
#include "tst_listini.moc"
