/*
 * Exercises the editor form of a started window: values typed and pasted against field ranges,
 * silent filling from a memory image, the caption, write-option checkboxes, round trips between
 * image and form, firmware type handling, conversion-result messages, field attributes and the
 * parameter table that names the controls. Each test builds its own fixture home and window in
 * init and reaches controls by object name. The fixture records message boxes instead of showing
 * them. Expected texts are built from the window's language file with FormatText, so they follow
 * whatever language is loaded.
 */
#include "editorfixture.h"

#include "lang/textformat.h"
#include "model/parameters.h"
#include "tests/common/debugcapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

class Editor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refuses_out_of_range_values_data();
    void refuses_out_of_range_values();
    void pasted_negative_value_is_refused();
    void filling_from_an_image_is_silent();
    void composes_the_caption_data();
    void composes_the_caption();
    void write_options_unlock_their_fields();
    void converts_an_untouched_image_back_unchanged();
    void unsupported_firmware_data();
    void unsupported_firmware();
    void reports_conversion_results_data();
    void reports_conversion_results();
    void field_limits_and_tab_order();
    void every_parameter_has_its_control_and_label();

private:
    // Finds a child of the window by type and object name; Q_ASSERT only acts in debug builds, so
    // elsewhere a missing control comes back as null.
    template<typename T = QWidget>
    T *control(const char *name) const
    {
        T *found = m_window->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }

    std::unique_ptr<EditorFixture> m_home;
    // Reset before m_home in cleanup, since the window was created by that fixture.
    std::unique_ptr<TfrmEdit> m_window;
};

void Editor::init()
{
    m_home = std::make_unique<EditorFixture>();
    m_window = m_home->createStartedWindow();
    // A started window must have shown no message; any texts are joined with '|' into the failure
    // text.
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
}

void Editor::cleanup()
{
    m_window.reset();
    m_home.reset();
}

void Editor::refuses_out_of_range_values_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("bounds");  // empty: no message

    // Radio ID takes four hex digits from 0001 to FFFE: 0000 and ffff are refused and the field
    // emptied, 000 is still incomplete and draws no message, and fffe is kept upper-cased.
    QTest::newRow("radio ID 0000") << "edtRadioIdCode" << "0000" << "" << QStringList{"0001", "FFFE"};
    QTest::newRow("radio ID three zeros") << "edtRadioIdCode" << "000" << "000" << QStringList{};
    QTest::newRow("radio ID ffff") << "edtRadioIdCode" << "ffff" << "" << QStringList{"0001", "FFFE"};
    QTest::newRow("radio ID fffe") << "edtRadioIdCode" << "fffe" << "FFFE" << QStringList{};
    QTest::newRow("bursts 256") << "edtMaxNumberOfBursts" << "256" << "" << QStringList{"0", "255"};
    QTest::newRow("bursts 255") << "edtMaxNumberOfBursts" << "255" << "255" << QStringList{};
    QTest::newRow("equipment type 300") << "edtEquipmentType" << "300" << "" << QStringList{"0", "255"};
    QTest::newRow("short tx 16") << "edtMaxShortTx" << "16" << "" << QStringList{"0", "15"};
    QTest::newRow("long tx 15") << "edtMaxLongTx" << "15" << "15" << QStringList{};
    // The ninth character is cut by the field's eight-character limit, so it never reaches any
    // check and no message follows.
    QTest::newRow("group code has no check") << "edtGroupCode" << "00000000f" << "00000000" << QStringList{};
}

void Editor::refuses_out_of_range_values()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(QStringList, bounds);

    // Cleared first so the typed characters are the whole text; each is sent as a separate key
    // click.
    auto *edit = m_window->findChild<QLineEdit *>(field);
    edit->clear();
    QTest::keyClicks(edit, typed);

    QCOMPARE(edit->text(), expected);
    if (bounds.isEmpty()) {
        QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
        return;
    }
    // Exactly one message for a refused entry.
    QCOMPARE(m_home->messages.size(), 1);
    const ShownMessage &shown = m_home->messages[0];
    // The text is the language file's range template filled with the two bounds in order, e.g. "0"
    // and "255" for bursts.
    QCOMPARE(shown.text, FormatText(m_window->State().LangIni.GetText("COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"),
                                    bounds));
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.title, m_window->State().LangIni.GetText("COMMON", "CAPTION-ERROR"));
    QCOMPARE(shown.buttons, QStringList{m_window->State().LangIni.GetText("COMMON", "BUTTON-OK")});
}

void Editor::pasted_negative_value_is_refused()
{
    auto *edit = control<QLineEdit>("edtNumberOfMissedAck");
    edit->clear();
    // insert() puts the whole text in as one edit, like a paste, rather than key by key; the field
    // ends empty and the message names the top bound 255.
    edit->insert("-5");
    QCOMPARE(edit->text(), "");
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY(m_home->messages[0].text.contains("255"));
}

