/*
 * Qt Test suite for switching the editor window's display language at run time. Each test gets a
 * fresh EditorFixture. That fixture also ships a sparse "Tiny" language file and opens a started
 * window. A switch is made through the File > Language menu items, found by their shown text, or
 * by calling ApplyLanguage or LanguageMenuItemClick directly. The tests then check the window
 * state, widget texts, the stored setting, the status text and the languageFileChanged signal.
 * Data-driven tests repeat the checks for each shipped language file, and the layout test rebuilds
 * the window with or without debug arguments.
 */
#include "editorfixture.h"

#include "lang/textformat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>

#include <sys/stat.h>

class Language : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switch_keeps_positions_and_refreshes_everything();
    void sparse_language_clears_lists_and_shortcuts();
    void unreadable_file_ends_the_switch();
    void item_beyond_the_file_list_does_nothing();
    void link_mode_is_cleared_by_every_application();
    void field_no_write_sends_says_so();
    void shipped_files_define_every_text_data();
    void shipped_files_define_every_text();
    void controls_are_named_by_their_labels();
    void qt_speaks_the_language_of_the_file();
    void window_fits_every_text_data();
    void window_fits_every_text();

private:
    // Searches the language menu's items in order for the first whose text equals shownName.
    // Returns nullptr when none matches.
    QAction *languageItem(const QString &shownName) const;
    // Finds a combo box anywhere under the window by object name, or nullptr when there is none.
    QComboBox *combo(const char *name) const { return m_window->findChild<QComboBox *>(QString::fromLatin1(name)); }

    std::unique_ptr<EditorFixture> m_home;
    // Declared after m_home, and cleanup releases it first, so the window never outlives the
    // fixture it was created from.
    std::unique_ptr<TfrmEdit> m_window;
};

void Language::init()
{
    m_home = std::make_unique<EditorFixture>();
    // The extra file adds a "Tiny" item to the language menu, which the sparse-language test
    // switches to.
    m_home->ship(EditorFixture::fixtureFile("Tiny-9999.lang"));
    m_window = m_home->createStartedWindow();
    // A clean start must raise no message box; on failure the texts of those raised are shown
    // joined by '|'.
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
}

void Language::cleanup()
{
    // Released in reverse order of creation: window first, then the fixture.
    m_window.reset();
    m_home.reset();
}

QAction *Language::languageItem(const QString &shownName) const
{
    for (QAction *item : m_window->findChild<QMenu *>("mnuFileLanguage")->actions())
        if (item->text() == shownName)
            return item;
    return nullptr;
}

