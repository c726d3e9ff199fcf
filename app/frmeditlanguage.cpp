// Applying a language file to the main window and switching languages at run time.
#include "app/frmedit.h"
#include "ui_frmedit.h"

#include "app/fieldcontrols.h"
#include "lang/codedlists.h"
#include "lang/textformat.h"
#include "ui/shortcutkey.h"

#include <QActionGroup>
#include <QMenu>

#include <array>
#include <string_view>

namespace {
// Decides whether a row's text becomes the control's caption or its key shortcut.
enum class TextKind { Caption, Shortcut };

// One row of the table: the object name of a menu or action, and the section and key of its text
// in the language file.
struct LanguageText {
    std::string_view control;
    std::string_view section;
    std::string_view key;
    TextKind kind;
};

using enum TextKind;

// The menu, in this order; the editor's pages, groups and labels follow from the parameter table.
constexpr std::array<LanguageText, 29> LanguageTexts{{
    {"mnuFile", "MENU", "FILE", Caption},
    {"mnuFileNew", "MENU", "FILE-NEW", Caption},
    {"mnuFileNew", "MENU", "FILE-NEW-SHORTCUT", Shortcut},
    {"mnuFileOpen", "MENU", "FILE-OPEN", Caption},
    {"mnuFileOpen", "MENU", "FILE-OPEN-SHORTCUT", Shortcut},
    {"mnuFileSave", "MENU", "FILE-SAVE", Caption},
    {"mnuFileSave", "MENU", "FILE-SAVE-SHORTCUT", Shortcut},
    {"mnuFileSaveAs", "MENU", "FILE-SAVE_AS", Caption},
    {"mnuFileSaveAs", "MENU", "FILE-SAVE_AS-SHORTCUT", Shortcut},
    {"mnuFileRecent", "MENU", "FILE-RECENT", Caption},
    {"mnuFileRecentClear", "MENU", "FILE-RECENT-CLEAR", Caption},
    {"mnuFilePrint", "MENU", "FILE-PRINT", Caption},
    {"mnuFilePrint", "MENU", "FILE-PRINT-SHORTCUT", Shortcut},
    {"mnuFileExportSheet", "MENU", "FILE-EXPORT_SHEET", Caption},
    {"mnuFileExportSheet", "MENU", "FILE-EXPORT_SHEET-SHORTCUT", Shortcut},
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
}};

// The table's views point into string literals. The size is passed explicitly because a
// string_view need not end in a null.
QString text(std::string_view latin1)
{
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
}

// A menu takes the text as its title and an action as its text. Any other object is left
// unchanged.
void setCaption(QObject *control, const QString &caption)
{
    if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(caption);
    else if (auto *item = qobject_cast<QAction *>(control))
        item->setText(caption);
}
} // namespace

void TfrmEdit::ApplyLanguage(const QString &path)
{
    // The order matters: the chosen file is loaded first, then the Qt translations for the same
    // path, then the English fallback looked up in the language folder.
    m_state.LangIni.LoadLanguageFile(path);
    m_qtTranslations.Apply(path);
    // The English file supplies the texts that a translation written for an older version lacks.
    m_state.LangIni.SetFallback(ListIni::LoadFallback(m_state.LangIni.LanguageFilePath(QStringLiteral("English-1033.lang"))));

    // Rows are applied in table order. A Shortcut row whose control is not an action is skipped.
    for (const LanguageText &row : LanguageTexts) {
        const QString value = m_state.LangIni.GetText(text(row.section), text(row.key));
        QObject *control = findChild<QObject *>(text(row.control));
        // Without assertions a missing control arrives as null, which both casts reject, so its
        // row changes nothing.
        Q_ASSERT(control);
        if (row.kind == Caption) {
            setCaption(control, value);
        } else if (auto *item = qobject_cast<QAction *>(control)) {
            item->setShortcut(ShortcutOfText(value));
        }
    }

    // The field captions come from the parameter table, not from LanguageTexts.
    m_fields->ApplyCaptions(m_state.LangIni);

    // Only the CodedLists part of the state is replaced by the lists of the new language, and the
    // combo boxes are then refilled from them.
    static_cast<CodedLists &>(m_state) = CodedListsOf(m_state.LangIni);
    m_fields->RefillLists(m_state);
    m_fields->ShowLinkMode(-1);
    // Runs last because the new texts can change the editor's layout size.
    FitEditor();
}

void TfrmEdit::LanguageMenuItemClick(QObject *sender)
{
    auto *item = qobject_cast<QAction *>(sender);
    if (!item)
        return;
    // The item's data is an index into LanguageFileList. An index out of range ends the click
    // without any change.
    const int i = item->data().toInt();
    if (i < 0 || i >= m_state.LanguageFileList.size())
        return;
    const QString name = m_state.LanguageFileList[i];
    const QString shown = LanguageDisplayName(name);
    const QString path = m_state.LangIni.LanguageFilePath(name);

    item->setChecked(true);
    m_state.LanguageFile = name;
    ApplyLanguage(path);
    // Emitted only after ApplyLanguage, so anything listening sees LangIni already switched.
    emit languageFileChanged(path);
    UpdateFormCaption();
    SetStatusText(FormatText(m_state.LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("STATUS-LANGUAGE_WAS_CHANGED_TO_NN")),
                             {shown}));
    // The choice is stored only after the switch is complete and shown.
    m_fileCommands.WriteSetting(ProgramSettings::LanguageKey, name);
}