void Editor::filling_from_an_image_is_silent()
{
    // A copy of the current image with radio ID FFFF, which typing refuses, yet loading it must
    // show it and raise no message.
    ImageBytes image = m_window->State().CurrentData.Image;
    image[MemoryMap::RadioId] = 0xFF;
    image[MemoryMap::RadioId + 1] = 0xFF;
    image[MemoryMap::TxCounts] = 0xFF;
    image[MemoryMap::MaxBursts] = 0xFF;

    QCOMPARE(m_window->MemoryToForm(image), EditorMapping::Converted);

    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
    QCOMPARE(control<QLineEdit>("edtRadioIdCode")->text(), "FFFF");
    // A TxCounts byte of 0xFF shows 15 as the short-transmission count, the top of that field's
    // range.
    QCOMPARE(control<QLineEdit>("edtMaxShortTx")->text(), "15");
    // The Loading flag is false again once MemoryToForm returns.
    QVERIFY(!m_window->State().Loading);
}

void Editor::composes_the_caption_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("productType");
    QTest::addColumn<QString>("expected");  // %D default text, %R read text, %T title, %P product

    // Origin 0 gives no file part, origins 2 and 3 use the file name without its folder, and a
    // product type missing from the product list (99) drops the product part.
    QTest::newRow("nothing") << 0 << 66 << "%P - %T";
    QTest::newRow("new") << 1 << 66 << "%D - %P - %T";
    QTest::newRow("loaded") << 2 << 66 << "site.vantiro - %P - %T";
    QTest::newRow("saved, unknown product") << 3 << 99 << "site.vantiro - %T";
    QTest::newRow("read from device") << 4 << 66 << "%R - %P - %T";
    // An origin outside the listed ones leaves only the title, whatever the product.
    QTest::newRow("other origin") << 7 << 99 << "%T";
}

void Editor::composes_the_caption()
{
    QFETCH(int, origin);
    QFETCH(int, productType);
    QFETCH(QString, expected);

    m_window->State().CurrentData.Origin = origin;
    m_window->State().CurrentData.FileName = m_home->path("folder/site.vantiro");
    m_window->State().CurrentData.Image[MemoryMap::ProductType] = std::uint8_t(productType);
    m_window->UpdateFormCaption();

    const ListIni &texts = m_window->State().LangIni;
    expected.replace("%D", texts.GetText("COMMON", "FORM_CAPTION-DEFAULT"))
        .replace("%R", texts.GetText("COMMON", "FORM_CAPTION-READ_FROM_DEVICE"))
        .replace("%T", texts.GetText("COMMON", "TEXT-APPLICATION_TITLE"))
        .replace("%P", CodedList::TextOfCode(m_window->State().ProductTypeList, 66));
    QCOMPARE(m_window->windowTitle(), expected);
}

void Editor::write_options_unlock_their_fields()
{
    auto *productBitsWrite = control<QCheckBox>("cbProductBitsWrite");
    const QStringList bits{"cbProductBit_D7", "cbProductBit_D6", "cbProductBit_D5", "cbProductBit_D4",
                           "cbProductBit_D3", "cbProductBit_D2", "cbProductBit_D1", "cbProductBit_D0"};
    auto bitsEnabled = [&](bool enabled) {
        for (const QString &bit : bits)
            if (m_window->findChild<QCheckBox *>(bit)->isEnabled() != enabled)
                return false;
        return true;
    };
    // The bit checkboxes start disabled and follow the write option both ways.
    QVERIFY(bitsEnabled(false));
    productBitsWrite->click();
    QVERIFY(bitsEnabled(true));
    productBitsWrite->click();
    QVERIFY(bitsEnabled(false));

    auto *deliveryDateWrite = control<QCheckBox>("cbDeliveryDateWrite");
    deliveryDateWrite->click();
    QVERIFY(control("edtDeliveryDate")->isEnabled());
    // Product bits turned on again so that ResetWriteOptions has both options to clear.
    productBitsWrite->click();
    // ResetWriteOptions unchecks both write options and disables the fields they unlocked.
    m_window->ResetWriteOptions();
    QVERIFY(!deliveryDateWrite->isChecked() && !productBitsWrite->isChecked());
    QVERIFY(!control("edtDeliveryDate")->isEnabled());
    QVERIFY(bitsEnabled(false));
}

