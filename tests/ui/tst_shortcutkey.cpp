/*
 * Checks that ShortcutOfText turns a shortcut's text into a single-chord QKeySequence and gives an
 * empty sequence for any text it cannot read. It needs no widgets, so it runs without a GUI.
 */
#include "ui/shortcutkey.h"

#include <QTest>

class ShortcutKey : public QObject
{
    Q_OBJECT

private slots:
    void names_any_single_key_data();
    void names_any_single_key();
};

void ShortcutKey::names_any_single_key_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    QTest::newRow("listed name") << "Ctrl+Shift+S" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    // A leading caret stands for Ctrl.
    QTest::newRow("caret for Ctrl") << "^R" << QKeySequence(Qt::CTRL | Qt::Key_R);
    QTest::newRow("listed PgDn") << "Ctrl+PgDn" << QKeySequence(Qt::CTRL | Qt::Key_PageDown);
    QTest::newRow("Qt's PgDown") << "Ctrl+PgDown" << QKeySequence(Qt::CTRL | Qt::Key_PageDown);
    QTest::newRow("comma") << "Ctrl+," << QKeySequence(Qt::CTRL | Qt::Key_Comma);
    // "Num+" names the keypad key, so the plus sign after it is the key and the keypad modifier is
    // added.
    QTest::newRow("keypad plus") << "Ctrl+Num++" << QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus));
    QTest::newRow("Pause, any letter case") << "ctrl+pause" << QKeySequence(Qt::CTRL | Qt::Key_Pause);
    QTest::newRow("umlaut") << "Alt+Ä" << QKeySequence(Qt::ALT | Qt::Key_Adiaeresis);

    // Each row from here on expects the empty sequence: no text, the marker for an undefined text,
    // two chords, a modifier name that is not known, and a modifier with no key.
    QTest::newRow("empty") << "" << QKeySequence();
    QTest::newRow("undefined-text marker") << "[MENU] 'FILE-NEW-SHORTCUT' IS UNDEFINED" << QKeySequence();
    QTest::newRow("two keys") << "Ctrl+A, Ctrl+B" << QKeySequence();
    QTest::newRow("unknown modifier") << "Strg+N" << QKeySequence();
    QTest::newRow("modifier without key") << "Ctrl+" << QKeySequence();
}

void ShortcutKey::names_any_single_key()
{
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QCOMPARE(ShortcutOfText(text), shortcut);
}

QTEST_GUILESS_MAIN(ShortcutKey)
#include "tst_shortcutkey.moc"
