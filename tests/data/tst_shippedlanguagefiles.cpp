#include "lang/addedtexts.h"
#include "lang/commanderror.h"
#include "lang/listini.h"
#include "lang/shortcuttext.h"
#include "lang/textformat.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QTest>

#include <array>
#include <span>
#include <vector>

namespace {

struct Text {
    const char *section;
    const char *key;
    int values;  // how many values the program inserts into the text
};

// Every text the program looks up, with the number of values it passes.
constexpr std::array kInventory = {
    Text{"COMMON", "BUTTON-ABORT", 0},
    Text{"COMMON", "BUTTON-ALL", 0},
    Text{"COMMON", "BUTTON-CANCEL", 0},
    Text{"COMMON", "BUTTON-CLOSE", 0},
    Text{"COMMON", "BUTTON-HELP", 0},
    Text{"COMMON", "BUTTON-IGNORE", 0},
    Text{"COMMON", "BUTTON-NO", 0},
    Text{"COMMON", "BUTTON-NO_TO_ALL", 0},
    Text{"COMMON", "BUTTON-OK", 0},
    Text{"COMMON", "BUTTON-RETRY", 0},
    Text{"COMMON", "BUTTON-YES", 0},
    Text{"COMMON", "BUTTON-YES_TO_ALL", 0},
    Text{"COMMON", "CAPTION-CONFIRMATION", 0},
    Text{"COMMON", "CAPTION-ERROR", 0},
    Text{"COMMON", "CAPTION-INFORMATION", 0},
    Text{"COMMON", "CAPTION-WARNING", 0},
    Text{"COMMON", "FORM_CAPTION-DEFAULT", 0},
    Text{"COMMON", "FORM_CAPTION-READ_FROM_DEVICE", 0},
    Text{"COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N", 2},
    Text{"COMMON", "MESSAGE-ERROR_CONVERTING_DATA", 2},
    Text{"COMMON", "MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN", 1},
    Text{"COMMON", "MESSAGE-QMV_NOT_FOUND", 0},
    Text{"COMMON", "MESSAGE-PLEASE_UPGRADE_QMV_FIRMWARE", 0},
    Text{"COMMON", "STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED", 0},
    Text{"COMMON", "TEXT-APPLICATION_TITLE", 0},

    Text{"FILE", "FILTER-DEVICE_CONFIGURATION_FILE", 0},
    Text{"FILE", "MESSAGE-CANNOT_DRAG_DROP_MORE_THAN_ONE_CONFIG_FILE", 0},
    Text{"FILE", "MESSAGE-CONFIG_NN_NOT_FOUND_SELECT_NEW_CONFIG_FOR_NN", 2},
    Text{"FILE", "MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION", 0},
    Text{"FILE", "MESSAGE-COULD_NOT_SAVE_CONFIGURATION", 0},
    Text{"FILE", "MESSAGE-DO_YOU_WANT_TO_SAVE_CHANGES", 0},
    Text{"FILE", "MESSAGE-DROPPED_FILE_IS_NOT_A_DEVICE_CONFIG_FILE", 0},
    Text{"FILE", "MESSAGE-ERROR_SELECTED_CONFIG_FILE_NN_IS_NOT_NN_TYPE", 2},
    Text{"FILE", "MESSAGE-FILE_IS_READ_ONLY_COULD_NOT_SAVE", 0},
    Text{"FILE", "MESSAGE-FILE_NN_EXISTS_DO_YOU_WANT_TO_OVERWRITE", 1},
    Text{"FILE", "STATUS-CONFIGURATION_NN_LOADED", 1},
    Text{"FILE", "STATUS-CONFIGURATION_NN_SAVED", 1},
    Text{"FILE", "STATUS-LANGUAGE_WAS_CHANGED_TO_NN", 1},
    Text{"FILE", "STATUS-NEW_DEFAULT_CONFIG_FOR_NN_IS_NOW_NN", 2},
    Text{"FILE", "TITLE-OPEN", 0},
    Text{"FILE", "TITLE-SAVE_AS", 0},
    Text{"FILE", "TITLE-SELECT_NEW_DEFAULT_CONFIG_FOR_NN", 1},

    Text{"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE", 0},
    Text{"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_READ_CONFIGURATION", 0},
    Text{"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION", 0},
    Text{"DEVICE", "LABEL-WAIT_FOR_TRANSMITTER_ACTIVATION", 0},
    Text{"DEVICE", "MESSAGE-ERROR_CONVERTING_DATA", 2},
    Text{"DEVICE", "MESSAGE-ERROR_READ_DEVICE", 0},
    Text{"DEVICE", "MESSAGE-ERROR_WRITE_DEVICE_RETRY", 0},
    Text{"DEVICE", "MESSAGE-QMV_GET_JOB_ERROR", 0},
    Text{"DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE", 0},
    Text{"DEVICE", "MESSAGE-USER_ABORTED_READ_OPERATION", 0},
    Text{"DEVICE", "MESSAGE-USER_ABORTED_WRITE_OPERATION", 0},
    Text{"DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION", 0},
    Text{"DEVICE", "MESSAGE-WRITE_COMPLETE", 0},
    Text{"DEVICE", "MESSAGE_ERROR_CONVERTING_FORM", 1},

    Text{"COMMUNICATION", "MESSAGE-CONFIGURATION_FOR_NN_DOES_NOT_MATCH_ACTIVATED_MM", 2},
    Text{"COMMUNICATION", "MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY", 2},
    Text{"COMMUNICATION", "TITLE-READ_FROM_DEVICE", 0},
    Text{"COMMUNICATION", "TITLE-WRITE_TO_DEVICE", 0},

    Text{"MENU", "FILE", 0},
    Text{"MENU", "FILE-NEW", 0},
    Text{"MENU", "FILE-NEW-SHORTCUT", 0},
    Text{"MENU", "FILE-OPEN", 0},
    Text{"MENU", "FILE-OPEN-SHORTCUT", 0},
    Text{"MENU", "FILE-SAVE", 0},
    Text{"MENU", "FILE-SAVE-SHORTCUT", 0},
    Text{"MENU", "FILE-SAVE_AS", 0},
    Text{"MENU", "FILE-SAVE_AS-SHORTCUT", 0},
    Text{"MENU", "FILE-LANGUAGE", 0},
    Text{"MENU", "FILE-CHANGE_DEFAULT_CONFIG", 0},
    Text{"MENU", "FILE-EXIT", 0},
    Text{"MENU", "COMM", 0},
    Text{"MENU", "COMM-READ_FROM_DEVICE", 0},
    Text{"MENU", "COMM-READ_FROM_DEVICE-SHORTCUT", 0},
    Text{"MENU", "COMM-WRITE_TO_DEVICE", 0},
    Text{"MENU", "COMM-WRITE_TO_DEVICE-SHORTCUT", 0},
    Text{"MENU", "COMM-CHANGE_ID_CODE", 0},
    Text{"MENU", "HELP", 0},
    Text{"MENU", "HELP-ABOUT", 0},

    Text{"TAB_RADIO", "TAB-RADIO", 0},
    Text{"TAB_RADIO", "GROUP-RADIO_ID_TECHNICAL_ALARMS", 0},
    Text{"TAB_RADIO", "LABEL-RADIO_ID_CODE", 0},
    Text{"TAB_RADIO", "LABEL-RADIO_TEST_ALARM_INTERVAL", 0},
    Text{"TAB_RADIO", "LABEL-NUMBER_OF_MISSED_ACK", 0},
    Text{"TAB_RADIO", "LABEL-BATTERY_TEST_ALARM_INTERVAL", 0},
    Text{"TAB_RADIO", "GROUP-RADIO_TRANSMISSION", 0},
    Text{"TAB_RADIO", "LABEL-MAX_SHORT_TX", 0},
    Text{"TAB_RADIO", "LABEL-MAX_LONG_TX", 0},
    Text{"TAB_RADIO", "LABEL-MAX_NUMBER_OF_BURSTS", 0},
    Text{"TAB_RADIO", "LABEL-DELAY_BETWEEN_BURSTS", 0},
    Text{"TAB_RADIO", "LABEL-SEND_ALL_BURSTS", 0},
    Text{"TAB_RADIO", "LABEL-RADIO_FREQUENCY_BAND", 0},
    Text{"TAB_RADIO", "LABEL-EQUIPMENT_TYPE", 0},

    Text{"TAB_ALARM_TYPES_LINKING", "TAB-ALARM_TYPES_LINKING", 0},
    Text{"TAB_ALARM_TYPES_LINKING", "GROUP-ALARM_TYPES", 0},
    Text{"TAB_ALARM_TYPES_LINKING", "LABEL-ALARM_TYPE_NORMAL_PRESS", 0},
    Text{"TAB_ALARM_TYPES_LINKING", "LABEL-ALARM_TYPE_BATTERY", 0},
    Text{"TAB_ALARM_TYPES_LINKING", "LABEL-ALARM_TYPE_RADIO_TEST", 0},
    Text{"TAB_ALARM_TYPES_LINKING", "GROUP-LINKING", 0},
    Text{"TAB_ALARM_TYPES_LINKING", "LABEL-INDIVIDUAL_GROUP_MODE", 0},
    Text{"TAB_ALARM_TYPES_LINKING", "LABEL-GROUP_CODE", 0},

    Text{"TAB_INFO", "TAB-INFO", 0},
    Text{"TAB_INFO", "GROUP-PRODUCT_INFORMATION", 0},
    Text{"TAB_INFO", "LABEL-SERIAL_NUMBER", 0},
    Text{"TAB_INFO", "LABEL-BATTERY_LOW_THRESHOLD", 0},
    Text{"TAB_INFO", "LABEL-FIRMWARE_TYPE", 0},
    Text{"TAB_INFO", "LABEL-FIRMWARE_VERSION", 0},
    Text{"TAB_INFO", "LABEL-PRODUCT_TYPE", 0},
    Text{"TAB_INFO", "LABEL-PRODUCTION_DATE", 0},

    Text{"HELP-ABOUT", "FORM-CAPTION_ABOUT", 0},
    Text{"HELP-ABOUT", "MEMO-CONTACT", 0},
    Text{"HELP-ABOUT", "TEXT-NOT_FOUND", 0},
    Text{"HELP-ABOUT", "TEXT-QMV_INFO", 0},

    Text{"CHANGE_CODE", "BUTTON-CHANGE", 0},
    Text{"CHANGE_CODE", "LABEL-NEW_RADIO_ID_CODE", 0},
    Text{"CHANGE_CODE", "MEMO-ENTER_NEW_CODE_AND_CLICK_CHANGE_CODE", 0},
    Text{"CHANGE_CODE", "MESSAGE-DEVICE_ID_CODE_CHANGED_FROM_MMMM_TO_NNNN", 2},
    Text{"CHANGE_CODE", "MESSAGE-NO_UPDATE_NEEDED_DEVICE_HAS_ALREADY_NNNN", 1},
    Text{"CHANGE_CODE", "MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS", 0},
    Text{"CHANGE_CODE", "MESSAGE_PRESS_DEVICE_BUTTON_TO_CHANGE_CODE", 0},
    Text{"CHANGE_CODE", "TITLE-CHANGE_ID_CODE", 0},
};

// Texts shown in multi-line boxes; only they may hold the "~" line break.
const QStringList kMultiLineKeys{"MEMO-CONTACT", "MEMO-ENTER_NEW_CODE_AND_CLICK_CHANGE_CODE"};

struct Shortcut {
    const char *key;
    QKeyCombination keys;
};
const std::array kShortcuts = {
    Shortcut{"FILE-NEW-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_N)},
    Shortcut{"FILE-OPEN-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_O)},
    Shortcut{"FILE-SAVE-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
    Shortcut{"FILE-SAVE_AS-SHORTCUT", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_S)},
    Shortcut{"COMM-READ_FROM_DEVICE-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_R)},
    Shortcut{"COMM-WRITE_TO_DEVICE-SHORTCUT", QKeyCombination(Qt::ControlModifier, Qt::Key_W)},
};

// List sections: every entry is code=text, with exactly these codes in this order.
struct CodedList {
    const char *section;
    QList<int> codes;
};
const std::array kListSections = {
    CodedList{"RadioFrequencyBands", {0, 1, 2, 3}},
    CodedList{"YesNo", {0, 1}},
    CodedList{"AlarmTypes", {0, 1, 2, 3, 4, 5, 6, 7}},
    CodedList{"LinkModes", {0, 1, 2}},
};
// Numbered sections: keys "1" ... hold code=text with these codes; the other keys up to "10" are free.
const std::array kNumberedSections = {
    CodedList{"ProductTypes", {66, 67, 68, 70}},
    CodedList{"FirmwareTypes", {25, 29}},
};

// Room left of the fields on the editor pages, at the platform's font in 9 points (a little
// larger than the window's 8 points, for fonts that run wider).
int labelRoom(const QString &section)
{
    return section == "TAB_ALARM_TYPES_LINKING" ? 300 : 380;
}

QStringList shippedLanguageFiles()
{
    return QDir(VANTIRO_DATA_DIR).entryList({"*.lang"}, QDir::Files, QDir::Name);
}

} // namespace

class TestShippedLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFileIsUtf8WithByteOrderMark_data() { fileRows(); }
    void everyFileIsUtf8WithByteOrderMark();
    void everyLookedUpTextIsDefinedAndTakesItsValues_data() { fileRows(); }
    void everyLookedUpTextIsDefinedAndTakesItsValues();
    void addedTextsAreDefinedAndEnglishMatchesTheBuiltIn_data() { fileRows(); }
    void addedTextsAreDefinedAndEnglishMatchesTheBuiltIn();
    void shortcutsNameTheirKeys_data() { fileRows(); }
    void shortcutsNameTheirKeys();
    void codedListsHoldTheSharedCodes_data() { fileRows(); }
    void codedListsHoldTheSharedCodes();
    void editorLabelsFitTheirColumn_data() { fileRows(); }
    void editorLabelsFitTheirColumn();

private:
    static void fileRows();
    static ListIni load(const QString &file);
    static void checkTexts(const QString &file, std::span<const Text> texts);
};

void TestShippedLanguageFiles::initTestCase()
{
    const QStringList files = shippedLanguageFiles();
    QVERIFY(files.contains("English-1033.lang"));
    QVERIFY(files.contains("Deutsch-1031.lang"));
}

void TestShippedLanguageFiles::fileRows()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : shippedLanguageFiles())
        QTest::newRow(qPrintable(file)) << file;
}

