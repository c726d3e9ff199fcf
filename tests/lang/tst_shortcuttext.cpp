/*
 * Tests ParseShortcutText, which turns a text such as "Ctrl+Shift+S" into a QKeyCombination. The
 * first rows are accepted spellings of modifiers and key names. The rest are texts the parser must
 * reject by returning a default-constructed combination.
 */
#include "lang/shortcuttext.h"

#include <QTest>

class TestShortcutText : public QObject
{
    Q_OBJECT

private slots:
    void parsesShortcutTexts_data();
    void parsesShortcutTexts();
};

void TestShortcutText::parsesShortcutTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeyCombination>("expected");

    // A default-constructed combination is what every rejected text must yield.
    const QKeyCombination none;
    QTest::newRow("Ctrl+N") << "Ctrl+N" << QKeyCombination(Qt::ControlModifier, Qt::Key_N);
    QTest::newRow("Ctrl+Shift+S") << "Ctrl+Shift+S" << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S);
    // The modifiers may come in any order; they end up as one set of flags.
    QTest::newRow("modifiers in any order") << "Shift+Alt+Ctrl+Del"
        << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Delete);
    // A leading caret stands for Ctrl.
    QTest::newRow("caret for Ctrl") << "^R" << QKeyCombination(Qt::ControlModifier, Qt::Key_R);
    // Modifier and key names match in any letter case.
    QTest::newRow("any letter case") << "cTRL+sHIFT+w" << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_W);
    // A repeated modifier is accepted and counts once.
    QTest::newRow("repeated modifier") << "Ctrl+Ctrl+O" << QKeyCombination(Qt::ControlModifier, Qt::Key_O);
    QTest::newRow("digit") << "Alt+7" << QKeyCombination(Qt::AltModifier, Qt::Key_7);
    QTest::newRow("bare key") << "F5" << QKeyCombination(Qt::Key_F5);
    // The F keys are accepted only from F1 to F24, as the F0 and F25 rows show.
    QTest::newRow("F24") << "f24" << QKeyCombination(Qt::Key_F24);
    QTest::newRow("BkSp") << "bksp" << QKeyCombination(Qt::Key_Backspace);
    QTest::newRow("Tab") << "Shift+Tab" << QKeyCombination(Qt::ShiftModifier, Qt::Key_Tab);
    // Enter maps to Qt::Key_Return, not Qt::Key_Enter.
    QTest::newRow("Enter") << "Ctrl+Enter" << QKeyCombination(Qt::ControlModifier, Qt::Key_Return);
    QTest::newRow("Esc") << "Esc" << QKeyCombination(Qt::Key_Escape);
    QTest::newRow("Space") << "Ctrl+Space" << QKeyCombination(Qt::ControlModifier, Qt::Key_Space);
    QTest::newRow("PgUp") << "PgUp" << QKeyCombination(Qt::Key_PageUp);
    QTest::newRow("PgDn") << "PGDN" << QKeyCombination(Qt::Key_PageDown);
    QTest::newRow("End") << "End" << QKeyCombination(Qt::Key_End);
    QTest::newRow("Home") << "Home" << QKeyCombination(Qt::Key_Home);
    QTest::newRow("arrows") << "Alt+Left" << QKeyCombination(Qt::AltModifier, Qt::Key_Left);
    QTest::newRow("Up") << "Up" << QKeyCombination(Qt::Key_Up);
    QTest::newRow("Right") << "Right" << QKeyCombination(Qt::Key_Right);
    QTest::newRow("Down") << "Down" << QKeyCombination(Qt::Key_Down);
    QTest::newRow("Ins") << "Ins" << QKeyCombination(Qt::Key_Insert);

    QTest::newRow("empty") << "" << none;
    // The undefined-text marker of a language file must parse to no shortcut.
    QTest::newRow("undefined-text marker") << "[MENU] 'FILE-NEW-SHORTCUT' IS UNDEFINED" << none;
    QTest::newRow("modifier without key") << "Ctrl+" << none;
    // Only one key may follow the modifiers.
    QTest::newRow("two keys") << "Ctrl+N+O" << none;
    QTest::newRow("trailing junk") << "Ctrl+Nx" << none;
    // Blanks are not trimmed around '+'.
    QTest::newRow("blanks around plus") << "Ctrl + N" << none;
    // Only the English modifier names are known.
    QTest::newRow("other spelling of a modifier") << "Strg+N" << none;
    QTest::newRow("F0") << "F0" << none;
    QTest::newRow("F25") << "F25" << none;
    // "F05" is rejected even though its number is in range.
    QTest::newRow("leading zero") << "F05" << none;
    QTest::newRow("unknown key name") << "Ctrl+Pause" << none;
    // Letter keys are limited to ASCII.
    QTest::newRow("non-ASCII letter") << "Ctrl+Ä" << none;
}

void TestShortcutText::parsesShortcutTexts()
{
    QFETCH(QString, text);
    QFETCH(QKeyCombination, expected);
    QCOMPARE(ParseShortcutText(text), expected);
}

QTEST_GUILESS_MAIN(TestShortcutText)
#include "tst_shortcuttext.moc"
