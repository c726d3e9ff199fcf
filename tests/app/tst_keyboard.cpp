// The whole program by keyboard: reachable fields, the tab order, the page keys, the menu
// shortcuts from every field, and Enter and Escape in the Change ID dialog.
#include "editorfixture.h"

#include "lang/mnemonics.h"
#include "ui/frmchangecode.h"

#include <QAction>
#include <QKeyCombination>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <cmath>

namespace {
// WCAG's relative luminance and contrast ratio.
double Luminance(QColor colour)
{
    // The sRGB channel is linearised: 0.03928 or less is divided by 12.92, anything above goes
    // through the 2.4 power curve. For example, a channel of 0.5 gives ((0.5 + 0.055) /
    // 1.055)^2.4, about 0.214, so pure white scores 1 and black 0.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b)
{
    // minmax makes the argument order irrelevant, so the ratio runs from 1 for equal colours up to
    // 21 for black on white: (1 + 0.05) / (0 + 0.05).
    const auto [dark, light] = std::minmax({Luminance(a), Luminance(b)});
    return (light + 0.05) / (dark + 0.05);
}

// The contrast of a field's text with its background, as painted: the background is the colour
// most pixels of the inner area have, the text the colour that stands out most from it.
double TextContrast(QWidget &field)
{
    // The grab is the widget as it is painted, and cropping 3 pixels from each edge keeps the
    // frame border out of the count, so the frame's colour cannot pass for the text or the
    // background.
    const QImage image = field.grab().toImage().copy(field.rect().adjusted(3, 3, -3, -3));
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    // The background is the most frequent pixel value. When two colours have the same count, the
    // winner depends on QHash's iteration order.
    const QRgb background = std::max_element(count.keyBegin(), count.keyEnd(), [&](QRgb a, QRgb b) {
        return count[a] < count[b];
    }).operator*();
    // Starting at 1, the ratio of a colour with itself, means a field painted in one colour only
    // scores 1 and fails any threshold above it.
    double best = 1;
    for (auto it = count.keyBegin(); it != count.keyEnd(); ++it)
        best = std::max(best, Contrast(QColor(background), QColor(*it)));
    return best;
}

// The controls of a page that Tab reaches, in the order it reaches them.
QList<QWidget *> TabChain(QWidget &page)
{
    QList<QWidget *> chain;
    QWidget *start = &page;
    // The walk goes round the whole window's focus chain until it returns to the page. It keeps
    // only the page's own descendants that Tab could actually land on, which also drops hidden and
    // disabled controls.
    for (QWidget *w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
        if (page.isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
    }
    return chain;
}

bool Before(const QRect &a, const QRect &b)
{
    // Two rectangles share a row when their vertical spans overlap, and then left to right
    // decides. For example, a spanning y 10 to 30 and b spanning y 20 to 40 overlap, so a is
    // before b only if a.left() is smaller; without overlap the higher one comes first.
    const bool sameRow = a.top() < b.bottom() && b.top() < a.bottom();
    return sameRow ? a.left() < b.left() : a.top() < b.top();
}
} // namespace

class Keyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void info_fields_are_reached_and_readable();
    void tab_follows_the_visual_order_data();
    void tab_follows_the_visual_order();
    void control_page_keys_turn_the_pages_data();
    void control_page_keys_turn_the_pages();
    void menu_shortcuts_win_in_every_field();
    void menu_shortcut_in_a_text_field_runs_the_command_data();
    void menu_shortcut_in_a_text_field_runs_the_command();
    void change_id_dialog_by_keyboard_data();
    void change_id_dialog_by_keyboard();

private:
    void showWindow(const QStringList &arguments = {}, const QString &language = QStringLiteral("1033"));
    template<typename T = QWidget>
    T *control(const char *name) const
    {
        // Q_ASSERT is compiled out when QT_NO_DEBUG is defined, and then an unknown name returns
        // null here.
        T *found = m_windows->frmEdit->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }

    // init creates a fresh fixture for each test function and cleanup destroys it. m_windows is
    // set only by showWindow, so every test must call that before control().
    std::unique_ptr<EditorFixture> m_home;
    AppWindows *m_windows = nullptr;
};

void Keyboard::init()
{
    m_home = std::make_unique<EditorFixture>();
}

void Keyboard::cleanup()
{
    m_home.reset();
}

void Keyboard::showWindow(const QStringList &arguments, const QString &language)
{
    m_windows = &m_home->startApp(language, arguments);
    QVERIFY(QTest::qWaitForWindowActive(m_windows->frmEdit.get()));
}

void Keyboard::info_fields_are_reached_and_readable()
{
    showWindow();
    // Each info field must be read-only yet still reachable by Tab, so keyboard users can select
    // and copy its value.
    for (const char *name : {"edtSerialNumber", "edtFirmwareType", "edtFirmwareVersion", "edtProductType"}) {
        auto *field = control<QLineEdit>(name);
        QVERIFY2(field->isEnabled() && field->isReadOnly(), name);
        QVERIFY2(field->focusPolicy() & Qt::TabFocus, name);
        // Eight wide digits give enough text pixels to stand out in the colour count.
        field->setText(QStringLiteral("888888"));
        control<QTabWidget>("pgcEdit")->setCurrentWidget(control("tbsInfo"));
        const double contrast = TextContrast(*field);
        qInfo("%s: contrast of the text %.1f:1", name, contrast);
        // 4.5:1 is WCAG's AA minimum for normal-size text.
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(name).arg(contrast)));
    }
}

