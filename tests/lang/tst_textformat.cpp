/*
 * Tests FormatText, which fills the "%s" and "%n:s" placeholders of a pattern from a list of
 * values, and PatternValueIndices, which lists the value indices a pattern would take without
 * expanding it. A plain "%s" takes the value after the one used last, and "%n:s" takes value n,
 * counted from zero. A malformed pattern or a missing value throws a CommandError whose message
 * contains the pattern. "%%" gives a single percent sign.
 */
#include "lang/commanderror.h"
#include "lang/textformat.h"

#include <QTest>

class TestTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void expandsPlaceholders_data();
    void expandsPlaceholders();
    void malformedPatternOrMissingValueThrows_data();
    void malformedPatternOrMissingValueThrows();
    void valueIndicesOfAPattern_data();
    void valueIndicesOfAPattern();
};

void TestTextFormat::expandsPlaceholders_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no placeholder") << "Plain text" << QStringList{} << "Plain text";
    QTest::newRow("unused values are fine") << "Plain" << QStringList{"a"} << "Plain";
    QTest::newRow("next value in order") << "%s and %s" << QStringList{"a", "b"} << "a and b";
    // Indices count from zero, so "%1:s" takes "b".
    QTest::newRow("by index") << "%1:s before %0:s" << QStringList{"a", "b"} << "b before a";
    QTest::newRow("index used twice") << "%0:s-%0:s" << QStringList{"a"} << "a-a";
    // After "%0:s" the next plain "%s" takes index 1, then 2.
    QTest::newRow("plain after indexed takes the following one") << "%0:s %s %s" << QStringList{"a", "b", "c"} << "a b c";
    // After "%0:s" the next plain "%s" takes index 1 again, giving "a b a b".
    QTest::newRow("plain after a back reference") << "%s %s %0:s %s" << QStringList{"a", "b"} << "a b a b";
    QTest::newRow("upper-case type letter") << "%S %1:S" << QStringList{"a", "b"} << "a b";
    // "%10:s" takes the eleventh value, "ten".
    QTest::newRow("two-digit index") << "%10:s" << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"} << "ten";
    QTest::newRow("percent sign") << "100%% done, %s" << QStringList{"ok"} << "100% done, ok";
    // "%%" is consumed first, so the 's' after it is plain text.
    QTest::newRow("percent sign before s") << "%%s" << QStringList{} << "%s";
    // Inserted values are not scanned for placeholders again.
    QTest::newRow("inserted placeholders are not expanded again")
        << "%s / %s" << QStringList{"%s%1:s%%", "b"} << "%s%1:s%% / b";
    QTest::newRow("undefined-text marker passes unchanged")
        << "[FILE] 'STATUS-X' IS UNDEFINED" << QStringList{"x"} << "[FILE] 'STATUS-X' IS UNDEFINED";
    QTest::newRow("non-ASCII around placeholders") << "„%0:s“ → %1:s" << QStringList{"Ä", "ß"} << "„Ä“ → ß";
    QTest::newRow("empty value") << "[%s]" << QStringList{""} << "[]";
}

void TestTextFormat::expandsPlaceholders()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(FormatText(pattern, values), expected);
}

void TestTextFormat::malformedPatternOrMissingValueThrows_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("values");

    // Every row offers two values, indices 0 and 1.
    const QStringList two{"a", "b"};
    QTest::newRow("lone percent at the end") << "50%" << two;
    QTest::newRow("percent alone") << "%" << two;
    QTest::newRow("unknown type letter") << "%x" << two;
    QTest::newRow("numeric type") << "%d" << two;
    QTest::newRow("index without type") << "%1:" << two;
    QTest::newRow("index without colon") << "%1s" << two;
    QTest::newRow("width") << "%-5s" << two;
    QTest::newRow("index out of range") << "%9:s" << two;
    QTest::newRow("huge index") << "%99999999999999999999:s" << two;
    // The third "%s" would need index 2.
    QTest::newRow("more placeholders than values") << "%s%s%s" << two;
    // "%1:s" uses "b", so the plain "%s" after it needs index 2, which is missing.
    QTest::newRow("plain after last index runs out") << "%1:s %s" << two;
    QTest::newRow("no values at all") << "%s" << QStringList{};
}

void TestTextFormat::malformedPatternOrMissingValueThrows()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, values);
    // Reaching QFAIL means FormatText returned instead of throwing. A thrown CommandError must
    // quote the pattern in its message.
    try {
        FormatText(pattern, values);
        QFAIL("no error raised");
    } catch (const CommandError &error) {
        QVERIFY2(error.message().contains(pattern), qPrintable(error.message()));
    }
}

// What a language check compares: the values a translated text takes, without expanding it.
void TestTextFormat::valueIndicesOfAPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("malformed");
    QTest::addColumn<QList<int>>("indices");

    QTest::newRow("no placeholder") << "Plain text, 100%% sure" << false << QList<int>{};
    QTest::newRow("in order") << "%s and %s" << false << QList<int>{0, 1};
    QTest::newRow("by index") << "%1:s before %0:s" << false << QList<int>{1, 0};
    // As in FormatText, a plain "%s" after "%1:s" takes index 2. There are no values here to run
    // out.
    QTest::newRow("plain after indexed") << "%1:s %s" << false << QList<int>{1, 2};
    QTest::newRow("two-digit index") << "%10:S" << false << QList<int>{10};
    // An index beyond int range is reported as 9999 rather than thrown.
    QTest::newRow("huge index stays bounded") << "%99999999999999999999:s" << false << QList<int>{9999};
    // Malformed patterns throw here as they do in FormatText.
    QTest::newRow("index without colon") << "%1s" << true << QList<int>{};
    QTest::newRow("lone percent") << "50%" << true << QList<int>{};
}

void TestTextFormat::valueIndicesOfAPattern()
{
    QFETCH(QString, pattern);
    QFETCH(bool, malformed);
    QFETCH(QList<int>, indices);
    // If the call returns, the indices must match and the row must not be malformed. If it throws
    // a CommandError, the row must be one marked malformed.
    try {
        QCOMPARE(PatternValueIndices(pattern), indices);
        QVERIFY(!malformed);
    } catch (const CommandError &error) {
        QVERIFY2(malformed, qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_textformat.moc"
