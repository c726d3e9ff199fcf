/*
 * Puts the radio ID rules side by side on the same texts: the per-key typing filter, the editor's
 * range check, the write check, the change-ID check and the parse to a code. Each row runs through
 * all of them in rulesSideBySide, and a text that parses must format back as its upper-cased self,
 * so CodeOf and TextOf round-trip.
 */
#include "model/radioid.h"

#include <QtTest>

using RadioId::NewCodeCheck;

// Needed so the enum can be a column of the test table and be read back with QFETCH.
Q_DECLARE_METATYPE(NewCodeCheck)

class RadioIdRules : public QObject
{
    Q_OBJECT

private slots:
    void rulesSideBySide_data();
    void rulesSideBySide();
};

// Each row: a text as typed (or pasted), what the typing filter lets into the field, and how
// the editor's check, a write and the change-ID dialog judge the text itself.
void RadioIdRules::rulesSideBySide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("editorRefuses");
    QTest::addColumn<bool>("writeRefuses");
    QTest::addColumn<NewCodeCheck>("newCode");
    QTest::addColumn<int>("code");  // as a file names it; -1: none

    using enum NewCodeCheck;
    QTest::newRow("ordinary code") << "2B4C" << "2B4C" << false << false << Valid << 0x2B4C;
    QTest::newRow("lower case typed upper") << "2b4c" << "2B4C" << false << false << Valid << 0x2B4C;
    QTest::newRow("lowest and highest") << "0001" << "0001" << false << false << Valid << 0x0001;
    QTest::newRow("FFFE") << "FFFE" << "FFFE" << false << false << Valid << 0xFFFE;
    // Four hex digits are not enough: 0000 and FFFF are refused by every check and parse to no
    // code, which leaves 0001 to FFFE.
    QTest::newRow("four zeros") << "0000" << "0000" << true << true << OutOfRange << -1;
    QTest::newRow("FFFF") << "FFFF" << "FFFF" << true << true << OutOfRange << -1;
    // Pasted text is not upper-cased: the editor lets it through, a write and the dialog do not.
    QTest::newRow("ffff pasted") << "ffff" << "FFFF" << false << true << OutOfRange << -1;
    QTest::newRow("fFfF pasted") << "fFfF" << "FFFF" << false << true << OutOfRange << -1;
    // A write refuses 000, 00 and 0, yet it passes 1A, the empty text and 00000; the change-ID
    // check calls all of them NotFourCharacters.
    QTest::newRow("three zeros") << "000" << "000" << false << true << NotFourCharacters << -1;
    QTest::newRow("two zeros") << "00" << "00" << false << true << NotFourCharacters << -1;
    QTest::newRow("one zero") << "0" << "0" << false << true << NotFourCharacters << -1;
    QTest::newRow("empty") << "" << "" << false << false << NotFourCharacters << -1;
    QTest::newRow("short code") << "1A" << "1A" << false << false << NotFourCharacters << -1;
    QTest::newRow("five zeros") << "00000" << "00000" << false << false << NotFourCharacters << -1;
    QTest::newRow("non-hex dropped") << "G-1 2" << "12" << false << false << NotFourCharacters << -1;
    // Four characters pass the change-ID check even when they are not all hex, while CodeOf finds
    // no code in them.
    QTest::newRow("four characters, not hex") << "12G4" << "124" << false << false << Valid << -1;
    QTest::newRow("full-width digits") << "\uFF11234" << "234" << false << false << Valid << -1;
}

void RadioIdRules::rulesSideBySide()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, editorRefuses);
    QFETCH(bool, writeRefuses);
    QFETCH(NewCodeCheck, newCode);
    QFETCH(int, code);

    QString field;
    // key is a copy that is appended only when FilterTypedKey returns true, so the upper-casing
    // the lower-case rows expect happens to key inside that call: 2b4c builds 2B4C.
    for (QChar key : text) {
        if (RadioId::FilterTypedKey(key))
            field += key;
    }
    QCOMPARE(field, typed);
    // The checks are given the raw text, not the filtered field, as pasted text reaches them
    // unchanged.
    QCOMPARE(RadioId::IsOutOfEditorRange(text), editorRefuses);
    QCOMPARE(RadioId::IsRefusedForWrite(text), writeRefuses);
    QCOMPARE(RadioId::CheckNewCode(text), newCode);
    const std::optional<std::uint16_t> parsed = RadioId::CodeOf(text);
    QCOMPARE(parsed ? int(*parsed) : -1, code);
    // The 0001 row also checks zero padding: 0x0001 must come back as 0001, not 1.
    if (parsed)
        QCOMPARE(RadioId::TextOf(*parsed), text.toUpper());
}

QTEST_APPLESS_MAIN(RadioIdRules)
#include "tst_radioid.moc"