void Keyboard::tab_follows_the_visual_order_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("usual") << QStringList{};
    // These switches show extra diagnostic controls, so the tab order is also checked with every
    // optional control on screen.
    QTest::newRow("diagnostic controls")
        << QStringList{"-debug_view_all", "-debug_write_product", "-debug_write_delivery_date"};
}

void Keyboard::tab_follows_the_visual_order()
{
    QFETCH(QStringList, arguments);
    showWindow(arguments);
    // Without these ticks the bit boxes are disabled, and TabChain would skip them.
    control<QCheckBox>("cbProductBitsWrite")->setChecked(true);  // the bit boxes take focus then
    control<QCheckBox>("cbDeliveryDateWrite")->setChecked(true);
    auto *pages = control<QTabWidget>("pgcEdit");
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QWidget *page = pages->widget(i);
        const QList<QWidget *> chain = TabChain(*page);
        QVERIFY(!chain.isEmpty());
        for (qsizetype k = 1; k < chain.size(); ++k) {
            // Both rectangles are mapped into the page's coordinates, because neighbouring
            // controls can sit in different group boxes.
            const QRect previous(chain[k - 1]->mapTo(page, QPoint()), chain[k - 1]->size());
            const QRect next(chain[k]->mapTo(page, QPoint()), chain[k]->size());
            QVERIFY2(Before(previous, next), qPrintable(chain[k - 1]->objectName() + " before " + chain[k]->objectName()));
        }
    }
    // Ctrl+Tab onto the alarm types page lands on its first field.
    pages->setCurrentIndex(0);
    control("edtRadioIdCode")->setFocus();
    // As the keyboard delivers it: to the window, which hands it to the field with the focus.
    QTest::keyClick(m_windows->frmEdit->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentWidget(), control("tbsAlarmTypesLinking"));
    QCOMPARE(QApplication::focusWidget(), control("cbbxAlarmTypeNormal"));
}

void Keyboard::control_page_keys_turn_the_pages_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("pages");  // after each press

    // Both lists imply the page order radio, alarm types, info, starting on the radio page. The
    // third press in each direction wraps back to the radio page.
    const QStringList forward{"tbsAlarmTypesLinking", "tbsInfo", "tbsRadio"};
    const QStringList backward{"tbsInfo", "tbsAlarmTypesLinking", "tbsRadio"};
    QTest::newRow("Ctrl+PgDown from a text field") << "edtRadioIdCode" << int(Qt::Key_PageDown) << forward;
    QTest::newRow("Ctrl+PgUp from a text field") << "edtMaxShortTx" << int(Qt::Key_PageUp) << backward;
    QTest::newRow("Ctrl+PgDown from a list") << "cbbxSendAllBurstsAlways" << int(Qt::Key_PageDown) << forward;
}

void Keyboard::control_page_keys_turn_the_pages()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(QStringList, pages);

    showWindow();
    m_windows->frmEdit->findChild<QWidget *>(field)->setFocus();
    for (const QString &page : pages) {
        // The key goes to whichever widget holds the focus after each turn, because turning a page
        // can move the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(control<QTabWidget>("pgcEdit")->currentWidget()->objectName(), page);
    }
}

// No field keeps a key combination of a menu command for itself, whichever a translation gives:
// here Save as gets Ctrl+A, which an edit box takes for selecting all.
void Keyboard::menu_shortcuts_win_in_every_field()
{
    showWindow({"-debug_view_all"});
    // Ctrl+A is bound to Save as to imitate a translation; an edit box would otherwise claim it
    // for select all.
    control<QAction>("mnuFileSaveAs")->setShortcut(Qt::CTRL | Qt::Key_A);
    QList<QKeySequence> shortcuts;
    for (const QAction *action : m_windows->frmEdit->findChildren<QAction *>())
        shortcuts.append(action->shortcuts());
    // The lower bound keeps the loop below from passing when no shortcuts are found at all.
    QVERIFY(shortcuts.size() >= 10);
    for (QWidget *field : control("pgcEdit")->findChildren<QWidget *>()) {
        if (!(field->focusPolicy() & Qt::TabFocus))
            continue;
        for (const QKeySequence &shortcut : shortcuts) {
            // A widget that accepts ShortcutOverride takes the key before the shortcut system sees
            // it. Only the first key of each sequence is checked.
            QKeyEvent override(QEvent::ShortcutOverride, shortcut[0].key(), shortcut[0].keyboardModifiers());
            QApplication::sendEvent(field, &override);
            QVERIFY2(!override.isAccepted(), qPrintable(field->objectName() + " keeps " + shortcut.toString()));
        }
    }
}