void Language::switch_keeps_positions_and_refreshes_everything()
{
    // Positions chosen before the switch, so the test can show they survive the lists being
    // rebuilt in the new language.
    combo("cbbxAlarmTypeNormal")->setCurrentIndex(2);
    combo("cbbxSendAllBurstsAlways")->setCurrentIndex(1);
    // Link mode holds a selection beforehand, so its -1 after the switch shows that the switch
    // clears it.
    QVERIFY(combo("cbbxLinkMode")->currentIndex() >= 0);
    // Counts emissions, so the test can check that exactly one is made per successful switch.
    QSignalSpy handedOver(m_window.get(), &TfrmEdit::languageFileChanged);

    languageItem("Deutsch")->trigger();

    QVERIFY(m_home->messages.isEmpty());
    // State keeps the bare file name, while the signal at the end carries the full path under the
    // share folder.
    QCOMPARE(m_window->State().LanguageFile, "Deutsch-1031.lang");
    QVERIFY(languageItem("Deutsch")->isChecked());
    QVERIFY(!languageItem("English")->isChecked());
    const ListIni &texts = m_window->State().LangIni;
    QCOMPARE(m_window->findChild<QMenu *>("mnuFile")->title(), texts.GetText("MENU", "FILE"));
    QCOMPARE(combo("cbbxAlarmTypeNormal")->currentIndex(), 2);
    // The kept index 2 now shows the German text at that position of the rebuilt alarm type list.
    QCOMPARE(combo("cbbxAlarmTypeNormal")->currentText(), CodedList::ListTexts(m_window->State().AlarmTypeList).at(2));
    QCOMPARE(combo("cbbxSendAllBurstsAlways")->currentText(), CodedList::ListTexts(m_window->State().YesNoList).at(1));
    QCOMPARE(combo("cbbxLinkMode")->currentIndex(), -1);
    QVERIFY(m_window->windowTitle().endsWith(texts.GetText("COMMON", "TEXT-APPLICATION_TITLE")));
    QVERIFY(m_window->windowTitle().startsWith(texts.GetText("COMMON", "FORM_CAPTION-DEFAULT")));
    QCOMPARE(m_home->setting("Language"), "Deutsch-1031.lang");
    // The status text is the language file's own pattern filled with the display name of the new
    // language.
    QCOMPARE(m_window->StatusText(), FormatText(texts.GetText("FILE", "STATUS-LANGUAGE_WAS_CHANGED_TO_NN"), {"Deutsch"}));
    QCOMPARE(handedOver.size(), 1);
    QCOMPARE(handedOver[0][0].toString(), m_home->shareFolder() + "Deutsch-1031.lang");
    // Shortcuts come from the language file; the sparse test shows them cleared when a file
    // defines none.
    QCOMPARE(m_window->findChild<QAction *>("mnuFileSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
}

void Language::sparse_language_clears_lists_and_shortcuts()
{
    // Index 2 lies beyond Tiny's two alarm types, while index 1 lies within them; the two cases
    // are checked below.
    combo("cbbxAlarmTypeNormal")->setCurrentIndex(2);
    combo("cbbxAlarmTypeBattery")->setCurrentIndex(1);
    QCOMPARE(m_window->findChild<QAction *>("mnuFileNew")->shortcut(), QKeySequence("Ctrl+N"));

    languageItem("Tiny")->trigger();

    QVERIFY(m_home->messages.isEmpty());
    // Tiny defines two alarm types, so index 2 cannot be kept and the selection falls to -1.
    QCOMPARE(combo("cbbxAlarmTypeNormal")->count(), 2);
    QCOMPARE(combo("cbbxAlarmTypeNormal")->currentIndex(), -1);
    QCOMPARE(combo("cbbxAlarmTypeBattery")->currentText(), "One");
    // Tiny defines no yes/no list, so that combo is left with no items at all rather than the old
    // texts.
    QCOMPARE(combo("cbbxSendAllBurstsAlways")->count(), 0);
    QVERIFY(m_window->State().YesNoList.isEmpty());
    // Each entry is code=text, taken as written in Tiny's product type list.
    QCOMPARE(m_window->State().ProductTypeList, (QStringList{"25=A", "29=B", "70=E"}));
    QVERIFY(m_window->State().FirmwareTypeList.isEmpty());
    QVERIFY(m_window->findChild<QAction *>("mnuFileNew")->shortcut().isEmpty());
    QVERIFY(m_window->findChild<QAction *>("mnuFileSaveAs")->shortcut().isEmpty());
    // A text the file lacks is shown as a "[SECTION] 'KEY' IS UNDEFINED" placeholder instead of
    // the old text.
    QCOMPARE(m_window->findChild<QAction *>("mnuFileOpen")->text(), "[MENU] 'FILE-OPEN' IS UNDEFINED");
    QCOMPARE(m_window->StatusText(), "Now Tiny");
    QVERIFY(m_window->windowTitle().endsWith(" - Tiny title"));
}

void Language::unreadable_file_ends_the_switch()
{
    const QString german = m_home->shareFolder() + "Deutsch-1031.lang";
    // Swaps the German file for a named pipe of the same name, so the menu still lists it but the
    // switch cannot load it.
    QVERIFY(QFile::remove(german));
    QCOMPARE(::mkfifo(QFile::encodeName(german).constData(), 0600), 0);
    const QString caption = m_window->windowTitle();
    const QString fileTitle = m_window->findChild<QMenu *>("mnuFile")->title();
    m_window->SetStatusText("before");
    QSignalSpy handedOver(m_window.get(), &TfrmEdit::languageFileChanged);

    languageItem("Deutsch")->trigger();

    // The failure is reported once, through the error report box.
    QCOMPARE(m_home->messages.size(), 1);
    QCOMPARE(m_home->messages[0].objectName, "errorReportBox");
    // The menu check and State's file name already name German, yet the texts, caption, status,
    // stored setting and signal stay as before.
    QVERIFY(languageItem("Deutsch")->isChecked());
    QCOMPARE(m_window->State().LanguageFile, "Deutsch-1031.lang");
    QCOMPARE(m_window->findChild<QMenu *>("mnuFile")->title(), fileTitle);
    QCOMPARE(m_window->windowTitle(), caption);
    QCOMPARE(m_window->StatusText(), "before");
    QCOMPARE(m_home->setting("Language"), "English-1033.lang");
    QCOMPARE(handedOver.size(), 0);
}

void Language::item_beyond_the_file_list_does_nothing()
{
    QAction *english = languageItem("English");
    // Shortens the file list while the menu keeps its items, so the last menu item has no file at
    // its index.
    m_window->State().LanguageFileList.removeLast();
    QAction *last = m_window->findChild<QMenu *>("mnuFileLanguage")->actions().constLast();
    // Calls the handler directly, as the menu would for that item.
    m_window->LanguageMenuItemClick(last);
    QCOMPARE(m_window->State().LanguageFile, "English-1033.lang");
    QVERIFY(english->isChecked());
    // Compares against the status a successful switch would set for that item's display name.
    QVERIFY(m_window->StatusText() != FormatText(m_window->State().LangIni.GetText("FILE", "STATUS-LANGUAGE_WAS_CHANGED_TO_NN"),
                                                 {LanguageDisplayName(last->text())}));
}

void Language::link_mode_is_cleared_by_every_application()
{
    const QString english = m_home->shareFolder() + "English-1033.lang";
    // Runs twice, so the clearing is shown to happen on every application and not only the first.
    for (int round = 0; round < 2; ++round) {
        // Filling the form from the current image selects link mode 0 again before each
        // application.
        m_window->MemoryToForm(m_window->State().CurrentData.Image);
        QCOMPARE(combo("cbbxLinkMode")->currentIndex(), 0);
        // Reapplies English, the language already in force, and still clears the selection.
        m_window->ApplyLanguage(english);
        QCOMPARE(combo("cbbxLinkMode")->currentIndex(), -1);
    }
}

// The group code is edited like any field, yet no write sends it: its hint says so, in the
// language chosen; a field a write sends has none.
void Language::field_no_write_sends_says_so()
{
    // Reads the tooltip of the widget with the given object name.
    const auto hint = [this](const char *name) { return m_window->findChild<QWidget *>(name)->toolTip(); };
    QCOMPARE(hint("edtGroupCode"), "Not written to a transmitter: a write leaves the transmitter's own value.");
    QCOMPARE(hint("edtEquipmentType"), QString());

    languageItem("Deutsch")->trigger();

    QCOMPARE(hint("edtGroupCode"),
             "Wird nicht in einen Sender geschrieben: Beim Schreiben behält der Sender seinen eigenen Wert.");
    QCOMPARE(hint("edtEquipmentType"), QString());
}

void Language::shipped_files_define_every_text_data()
{
    // One row per shipped language file.
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "English-1033.lang";
    QTest::newRow("German") << "Deutsch-1031.lang";
}

void Language::shipped_files_define_every_text()
{
    QFETCH(QString, file);
    // Applied directly, without going through the menu.
    m_window->ApplyLanguage(m_home->shareFolder() + file);

    QStringList undefined;
    // Collects the object names of every text that shows the undefined placeholder, so one run
    // lists all gaps.
    auto check = [&](const QString &where, const QString &text) {
        if (text.contains("IS UNDEFINED"))
            undefined.append(where);
    };
    for (const QLabel *label : m_window->findChildren<QLabel *>())
        check(label->objectName(), label->text());
    for (const QGroupBox *group : m_window->findChildren<QGroupBox *>())
        check(group->objectName(), group->title());
    for (const QAction *item : m_window->findChildren<QAction *>())
        check(item->objectName(), item->text());
    for (const QMenu *menu : m_window->findChildren<QMenu *>())
        check(menu->objectName(), menu->title());
    // Tab titles belong to the tab widget, not to the pages, so they are read by index.
    const auto *pages = m_window->findChild<QTabWidget *>("pgcEdit");
    for (int i = 0; i < pages->count(); ++i)
        check(pages->widget(i)->objectName(), pages->tabText(i));
    for (const QComboBox *box : m_window->findChildren<QComboBox *>()) {
        // An empty combo means the file lacks that list, which the placeholder check alone would
        // miss.
        QVERIFY2(box->count() > 0, qPrintable(box->objectName()));
        for (int i = 0; i < box->count(); ++i)
            check(box->objectName(), box->itemText(i));
    }
    QVERIFY2(undefined.isEmpty(), qPrintable(undefined.join(", ")));
    // The shipped files define four product types and two firmware types, against Tiny's three and
    // none.
    QCOMPARE(m_window->State().ProductTypeList.size(), 4);
    QCOMPARE(m_window->State().FirmwareTypeList.size(), 2);
}

// A screen reader names every field by its label, in the language in force.
void Language::controls_are_named_by_their_labels()
{
    // Waits, up to QTRY's timeout, until the menu holds a German item.
    QTRY_VERIFY(languageItem("Deutsch"));
    languageItem("Deutsch")->trigger();
    const ListIni &texts = m_window->State().LangIni;
    struct Named {
        const char *field;
        const char *section;
        const char *key;
    };
    // Each row names a control and the section and key of its label text in the language file.
    for (const auto &[field, section, key] : {Named{"edtRadioIdCode", "TAB_RADIO", "LABEL-RADIO_ID_CODE"},
                                              Named{"cbbxAlarmTypeBattery", "TAB_ALARM_TYPES_LINKING", "LABEL-ALARM_TYPE_BATTERY"},
                                              Named{"cbIndividualGroupMode", "TAB_ALARM_TYPES_LINKING", "LABEL-INDIVIDUAL_GROUP_MODE"},
                                              Named{"cbbxLinkMode", "TAB_ALARM_TYPES_LINKING", "LABEL-LINK_MODE"},
                                              Named{"edtSerialNumber", "TAB_INFO", "LABEL-SERIAL_NUMBER"}}) {
        auto *control = m_window->findChild<QWidget *>(field);
        const QString label = texts.GetText(QLatin1String(section), QLatin1String(key));
        QCOMPARE(control->accessibleName(), label);
        // The label names it where the platform takes the name from the label (combo boxes).
        const QList<QLabel *> labels = m_window->findChildren<QLabel *>();
        // At least one label must both have the control as buddy and show the same text.
        QVERIFY2(std::any_of(labels.begin(), labels.end(),
                             [&](const QLabel *l) { return l->buddy() == control && l->text() == label; }),
                 field);
    }
    // The bit check boxes have their accessible names in English, even after the switch to German.
    QCOMPARE(m_window->findChild<QWidget *>("cbProductBit_D7")->accessibleName(), QStringLiteral("Product Bits 0x0B bit 7"));
    QCOMPARE(m_window->findChild<QWidget *>("cbCommonMiscBit_D1")->accessibleName(),
             QStringLiteral("Common Misc Bits 0x35 bit 1"));
}

// Qt's file dialogs in the language of the language file, switched with it.
void Language::qt_speaks_the_language_of_the_file()
{
    QStringList labels;
    // Every dialog is answered here: its label texts are collected with '&' mnemonics stripped,
    // and it is rejected.
    m_home->answerDialog = [&](QDialog &dialog) {
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels.append(label->text().remove(u'&'));
        return int(QDialog::Rejected);
    };
    QTRY_VERIFY(languageItem("Deutsch"));
    languageItem("Deutsch")->trigger();
    // The open dialog is built after the switch, so its labels show the new language.
    m_window->mnuFileOpenClick();
    QVERIFY2(labels.contains(QStringLiteral("Dateiname:")), qPrintable(labels.join(u'|')));
    labels.clear();
    // Switching back must turn the Qt dialog texts back as well.
    languageItem("English")->trigger();
    m_window->mnuFileOpenClick();
    QVERIFY2(labels.contains(QStringLiteral("File name:")), qPrintable(labels.join(u'|')));
}

void Language::window_fits_every_text_data()
{
    // Each file is checked with and without the debug arguments.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("viewAll");
    QTest::newRow("English") << "English-1033.lang" << false;
    QTest::newRow("German") << "Deutsch-1031.lang" << false;
    QTest::newRow("English, view all") << "English-1033.lang" << true;
    QTest::newRow("German, view all") << "Deutsch-1031.lang" << true;
}

void Language::window_fits_every_text()
{
    QFETCH(QString, file);
    QFETCH(bool, viewAll);

    // The started window is dropped, so only the rebuilt one exists.
    m_window.reset();
    // The viewAll rows create the window with three debug arguments, so the fit is checked with
    // them too.
    const QStringList arguments = viewAll ? QStringList{"-debug_view_all", "-debug_write_product",
                                                        "-debug_write_delivery_date"}
                                          : QStringList{};
    m_window = m_home->createWindow(arguments);
    m_window->ApplyLanguage(m_home->shareFolder() + file);
    m_window->show();
    // Waits for the window to be exposed, so that sizes and visibility reflect a real layout.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Resizable, never smaller than the editor's layout, at which nothing is cut off.
    QVERIFY(m_window->maximumWidth() > m_window->minimumWidth());
    // The window opens at its minimum size, the smallest one at which the check below must find
    // nothing clipped.
    QCOMPARE(m_window->size(), m_window->minimumSize());

    auto *pages = m_window->findChild<QTabWidget *>("pgcEdit");
    // Controls of the current page narrower than their text needs.
    auto clipped = [pages] {
        QStringList names;
        // Only visible controls count; labels, buttons and combos are compared with sizeHint,
        // group boxes with minimumSizeHint.
        for (const QWidget *control : pages->currentWidget()->findChildren<QWidget *>()) {
            if (!control->isVisible())
                continue;
            if ((qobject_cast<const QLabel *>(control) || qobject_cast<const QAbstractButton *>(control)
                 || qobject_cast<const QComboBox *>(control))
                && control->width() < control->sizeHint().width())
                names.append(control->objectName());
            if (qobject_cast<const QGroupBox *>(control) && control->width() < control->minimumSizeHint().width())
                names.append(control->objectName());
        }
        return names;
    };
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // A page that was hidden while the texts changed settles its layout once shown.
        QTRY_VERIFY2(clipped().isEmpty(), qPrintable(clipped().join(", ")));
    }
}

QTEST_MAIN(Language)
#include "tst_language.moc"
