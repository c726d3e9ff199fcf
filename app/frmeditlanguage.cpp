// Applying a language file to the main window and switching languages at run time.
#include "app/frmedit.h"
#include "ui_frmedit.h"

#include "lang/codedlists.h"
#include "lang/textformat.h"
#include "ui/shortcutkey.h"

#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include <array>
#include <string_view>

namespace {
enum class TextKind { Caption, Shortcut };

struct LanguageText {
    std::string_view control;
    std::string_view section;
    std::string_view key;
    TextKind kind;
};

using enum TextKind;

// Applied in this order.
constexpr std::array<LanguageText, 52> LanguageTexts{{
    {"mnuFile", "MENU", "FILE", Caption},
    {"mnuFileNew", "MENU", "FILE-NEW", Caption},
    {"mnuFileNew", "MENU", "FILE-NEW-SHORTCUT", Shortcut},
    {"mnuFileOpen", "MENU", "FILE-OPEN", Caption},
    {"mnuFileOpen", "MENU", "FILE-OPEN-SHORTCUT", Shortcut},
    {"mnuFileSave", "MENU", "FILE-SAVE", Caption},
    {"mnuFileSave", "MENU", "FILE-SAVE-SHORTCUT", Shortcut},
    {"mnuFileSaveAs", "MENU", "FILE-SAVE_AS", Caption},
    {"mnuFileSaveAs", "MENU", "FILE-SAVE_AS-SHORTCUT", Shortcut},
    {"mnuFileLanguage", "MENU", "FILE-LANGUAGE", Caption},
    {"mnuFileChangeDefaultConfig", "MENU", "FILE-CHANGE_DEFAULT_CONFIG", Caption},
    {"mnuFileExit", "MENU", "FILE-EXIT", Caption},
    {"mnuComm", "MENU", "COMM", Caption},
    {"mnuCommReadFromDevice", "MENU", "COMM-READ_FROM_DEVICE", Caption},
    {"mnuCommReadFromDevice", "MENU", "COMM-READ_FROM_DEVICE-SHORTCUT", Shortcut},
    {"mnuCommWriteToDevice", "MENU", "COMM-WRITE_TO_DEVICE", Caption},
    {"mnuCommWriteToDevice", "MENU", "COMM-WRITE_TO_DEVICE-SHORTCUT", Shortcut},
    {"mnuCommChangeIdCode", "MENU", "COMM-CHANGE_ID_CODE", Caption},
    {"mnuCommWriteSeries", "WRITE_SERIES", "MENU-WRITE_SERIES", Caption},
    {"mnuCommWriteSeries", "WRITE_SERIES", "MENU-WRITE_SERIES-SHORTCUT", Shortcut},
    {"mnuHelp", "MENU", "HELP", Caption},
    {"mnuHelpAbout", "MENU", "HELP-ABOUT", Caption},
    {"tbsRadio", "TAB_RADIO", "TAB-RADIO", Caption},
    {"gbxRadioIdTechnicalAlarms", "TAB_RADIO", "GROUP-RADIO_ID_TECHNICAL_ALARMS", Caption},
    {"lblRadioIdCode", "TAB_RADIO", "LABEL-RADIO_ID_CODE", Caption},
    {"lblRadioTestAlarmInterval", "TAB_RADIO", "LABEL-RADIO_TEST_ALARM_INTERVAL", Caption},
    {"lblNumberOfMissedAck", "TAB_RADIO", "LABEL-NUMBER_OF_MISSED_ACK", Caption},
    {"lblBatteryTestAlarmInterval", "TAB_RADIO", "LABEL-BATTERY_TEST_ALARM_INTERVAL", Caption},
    {"gbxRadioTransmission", "TAB_RADIO", "GROUP-RADIO_TRANSMISSION", Caption},
    {"lblMaxShortTx", "TAB_RADIO", "LABEL-MAX_SHORT_TX", Caption},
    {"lblMaxLongTx", "TAB_RADIO", "LABEL-MAX_LONG_TX", Caption},
    {"lblMaxNumberOfBursts", "TAB_RADIO", "LABEL-MAX_NUMBER_OF_BURSTS", Caption},
    {"lblDelayBetweenBursts", "TAB_RADIO", "LABEL-DELAY_BETWEEN_BURSTS", Caption},
    {"lblSendAllBursts", "TAB_RADIO", "LABEL-SEND_ALL_BURSTS", Caption},
    {"lblRadioFrequencyBand", "TAB_RADIO", "LABEL-RADIO_FREQUENCY_BAND", Caption},
    {"lblEquipmentType", "TAB_RADIO", "LABEL-EQUIPMENT_TYPE", Caption},
    {"tbsAlarmTypesLinking", "TAB_ALARM_TYPES_LINKING", "TAB-ALARM_TYPES_LINKING", Caption},
    {"gbxAlarmTypes", "TAB_ALARM_TYPES_LINKING", "GROUP-ALARM_TYPES", Caption},
    {"lblAlarmTypeNormalPress", "TAB_ALARM_TYPES_LINKING", "LABEL-ALARM_TYPE_NORMAL_PRESS", Caption},
    {"lblAlarmTypeBattery", "TAB_ALARM_TYPES_LINKING", "LABEL-ALARM_TYPE_BATTERY", Caption},
    {"lblAlarmTypeRadioTest", "TAB_ALARM_TYPES_LINKING", "LABEL-ALARM_TYPE_RADIO_TEST", Caption},
    {"gbxLinking", "TAB_ALARM_TYPES_LINKING", "GROUP-LINKING", Caption},
    {"lblIndividualGroupMode", "TAB_ALARM_TYPES_LINKING", "LABEL-INDIVIDUAL_GROUP_MODE", Caption},
    {"lblGroupCode", "TAB_ALARM_TYPES_LINKING", "LABEL-GROUP_CODE", Caption},
    {"tbsInfo", "TAB_INFO", "TAB-INFO", Caption},
    {"gbxProductInformation", "TAB_INFO", "GROUP-PRODUCT_INFORMATION", Caption},
    {"lblSerialNumber", "TAB_INFO", "LABEL-SERIAL_NUMBER", Caption},
    {"lblBatteryLowThreshold", "TAB_INFO", "LABEL-BATTERY_LOW_THRESHOLD", Caption},
    {"lblFirmwareType", "TAB_INFO", "LABEL-FIRMWARE_TYPE", Caption},
    {"lblFirmwareVersion", "TAB_INFO", "LABEL-FIRMWARE_VERSION", Caption},
    {"lblProductType", "TAB_INFO", "LABEL-PRODUCT_TYPE", Caption},
    {"lblProductionDate", "TAB_INFO", "LABEL-PRODUCTION_DATE", Caption},
}};

QString text(std::string_view latin1)
{
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
}

void setCaption(QObject *control, QTabWidget *pages, const QString &caption)
{
    if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(caption);
    else if (auto *item = qobject_cast<QAction *>(control))
        item->setText(caption);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(caption);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(caption);
    else if (auto *page = qobject_cast<QWidget *>(control))
        pages->setTabText(pages->indexOf(page), caption);
}
} // namespace