void Keyboard::menu_shortcut_in_a_text_field_runs_the_command_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("dialog");
    // Ctrl+E moves to the end of the line in an edit box under X11's keys.
    QTest::newRow("Ctrl+E, export sheet") << "mnuFileExportSheet" << (Qt::CTRL | Qt::Key_E) << "sdlgSaveSheet";
    // The sdlg prefix suggests the save file dialogs; the test compares only the object name of
    // whichever dialog the fixture is asked to answer.
    QTest::newRow("a translation's Ctrl+A, save as") << "mnuFileSaveAs" << (Qt::CTRL | Qt::Key_A) << "sdlgSaveBinFile";
}

// The command runs, and the text field, with its cursor, stays as it was.
void Keyboard::menu_shortcut_in_a_text_field_runs_the_command()
{
    QFETCH(QString, command);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, dialog);
    showWindow();
    m_windows->frmEdit->findChild<QAction *>(command)->setShortcut(key);
    auto *field = control<QLineEdit>("edtRadioIdCode");
    field->setFocus();
    field->setText(QStringLiteral("12"));
    // With the cursor between the digits, a move to the end or a select-all would show up in the
    // checks below.
    field->setCursorPosition(1);
    QString shown;
    // The fixture calls this hook instead of running the dialog. Rejecting it means the test never
    // reaches a real file save.
    m_home->answerDialog = [&](QDialog &answered) {
        shown = answered.objectName();
        return int(QDialog::Rejected);
    };
    QTest::keyClick(m_windows->frmEdit->windowHandle(), key.key(), key.keyboardModifiers());
    QCOMPARE(shown, dialog);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QCOMPARE(field->cursorPosition(), 1);
    QVERIFY(!field->hasSelectedText());
}

void Keyboard::change_id_dialog_by_keyboard_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "1033";
    QTest::newRow("German") << "1031";
}

void Keyboard::change_id_dialog_by_keyboard()
{
    QFETCH(QString, language);
    showWindow({}, language);
    TfrmChangeCode &dialog = *m_windows->frmChangeCode;
    // These language texts give the expected refusal message in the chosen language.
    const ListIni &texts = m_windows->frmEdit->State().LangIni;

    bool closedByEscape = false;
    m_home->answerDialog = [&](QDialog &shown) {
        if (&shown != &dialog)
            return int(QDialog::Rejected);
        shown.show();
        if (!QTest::qWaitForWindowActive(&shown))
            return int(QDialog::Rejected);
        // Every control has its own access key.
        QSet<QChar> keys;
        // The captions come from the loaded language, so German can give access keys that differ
        // from English. A clash only warns here, but the size check below still fails the run.
        for (const QString &caption : {dialog.lblNewCode->text(), dialog.btnChange->text(), dialog.btnClose->text()}) {
            const QChar key = Mnemonics::KeyOf(caption);
            if (key.isNull() || keys.contains(key))
                qWarning() << "no access key of its own:" << caption;
            keys.insert(key);
        }
        // Removing the null character means a caption without an access key leaves fewer than
        // three keys.
        keys.remove(QChar());
        if (keys.size() != 3)
            return int(QDialog::Rejected);
        // Enter in the code field presses Change, which refuses three digits.
        QTest::keyClicks(dialog.edtNewCode, QStringLiteral("12a"));
        // The field then holds three characters, so Change refuses and the dialog stays open for
        // the Escape press that follows.
        QTest::keyClick(dialog.edtNewCode, Qt::Key_Return);
        // Escape in the code field closes the dialog.
        QTest::keyClick(dialog.edtNewCode, Qt::Key_Escape);
        closedByEscape = !shown.isVisible();
        // The dialog's own result is passed back as if it had been run modally.
        return shown.result();
    };
    // The hook above runs inside this call, so every check below sees what happened in the dialog.
    m_windows->frmEdit->mnuCommChangeIdCodeClick();

    QVERIFY(closedByEscape);
    // Exactly one message is expected: the refusal from the Enter press, and nothing from Escape.
    QCOMPARE(m_home->messageTexts(),
             QStringList{texts.GetText(QStringLiteral("CHANGE_CODE"), QStringLiteral("MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS"))});
    // The typed "12a" comes back as "12A", so the field upper-cases what is typed and keeps it
    // after the refusal.
    QCOMPARE(dialog.edtNewCode->text(), QStringLiteral("12A"));
}

QTEST_MAIN(Keyboard)
#include "tst_keyboard.moc"