void Editor::converts_an_untouched_image_back_unchanged()
{
    // Starts from the current image and sets bytes that several controls show; the group code gets
    // 1 followed by the three serial-number bytes.
    ImageBytes image = m_window->State().CurrentData.Image;
    image[MemoryMap::ProductBits] = 0xA5;
    image[MemoryMap::CommonMiscBits] = 0x7E;
    image[MemoryMap::GroupCode] = 1;
    std::copy_n(image.begin() + MemoryMap::SerialNumber, 3, image.begin() + MemoryMap::GroupCode + 1);
    QCOMPARE(m_window->ConvertMemoryToForm(image), EditorMapping::Converted);
    // Link mode index 1; the D6 checks agree with bit 6 being set in 0x7E (0111 1110) and clear in
    // 0xA5 (1010 0101).
    QCOMPARE(control<QComboBox>("cbbxLinkMode")->currentIndex(), 1);
    QCOMPARE(control<QCheckBox>("cbCommonMiscBit_D6")->isChecked(), true);
    QCOMPARE(control<QCheckBox>("cbProductBit_D6")->isChecked(), false);

    ImageBytes back = image;
    // Two bytes are zeroed in the target, so matching the original proves ConvertFormToMemory
    // writes them from the form rather than leaving what was there.
    back[MemoryMap::RadioTestInterval] = 0;
    back[MemoryMap::ProductBits] = 0;
    QCOMPARE(m_window->ConvertFormToMemory(back), EditorMapping::Converted);
    QCOMPARE(back, image);
}

void Editor::unsupported_firmware_data()
{
    QTest::addColumn<int>("firmwareType");
    // Types 27 and 0 are both refused in each direction.
    QTest::newRow("27") << 27;
    QTest::newRow("0") << 0;
}

void Editor::unsupported_firmware()
{
    QFETCH(int, firmwareType);
    // Remembered to show that the form is left as it was and not filled with 77.
    const QString shownBursts = control<QLineEdit>("edtMaxNumberOfBursts")->text();

    ImageBytes image = m_window->State().CurrentData.Image;
    image[MemoryMap::FirmwareType] = std::uint8_t(firmwareType);
    image[MemoryMap::MaxBursts] = 77;
    // ConvertMemoryToForm reports the unsupported type and fills nothing.
    QCOMPARE(m_window->ConvertMemoryToForm(image), EditorMapping::UnsupportedFirmwareToForm);
    QCOMPARE(control<QLineEdit>("edtMaxNumberOfBursts")->text(), shownBursts);

    const ImageBytes before = image;
    // Captures debug output from here on, so only ConvertFormToMemory's line is seen.
    DebugCapture debug;
    QCOMPARE(m_window->ConvertFormToMemory(image), EditorMapping::UnsupportedFirmwareToImage);
    // The image is untouched when the form cannot be written back.
    QCOMPARE(image, before);
    QCOMPARE(debug.lines(), QStringList{"ConvertFormToMemory(): Invalid firmware type"});
}

void Editor::reports_conversion_results_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("values");

    using namespace EditorMapping;
    // Converted raises no message, marked by the empty key.
    QTest::newRow("converted") << Converted << "COMMON" << "" << QStringList{};
    QTest::newRow("incompatible firmware") << UnsupportedFirmwareToForm << "COMMON"
                                           << "MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN" << QStringList{"27"};
    QTest::newRow("unknown product, file") << UnknownProductType << "COMMON" << "MESSAGE-ERROR_CONVERTING_DATA"
                                           << QStringList{"99", "45"};
    // The section picks which part of the language file supplies the text, so file and device
    // report the same key from different sections.
    QTest::newRow("unknown product, device") << UnknownProductType << "DEVICE" << "MESSAGE-ERROR_CONVERTING_DATA"
                                             << QStringList{"99", "45"};
    // A plain number is reported as a position: the byte there (86 at position 0) and the position
    // itself fill the two slots.
    QTest::newRow("position 0") << 0 << "COMMON" << "MESSAGE-ERROR_CONVERTING_DATA" << QStringList{"86", "0"};
}

void Editor::reports_conversion_results()
{
    QFETCH(int, result);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QStringList, values);

    // A zeroed image with three known bytes, so each message's values can be traced to one of
    // them.
    ImageBytes image{};
    image[0] = 86;
    image[MemoryMap::FirmwareType] = 27;
    image[MemoryMap::ProductType] = 99;
    m_window->ReportConversionResult(result, image, section);

    if (key.isEmpty()) {
        QVERIFY(m_home->messages.isEmpty());
        return;
    }
    QCOMPARE(m_home->messages.size(), 1);
    QCOMPARE(m_home->messages[0].text, FormatText(m_window->State().LangIni.GetText(section, key), values));
    QCOMPARE(m_home->messages[0].icon, QMessageBox::Critical);
}

