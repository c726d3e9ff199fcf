/*
 * Checks LangMessageDlg against a language fixture and a shown main window. The tests cover the
 * result that Enter, Escape and closing give for each button set, the icon, caption, text and
 * button texts shown, where the box is placed, that Help leaves it open, and how line breaks in
 * the text come out. Each test installs a Modal::ScopedHandler that receives the message box. Most
 * handlers start a zero-delay timer and then run exec, so the timer's action happens inside the
 * real modal loop, and LangMessageDlg returns what the handler returns.
 */
#include "lang/listini.h"
#include "ui/langmessagedlg.h"
#include "ui/modal.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
QString fixture(const QString &name)
{
    // VANTIRO_SOURCE_DIR must be a string literal given by the build; it is joined with the
    // literal at compile time.
    return QStringLiteral(VANTIRO_SOURCE_DIR "/tests/fixtures/app/") + name;
}

// Left to right.
QStringList buttonTexts(const QMessageBox &box)
{
    QList<QAbstractButton *> buttons = box.buttons();
    // Sorting by x gives the order the user sees, whatever order buttons() returns them in.
    std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QAbstractButton *button : buttons)
        texts.append(button->text());
    return texts;
}
} // namespace

class LocalisedMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_keys_and_close_data();
    void answers_keys_and_close();
    void shows_caption_icon_and_button_texts_data();
    void shows_caption_icon_and_button_texts();
    void is_centred_over_the_window_even_off_screen();
    void help_button_does_not_close();
    void breaks_lines_once();

private:
    ListIni m_texts;
    QMainWindow m_window;
};

void LocalisedMessageBox::initTestCase()
{
    // Every test shares these texts and this window. The window is shown so that it has a real
    // frame geometry for the centring test.
    m_texts.LoadLanguageFile(fixture("Buttons-1033.lang"));
    m_window.resize(600, 400);
    m_window.show();
}

void LocalisedMessageBox::answers_keys_and_close_data()
{
    QTest::addColumn<DialogButtons>("buttons");
    QTest::addColumn<ModalResult>("enter");
    QTest::addColumn<ModalResult>("escape");

    using Button = DialogButton;
    using Result = ModalResult;
    QTest::newRow("OK") << DialogButtons(Button::Ok) << Result::Ok << Result::Ok;
    QTest::newRow("Yes No") << (Button::Yes | Button::No) << Result::Yes << Result::No;
    QTest::newRow("Yes Cancel") << (Button::Yes | Button::Cancel) << Result::Yes << Result::Cancel;
    QTest::newRow("Yes No Cancel") << (Button::Yes | Button::No | Button::Cancel) << Result::Yes << Result::Cancel;
    // With no Cancel button, Escape answers No; Abort does not take Escape.
    QTest::newRow("Yes No Abort") << (Button::Yes | Button::No | Button::Abort) << Result::Yes << Result::No;
    QTest::newRow("Retry Cancel") << (Button::Retry | Button::Cancel) << Result::Retry << Result::Cancel;
}

void LocalisedMessageBox::answers_keys_and_close()
{
    QFETCH(DialogButtons, buttons);
    QFETCH(ModalResult, enter);
    QFETCH(ModalResult, escape);

    // Each way of answering runs the real modal loop and acts from inside it.
    const QList<std::pair<std::function<void(QDialog &)>, ModalResult>> ways{
        {[](QDialog &box) { QTest::keyClick(&box, Qt::Key_Return); }, enter},
        {[](QDialog &box) { QTest::keyClick(&box, Qt::Key_Escape); }, escape},
        {[](QDialog &box) { box.close(); }, ModalResult::Cancel},
    };
    for (const auto &[act, expected] : ways) {
        Modal::ScopedHandler answer([&act](QDialog &box) {
            // The box is the timer's context, and the action runs once exec's loop is going.
            // Capturing act by reference is fine here because ways outlives the call.
            QTimer::singleShot(0, &box, [&] { act(box); });
            return box.exec();
        });
        // Closing the box counts as Cancel for every button set.
        QCOMPARE(LangMessageDlg(m_texts, &m_window, "Question?", DialogType::Information, buttons), expected);
    }
}