void TfrmEdit::ApplyLanguage(const QString &path)
{
    m_state.LangIni.LoadLanguageFile(path);
    // The English file supplies the texts that a translation written for an older version lacks.
    m_state.LangIni.SetFallback(ListIni::LoadFallback(m_state.LangIni.LanguageFilePath(QStringLiteral("English-1033.lang"))));

    for (const LanguageText &row : LanguageTexts) {
        const QString value = m_state.LangIni.GetText(text(row.section), text(row.key));
        QObject *control = findChild<QObject *>(text(row.control));
        Q_ASSERT(control);
        if (row.kind == Caption) {
            setCaption(control, ui->pgcEdit, value);
        } else if (auto *item = qobject_cast<QAction *>(control)) {
            item->setShortcut(ShortcutOfText(value));
        }
    }

    static_cast<CodedLists &>(m_state) = CodedListsOf(m_state.LangIni);
    RefillComboBox(ui->cbbxAlarmTypeNormal, CodedList::ListTexts(m_state.AlarmTypeList));
    RefillComboBox(ui->cbbxAlarmTypeBattery, CodedList::ListTexts(m_state.AlarmTypeList));
    RefillComboBox(ui->cbbxAlarmTypeRadioTest, CodedList::ListTexts(m_state.AlarmTypeList));
    RefillComboBox(ui->cbbxSendAllBurstsAlways, CodedList::ListTexts(m_state.YesNoList));
    RefillComboBox(ui->cbbxRadioFrequencyBand, CodedList::ListTexts(m_state.RadioBandList));
    RefillComboBox(ui->cbbxLinkMode, CodedList::ListTexts(m_state.LinkModeList));
    ui->cbbxLinkMode->setCurrentIndex(-1);
}

void TfrmEdit::RefillComboBox(QComboBox *combo, const QStringList &texts)
{
    const int selected = combo->currentIndex();
    combo->clear();
    combo->addItems(texts);
    combo->setCurrentIndex(selected < combo->count() ? selected : -1);
}

void TfrmEdit::LanguageMenuItemClick(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item)
        return;
    const int i = item->data().toInt();
    if (i < 0 || i >= m_state.LanguageFileList.size())
        return;
    const QString name = m_state.LanguageFileList[i];
    const QString shown = LanguageDisplayName(name);
    const QString path = m_state.LangIni.LanguageFilePath(name);

    item->setChecked(true);
    m_state.LanguageFile = name;
    ApplyLanguage(path);
    emit languageFileChanged(path);
    UpdateFormCaption();
    m_state.SettingsFile.WriteString(m_state.SettingsSection, QStringLiteral("Language"), name);
    SetStatusText(FormatText(m_state.LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("STATUS-LANGUAGE_WAS_CHANGED_TO_NN")),
                             {shown}));
}