void Editor::field_limits_and_tab_order()
{
    // Maximum lengths: four hex digits for the radio ID, eight characters for the group code and
    // six for the delivery date.
    const QList<std::pair<const char *, int>> limits{
        {"edtRadioIdCode", 4},       {"edtRadioTestAlarmInterval", 3}, {"edtNumberOfMissedAck", 3},
        {"edtBatteryCheckInterval", 3}, {"edtMaxShortTx", 2},        {"edtMaxLongTx", 2},
        {"edtMaxNumberOfBursts", 3}, {"edtDelayBetweenBursts", 3},   {"edtEquipmentType", 3},
        {"edtGroupCode", 8},         {"edtDeliveryDate", 6}};
    for (const auto &[name, length] : limits)
        QCOMPARE(control<QLineEdit>(name)->maxLength(), length);
    // Read-only yet enabled: the text can still be selected but not edited.
    for (const char *name : {"edtSerialNumber", "edtFirmwareType", "edtFirmwareVersion", "edtProductType",
                             "edtProductionDate", "edtBatteryLowThreshold"})
        QVERIFY2(control<QLineEdit>(name)->isReadOnly() && control(name)->isEnabled(), name);
    // Disabled at start; write_options_unlock_their_fields shows the delivery date enabled by its
    // write option.
    for (const char *name : {"edtDeliveryDate", "cbbxRadioFrequencyBand", "cbbxLinkMode"})
        QVERIFY2(!control(name)->isEnabled(), name);
    QVERIFY(control("btnGetRadioCode")->isHidden());
    QCOMPARE(control<QComboBox>("cbbxAlarmTypeNormal")->maxVisibleItems(), 30);

    // On the alarm types page Tab runs from the top, as on every page.
    QWidget *widget = control("cbbxAlarmTypeRadioTest");
    QStringList order;
    // Walks four steps of the focus chain from the page's first control, recording the names.
    for (int i = 0; i < 4; ++i, widget = widget->nextInFocusChain())
        order.append(widget->objectName());
    QCOMPARE(order, (QStringList{"cbbxAlarmTypeRadioTest", "cbIndividualGroupMode", "edtGroupCode", "cbbxLinkMode"}));
}

// The parameter table names every control and label of the editor, and the form has no field
// the table lacks: a parameter is added in the table, the form and the language files alone.
void Editor::every_parameter_has_its_control_and_label()
{
    // The link mode control counts as named from the start, alongside every control the table
    // yields.
    QSet<QString> named{QString::fromLatin1(Parameters::LinkModeControl)};
    for (const Parameters::Parameter &p : Parameters::all()) {
        const QString name = QString::fromLatin1(p.name);
        if (p.format == Parameters::Format::Bits) {
            // A Bits parameter has one checkbox per bit, limit of them, each named by BitControl.
            for (int i = 0; i < p.limit; ++i) {
                QVERIFY2(m_window->findChild<QCheckBox *>(Parameters::BitControl(p, i)), qPrintable(name));
                named.insert(Parameters::BitControl(p, i));
            }
        } else {
            QVERIFY2(m_window->findChild<QWidget *>(QString::fromLatin1(p.control)), qPrintable(name));
            named.insert(QString::fromLatin1(p.control));
        }
        const auto *label = m_window->findChild<QLabel *>(QString::fromLatin1(p.label.control));
        QVERIFY2(label, qPrintable(name));
        // Only the diagnostic controls keep the form's own caption in every language.
        QVERIFY2(p.label.key || p.debugOnly, qPrintable(name));
        if (p.label.key)
            QCOMPARE(label->text(), m_window->State().LangIni.GetText(p.label.section, p.label.key));
        // The change check of a typed decimal field is the one-byte range.
        if (p.format == Parameters::Format::Decimal && p.filter != Parameters::KeyFilter::None)
            QVERIFY2(p.width == 1 && p.limit == 255, qPrintable(name));
    }
    // The write-option checkboxes unlock fields and are not parameters themselves.
    const QStringList notParameters{"cbDeliveryDateWrite", "cbProductBitsWrite"};
    for (const QWidget *field : control("pgcEdit")->findChildren<QWidget *>()) {
        const QString name = field->objectName();
        // Line edits count only when named edt..., which leaves out line edits that Qt widgets
        // create inside themselves; every combo box and checkbox counts.
        const bool fieldControl = (qobject_cast<const QLineEdit *>(field) && name.startsWith(u"edt"))
                                  || qobject_cast<const QComboBox *>(field) || qobject_cast<const QCheckBox *>(field);
        if (fieldControl && !notParameters.contains(name))
            QVERIFY2(named.contains(name), qPrintable(name + QStringLiteral(" is in no row of the parameter table")));
    }
}

QTEST_MAIN(Editor)
#include "tst_editor.moc"
