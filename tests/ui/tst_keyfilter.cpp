/*
 * Drives a QLineEdit that has a key filter installed with scripted key presses, then compares its
 * final text. Each data row picks the hex or the decimal rule, a maximum length, optional
 * clipboard text and a script, which play() turns into QTest key clicks. The rows check four
 * things: disallowed characters are dropped, hex letters come out in upper case, editing and
 * clipboard keys still work, and Ctrl+A and Ctrl+Z do nothing.
 */
#include "ui/keyfilter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {
// A key script: plain characters are typed; "<name>" presses a key: <bs> <del> <left> <home>
// <end> <enter> <esc> <tab> <^a> <^c> <^v> <^x> <^z> <sel> (select all with Shift+Home from the end).
void play(QLineEdit &edit, const QString &script)
{
    // Every '<' in a script needs a matching '>'. The name between them is looked up here, and a
    // name missing from the table gives QHash::value's default pair.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {"bs", {Qt::Key_Backspace, Qt::NoModifier}}, {"del", {Qt::Key_Delete, Qt::NoModifier}},
        {"left", {Qt::Key_Left, Qt::NoModifier}},    {"home", {Qt::Key_Home, Qt::NoModifier}},
        {"end", {Qt::Key_End, Qt::NoModifier}},      {"enter", {Qt::Key_Return, Qt::NoModifier}},
        {"esc", {Qt::Key_Escape, Qt::NoModifier}},   {"tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"^a", {Qt::Key_A, Qt::ControlModifier}},     {"^c", {Qt::Key_C, Qt::ControlModifier}},
        {"^v", {Qt::Key_V, Qt::ControlModifier}},     {"^x", {Qt::Key_X, Qt::ControlModifier}},
        {"^z", {Qt::Key_Z, Qt::ControlModifier}},     {"sel", {Qt::Key_Home, Qt::ShiftModifier}},
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == u'<') {
            const qsizetype close = script.indexOf(u'>', i);
            const auto [key, modifiers] = keys.value(script.mid(i + 1, close - i - 1));
            QTest::keyClick(&edit, key, modifiers);
            // Jumps to the '>', so the loop's ++i goes on with the character after it.
            i = close;
        } else {
            // Each character is a real key event, so it passes through the installed filter just
            // as typing does.
            QTest::keyClicks(&edit, QString(script[i]));
        }
    }
}
} // namespace

class KeyFilters : public QObject
{
    Q_OBJECT

private slots:
    void filters_typed_keys_data();
    void filters_typed_keys();
};

void KeyFilters::filters_typed_keys_data()
{
    QTest::addColumn<bool>("hex");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hex lower case becomes upper") << true << 4 << "" << "a" << "A";
    QTest::newRow("hex rejects g, minus, blank") << true << 4 << "" << "1g- 2" << "12";
    QTest::newRow("hex digits and letters") << true << 8 << "" << "09afAF" << "09AFAF";
    QTest::newRow("hex respects the maximum length") << true << 4 << "" << "abcde" << "ABCD";
    QTest::newRow("decimal rejects letters and signs") << false << 3 << "" << "a1-b2+" << "12";
    QTest::newRow("decimal respects the maximum length") << false << 3 << "" << "2556" << "255";
    QTest::newRow("backspace works") << false << 3 << "" << "12<bs>" << "1";
    // Trace: "123", Home, Del removes the 1 ("23"), End, Left puts the cursor before the 3, and
    // typing 9 gives "293".
    QTest::newRow("delete and navigation work") << false << 3 << "" << "123<home><del><end><left>9" << "293";
    QTest::newRow("enter, escape and tab insert nothing") << false << 3 << "" << "1<enter><esc>2" << "12";
    // Had Ctrl+A selected everything, typing 3 would have replaced "12" with "3"; the expected
    // "123" shows it did nothing.
    QTest::newRow("ctrl+a is swallowed") << false << 3 << "" << "12<^a>3" << "123";
    QTest::newRow("ctrl+z is swallowed") << false << 3 << "" << "12<^z>" << "12";
    // Shift+Home from the end selects "12" and Ctrl+C copies it. End drops the selection, and
    // Ctrl+V appends the copy, giving "1212" within the length of 6.
    QTest::newRow("copy and paste pass") << false << 6 << "" << "12<sel><^c><end><^v>" << "1212";
    QTest::newRow("cut passes") << false << 3 << "" << "12<sel><^x>" << "";
    // The hex rule would drop '-' and 'x' if they were typed, but pasting keeps them, so the
    // filter acts on typed keys only.
    QTest::newRow("pasted text is not filtered") << true << 4 << "-x5" << "<^v>" << "-x5";
}

void KeyFilters::filters_typed_keys()
{
    QFETCH(bool, hex);
    QFETCH(int, maxLength);
    QFETCH(QString, clipboard);
    QFETCH(QString, script);
    QFETCH(QString, expected);

    QLineEdit edit;
    edit.setMaxLength(maxLength);
    KeyFilter::install(&edit, hex ? ValidateRadioIdKeyPress : ValidateNumericKeyPress);
    // The clipboard is only set when the row gives text; the copy rows fill it themselves through
    // Ctrl+C.
    if (!clipboard.isEmpty())
        QApplication::clipboard()->setText(clipboard);

    play(edit, script);

    QCOMPARE(edit.text(), expected);
}

QTEST_MAIN(KeyFilters)
#include "tst_keyfilter.moc"