void LocalisedMessageBox::shows_caption_icon_and_button_texts_data()
{
    QTest::addColumn<DialogType>("type");
    QTest::addColumn<DialogButtons>("buttons");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("texts");

    const DialogButtons ok(DialogButton::Ok);
    QTest::newRow("error OK") << DialogType::Error << ok << QMessageBox::Critical << "Fault" << QStringList{"Okay"};
    // The expected text for Yes is the undefined-key marker, so the row also checks that a text
    // missing from the fixture shows that marker.
    QTest::newRow("information Yes No Cancel")
        << DialogType::Information << (DialogButton::Yes | DialogButton::No | DialogButton::Cancel)
        << QMessageBox::Information << "Note" << QStringList{"[COMMON] 'BUTTON-YES' IS UNDEFINED", "Nope", "Stop"};
    // Every one of the twelve button bits.
    QTest::newRow("warning all kinds")
        << DialogType::Warning << DialogButtons::fromInt(0xFFF) << QMessageBox::Warning << "Careful"
        << QStringList{"[COMMON] 'BUTTON-YES' IS UNDEFINED", "Nope", "Okay", "Stop", "Give up", "Again",
                       "Skip", "Every", "None of them", "All of them", "Explain", "Shut"};
    QTest::newRow("confirmation") << DialogType::Confirmation << ok << QMessageBox::Question << "Sure?"
                                  << QStringList{"Okay"};
    // An empty expected caption means the caption is not compared (see below), since the platform
    // chooses it.
    QTest::newRow("custom keeps the platform caption")
        << DialogType::Custom << ok << QMessageBox::NoIcon << "" << QStringList{"Okay"};
}

void LocalisedMessageBox::shows_caption_icon_and_button_texts()
{
    QFETCH(DialogType, type);
    QFETCH(DialogButtons, buttons);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, caption);
    QFETCH(QStringList, texts);

    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QString shownCaption;
    QString shownText;
    QStringList shownTexts;
    Modal::ScopedHandler answer([&](QDialog &dialog) {
        auto &box = static_cast<QMessageBox &>(dialog);
        QTimer::singleShot(0, &box, [&] {
            shownIcon = box.icon();
            shownCaption = box.windowTitle();
            shownText = box.text();
            shownTexts = buttonTexts(box);
            box.close();
        });
        return box.exec();
    });
    // The handler closes the box, so every row ends as Cancel.
    QCOMPARE(LangMessageDlg(m_texts, &m_window, "Text", type, buttons), ModalResult::Cancel);
    QCOMPARE(shownIcon, icon);
    if (!caption.isEmpty())
        QCOMPARE(shownCaption, caption);
    QCOMPARE(shownText, "Text");
    QCOMPARE(shownTexts, texts);
}

void LocalisedMessageBox::is_centred_over_the_window_even_off_screen()
{
    // Moves the window partly off screen. For example, a 600×400 frame at (-300,-250) with a
    // 200×100 box gives (-300+200, -250+150) = (-100,-100).
    m_window.move(-300, -250);
    QPoint expected;
    QPoint shown;
    Modal::ScopedHandler answer([&](QDialog &box) {
        QTimer::singleShot(0, &box, [&] {
            const QRect area = m_window.frameGeometry();
            expected = {area.left() + (area.width() - box.frameGeometry().width()) / 2,
                        area.top() + (area.height() - box.frameGeometry().height()) / 2};
            shown = box.frameGeometry().topLeft();
            box.close();
        });
        return box.exec();
    });
    LangMessageDlg(m_texts, &m_window, "Text", DialogType::Error, DialogButton::Ok);
    QCOMPARE(shown, expected);
    // Negative coordinates show that the position is not clamped to the screen.
    QVERIFY(shown.x() < 0 && shown.y() < 0);
}

void LocalisedMessageBox::help_button_does_not_close()
{
    bool openAfterHelp = false;
    Modal::ScopedHandler answer([&](QDialog &dialog) {
        auto &box = static_cast<QMessageBox &>(dialog);
        QTimer::singleShot(0, &box, [&] {
            // Help is clicked inside the modal loop; the box must still be visible afterwards, and
            // only Okay then ends the loop with Ok.
            for (QAbstractButton *button : box.buttons())
                if (button->text() == "Explain")
                    button->click();
            openAfterHelp = box.isVisible();
            for (QAbstractButton *button : box.buttons())
                if (button->text() == "Okay")
                    button->click();
        });
        return box.exec();
    });
    QCOMPARE(LangMessageDlg(m_texts, &m_window, "Text", DialogType::Information, DialogButton::Ok | DialogButton::Help),
             ModalResult::Ok);
    QVERIFY(openAfterHelp);
}

void LocalisedMessageBox::breaks_lines_once()
{
    QString shown;
    Modal::ScopedHandler answer([&](QDialog &box) {
        // No exec here: the handler only reads the text the box was given and answers Ok at once,
        // so nothing is shown.
        shown = static_cast<QMessageBox &>(box).text();
        return static_cast<int>(ModalResult::Ok);
    });
    LangMessageDlg(m_texts, &m_window, "Port /dev/ttyUSB0:\n\rbusy", DialogType::Error, DialogButton::Ok);
    // The "\n\r" pair becomes a single line break, not two.
    QCOMPARE(shown, "Port /dev/ttyUSB0:\nbusy");
}

QTEST_MAIN(LocalisedMessageBox)
#include "tst_langmessagedlg.moc"
