/*
 * Tests the Mnemonics helpers, which read the access key marked by '&' in a caption, strip those
 * marks, and find windows where two captions share one key. Each _data function declares columns
 * and rows, and its test fetches one row per run. The clash tests load texts into a ListIni first,
 * because FindClashes takes the loaded texts and looks them up by section and key. The last test
 * runs the same check on the shipped language files.
 */
#include "lang/listini.h"
#include "lang/mnemonics.h"

#include <QTest>

class TestMnemonics : public QObject
{
    Q_OBJECT

private slots:
    void reads_the_access_key_of_a_caption_data();
    void reads_the_access_key_of_a_caption();
    void finds_keys_shared_within_a_window_data();
    void finds_keys_shared_within_a_window();
    void shipped_files_have_no_clash_data();
    void shipped_files_have_no_clash();
};

void TestMnemonics::reads_the_access_key_of_a_caption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("shown");

    QTest::newRow("first letter") << "&File" << QChar(u'F') << "File";
    // The key comes back upper-cased: the 'x' of E&xit is reported as 'X'.
    QTest::newRow("inside, upper-cased") << "E&xit" << QChar(u'X') << "Exit";
    // Upper-casing is not limited to ASCII: 'ä' becomes 'Ä'.
    QTest::newRow("umlaut") << "Code &ändern" << QChar(u'Ä') << "Code ändern";
    QTest::newRow("none") << "Cancel" << QChar() << "Cancel";
    // "&&" marks no key and is shown as a single '&'.
    QTest::newRow("double ampersand is a plain one") << "Tom && Jerry" << QChar() << "Tom & Jerry";
    // The "&&" is read as one literal before the next '&' is looked at, so "&B" still gives B.
    QTest::newRow("plain ampersand, then a key") << "A && &B" << QChar(u'B') << "A & B";
    // Only the first mark sets the key, yet both marks are stripped from the shown text.
    QTest::newRow("only the first mark counts") << "&One &Two" << QChar(u'O') << "One Two";
    // A trailing '&' has no letter after it, so there is no key, and the '&' is still dropped.
    QTest::newRow("mark at the end") << "Broken&" << QChar() << "Broken";
}

void TestMnemonics::reads_the_access_key_of_a_caption()
{
    QFETCH(QString, caption);
    QFETCH(QChar, key);
    QFETCH(QString, shown);

    // A null QChar in the row means the caption has no key.
    QCOMPARE(Mnemonics::KeyOf(caption), key);
    QCOMPARE(Mnemonics::WithoutMarks(caption), shown);
}

void TestMnemonics::finds_keys_shared_within_a_window_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("clashes");  // window: key: section/key ...

    // "&retry" clashes with "&Read" because keys are compared upper-cased. The window name comes
    // from Mnemonics' own table, not from the file.
    QTest::newRow("read back and retry in the series dialog")
        << "[WRITE_SERIES]\nCHECK-READ_BACK=&Read back after writing\nBUTTON-RETRY=&retry\n"
        << QStringList{"Write series dialog: R: WRITE_SERIES/CHECK-READ_BACK WRITE_SERIES/BUTTON-RETRY"};
    // A COMMON text counts in the series window too. The listed order differs from the file, where
    // Start comes before Site.
    QTest::newRow("three texts, one shared from COMMON")
        << "[COMMON]\nBUTTON-CLOSE=&Stop\n[WRITE_SERIES]\nBUTTON-START=&Start\nLABEL-LOCATION=&Site\n"
        << QStringList{"Write series dialog: S: WRITE_SERIES/LABEL-LOCATION WRITE_SERIES/BUTTON-START COMMON/BUTTON-CLOSE"};
    // N and No use different letters and sit in different windows, so nothing is reported.
    QTest::newRow("the same key in different windows") << "[MENU]\nFILE-NEW=&New\n[COMMON]\nBUTTON-NO=&No\n"
                                                       << QStringList{};
    // File and File new share F but are not reported, while Read and Rewrite are, so menus are
    // checked one by one rather than as all of MENU.
    QTest::newRow("each menu has keys of its own")
        << "[MENU]\nFILE=&File\nFILE-NEW=&File new\nCOMM-READ_FROM_DEVICE=&Read\nCOMM-WRITE_TO_DEVICE=&Rewrite\n"
        << QStringList{"Communication menu: R: MENU/COMM-READ_FROM_DEVICE MENU/COMM-WRITE_TO_DEVICE"};
}

void TestMnemonics::finds_keys_shared_within_a_window()
{
    QFETCH(QString, file);
    QFETCH(QStringList, clashes);

    ListIni texts;
    // The text is parsed from memory under the given file name, with no file read from disk.
    texts.LoadLanguageData(file.toUtf8(), QStringLiteral("Test-9999.lang"));
    QStringList found;
    // Each clash becomes one string, so a single QCOMPARE checks the content and the order of
    // every clash.
    for (const Mnemonics::Clash &clash : Mnemonics::FindClashes(texts)) {
        QStringList keys;
        for (const Mnemonics::TextKey &text : clash.texts)
            keys.append(QLatin1String(text.section) + u'/' + QLatin1String(text.key));
        found.append(clash.window + QStringLiteral(": ") + clash.key + QStringLiteral(": ") + keys.join(u' '));
    }
    QCOMPARE(found, clashes);
}

void TestMnemonics::shipped_files_have_no_clash_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "English-1033.lang";
    QTest::newRow("German") << "Deutsch-1031.lang";
}

// And every text the table names is one the files define, so no window is checked on a
// misspelt key's undefined-text marker.
void TestMnemonics::shipped_files_have_no_clash()
{
    QFETCH(QString, file);

    ListIni texts;
    texts.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/") + file);
    for (const Mnemonics::Window &window : Mnemonics::windows())
        for (const Mnemonics::TextKey &text : window.texts)
            QVERIFY2(texts.IsTextDefined(QLatin1String(text.section), QLatin1String(text.key)), text.key);
    const QList<Mnemonics::Clash> clashes = Mnemonics::FindClashes(texts);
    for (const Mnemonics::Clash &clash : clashes)
        qWarning() << clash.window << clash.key;
    QVERIFY(clashes.isEmpty());
}

// Unlike the other tests' GUI-less main, QTEST_MAIN sets up a GUI application object where the
// build provides one.
QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