ListIni TestShippedLanguageFiles::load(const QString &file)
{
    ListIni ini;
    ini.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/") + file);
    return ini;
}

// The first file a reader loads fixes the encoding for the others, so all must share one.
void TestShippedLanguageFiles::everyFileIsUtf8WithByteOrderMark()
{
    QFETCH(QString, file);
    QFile f(QStringLiteral(VANTIRO_DATA_DIR "/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(3) == "\xEF\xBB\xBF");
}

void TestShippedLanguageFiles::everyLookedUpTextIsDefinedAndTakesItsValues()
{
    QFETCH(QString, file);
    checkTexts(file, kInventory);
}

// The shipped files carry the added texts too; the built-in English is the English file's, so
// an outdated translation shows the same words that an English user reads.
void TestShippedLanguageFiles::addedTextsAreDefinedAndEnglishMatchesTheBuiltIn()
{
    QFETCH(QString, file);
    std::vector<Text> added;
    for (const AddedTexts::Text &t : AddedTexts::all())
        added.push_back({t.section, t.key, t.values});
    checkTexts(file, added);
    if (file != "English-1033.lang")
        return;
    const ListIni ini = load(file);
    for (const AddedTexts::Text &t : AddedTexts::all())
        QCOMPARE(ini.GetText(t.section, t.key), QString::fromUtf8(t.english));
}

void TestShippedLanguageFiles::checkTexts(const QString &file, std::span<const Text> texts)
{
    const ListIni ini = load(file);
    for (const Text &t : texts) {
        const QString where = file + " [" + t.section + "] " + t.key;
        QVERIFY2(ini.IsTextDefined(t.section, t.key), qPrintable(where + " is not defined"));
        const QString text = ini.GetText(t.section, t.key);
        QVERIFY2(kMultiLineKeys.contains(t.key) || !text.contains(u'~'), qPrintable(where + " has a line break"));
        if (t.values == 0) {
            QVERIFY2(!text.contains(u'%'), qPrintable(where + " has a placeholder"));
            continue;
        }
        QStringList values;
        for (int i = 0; i < t.values; ++i)
            values.append("<value " + QString::number(i) + ">");
        try {
            const QString formatted = FormatText(text, values);
            for (const QString &value : values)
                QVERIFY2(formatted.contains(value), qPrintable(where + " does not show " + value));
        } catch (const CommandError &error) {
            QFAIL(qPrintable(where + ": " + error.message()));
        }
    }
}

void TestShippedLanguageFiles::shortcutsNameTheirKeys()
{
    QFETCH(QString, file);
    const ListIni ini = load(file);
    for (const Shortcut &shortcut : kShortcuts)
        QCOMPARE(ParseShortcutText(ini.GetText("MENU", shortcut.key)), shortcut.keys);
}

void TestShippedLanguageFiles::codedListsHoldTheSharedCodes()
{
    QFETCH(QString, file);
    const ListIni ini = load(file);
    for (const CodedList &section : kListSections) {
        QStringList list;
        ini.ReadList(section.section, list);
        QCOMPARE(list.size(), section.codes.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            QCOMPARE(ListIni::IndexOfCode(list, section.codes.at(i)), i);
            QVERIFY2(!ListIni::ListTexts(list).at(i).isEmpty(), qPrintable(list.at(i)));
        }
    }
    for (const CodedList &section : kNumberedSections) {
        QStringList list;
        for (int key = 1; key <= 10; ++key) {
            if (ini.IsTextDefined(section.section, QString::number(key)))
                list.append(ini.GetText(section.section, QString::number(key)));
        }
        QCOMPARE(list.size(), section.codes.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            QVERIFY2(!ListIni::TextOfCode(list, section.codes.at(i)).isEmpty(), qPrintable(list.at(i)));
            QCOMPARE(ListIni::IndexOfCode(list, section.codes.at(i)), i);
        }
    }
}

void TestShippedLanguageFiles::editorLabelsFitTheirColumn()
{
    QFETCH(QString, file);
    const ListIni ini = load(file);
    QFont font;
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    for (const Text &t : kInventory) {
        const QString section = t.section;
        if (!section.startsWith("TAB_") || !QString(t.key).startsWith("LABEL-"))
            continue;
        const QString text = ini.GetText(t.section, t.key);
        const int width = metrics.horizontalAdvance(text);
        QVERIFY2(width > 0 && width <= labelRoom(section),
                 qPrintable(file + " [" + section + "] " + t.key + " is " + QString::number(width) + " px wide"));
    }
}

QTEST_MAIN(TestShippedLanguageFiles)
#include "tst_shippedlanguagefiles.moc"
