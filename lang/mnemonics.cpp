/*
 * Lists, for each window or menu, the language-file texts whose access keys must differ, and
 * checks a loaded language file against those lists. Walk scans a caption's "&" marks once, and
 * KeyOf and WithoutMarks build on it. FindClashes looks up each listed text through
 * ListIni::GetText, takes its key with KeyOf and groups one window's texts by key.
 */
#include "lang/mnemonics.h"

#include "lang/listini.h"

#include <QMap>

#include <array>

namespace {
using Mnemonics::TextKey;
using Mnemonics::Window;

// Each list holds the texts of one window in the order the clash report keeps. A text shown in
// several windows appears in each list, as BUTTON-CLOSE does.
constexpr std::array<TextKey, 3> MenuBar{{{"MENU", "FILE"}, {"MENU", "COMM"}, {"MENU", "HELP"}}};
constexpr std::array<TextKey, 10> FileMenu{{
    {"MENU", "FILE-NEW"},
    {"MENU", "FILE-OPEN"},
    {"MENU", "FILE-RECENT"},
    {"MENU", "FILE-SAVE"},
    {"MENU", "FILE-SAVE_AS"},
    {"MENU", "FILE-PRINT"},
    {"MENU", "FILE-EXPORT_SHEET"},
    {"MENU", "FILE-LANGUAGE"},
    {"MENU", "FILE-CHANGE_DEFAULT_CONFIG"},
    {"MENU", "FILE-EXIT"},
}};
constexpr std::array<TextKey, 1> RecentMenu{{{"MENU", "FILE-RECENT-CLEAR"}}};
constexpr std::array<TextKey, 4> CommunicationMenu{{
    {"MENU", "COMM-READ_FROM_DEVICE"},
    {"MENU", "COMM-WRITE_TO_DEVICE"},
    {"MENU", "COMM-CHANGE_ID_CODE"},
    {"WRITE_SERIES", "MENU-WRITE_SERIES"},
}};
constexpr std::array<TextKey, 1> HelpMenu{{{"MENU", "HELP-ABOUT"}}};
// Every button a message box can show, since a caller may ask for any set of them.
constexpr std::array<TextKey, 12> MessageBox{{
    {"COMMON", "BUTTON-YES"},
    {"COMMON", "BUTTON-NO"},
    {"COMMON", "BUTTON-OK"},
    {"COMMON", "BUTTON-CANCEL"},
    {"COMMON", "BUTTON-ABORT"},
    {"COMMON", "BUTTON-RETRY"},
    {"COMMON", "BUTTON-IGNORE"},
    {"COMMON", "BUTTON-ALL"},
    {"COMMON", "BUTTON-NO_TO_ALL"},
    {"COMMON", "BUTTON-YES_TO_ALL"},
    {"COMMON", "BUTTON-HELP"},
    {"COMMON", "BUTTON-CLOSE"},
}};
constexpr std::array<TextKey, 1> AboutBox{{{"COMMON", "BUTTON-OK"}}};
constexpr std::array<TextKey, 1> WaitDialog{{{"COMMON", "BUTTON-ABORT"}}};
constexpr std::array<TextKey, 3> ChangeCodeDialog{{
    {"CHANGE_CODE", "LABEL-NEW_RADIO_ID_CODE"},
    {"CHANGE_CODE", "BUTTON-CHANGE"},
    {"COMMON", "BUTTON-CLOSE"},
}};
constexpr std::array<TextKey, 14> WriteSeriesDialog{{
    {"WRITE_SERIES", "RADIO-KEEP_IDS"},
    {"WRITE_SERIES", "RADIO-ASSIGN_IDS"},
    {"WRITE_SERIES", "RADIO-PLANNED_IDS"},
    {"WRITE_SERIES", "BUTTON-CHOOSE_PLAN_FILE"},
    {"WRITE_SERIES", "CHECK-READ_BACK"},
    {"WRITE_SERIES", "LABEL-LOG_FILE"},
    {"WRITE_SERIES", "BUTTON-CHOOSE_LOG_FILE"},
    {"WRITE_SERIES", "LABEL-LOCATION"},
    {"COMMON", "BUTTON-ABORT"},
    {"WRITE_SERIES", "BUTTON-START"},
    {"WRITE_SERIES", "BUTTON-RETRY"},
    {"WRITE_SERIES", "BUTTON-FINISH"},
    {"WRITE_SERIES", "BUTTON-REPORT"},
    {"COMMON", "BUTTON-CLOSE"},
}};
constexpr std::array<TextKey, 5> SiteReportDialog{{
    {"PAPERS", "LABEL-REPORT_SITE"},
    {"PAPERS", "LABEL-REPORT_TECHNICIAN"},
    {"PAPERS", "BUTTON-PRINT_REPORT"},
    {"PAPERS", "BUTTON-EXPORT_REPORT"},
    {"COMMON", "BUTTON-CANCEL"},
}};

// FindClashes walks these in this order, so clashes are reported window by window in this order.
constexpr std::array<Window, 11> Windows{{
    {"menu bar", MenuBar},
    {"File menu", FileMenu},
    {"Recent configurations menu", RecentMenu},
    {"Communication menu", CommunicationMenu},
    {"Help menu", HelpMenu},
    {"message box", MessageBox},
    {"About box", AboutBox},
    {"wait dialog", WaitDialog},
    {"Change ID code dialog", ChangeCodeDialog},
    {"Write series dialog", WriteSeriesDialog},
    {"Site report dialog", SiteReportDialog},
}};

// Calls mark(position of an access-key character) and plain(character) for each character of
// the caption as shown; "&&" shows one "&", a lone "&" at the end nothing.
template<typename Mark, typename Plain>
void Walk(const QString &caption, Mark mark, Plain plain)
{
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            plain(caption[i]);
        } else if (i + 1 < caption.size()) {
            ++i;
            if (caption[i] == u'&')
                plain(caption[i]);
            else
                mark(caption[i]);
        }
    }
}
} // namespace

namespace Mnemonics {

std::span<const Window> windows()
{
    return Windows;
}

QChar KeyOf(const QString &caption)
{
    // Only the first marked character counts and later marks are ignored. Example: "&File &Open"
    // gives "F".
    QChar key;
    Walk(caption, [&](QChar c) {
        if (key.isNull())
            key = c.toUpper();
    }, [](QChar) {});
    return key;
}

QString WithoutMarks(const QString &caption)
{
    QString shown;
    const auto append = [&](QChar c) { shown.append(c); };
    // The marked character stays in the text and only the "&" before it goes, so "&File" becomes
    // "File".
    Walk(caption, append, append);
    return shown;
}

QList<Clash> FindClashes(const ListIni &texts)
{
    QList<Clash> clashes;
    for (const Window &window : Windows) {
        // Keys are gathered anew for each window, so equal keys in different windows never clash.
        QMap<QChar, QList<TextKey>> byKey;
        for (const TextKey &text : window.texts) {
            const QChar key = KeyOf(texts.GetText(QLatin1String(text.section), QLatin1String(text.key)));
            // Texts without a key, the undefined marker among them, are left out.
            if (!key.isNull())
                byKey[key].append(text);
        }
        // Only keys claimed by two or more texts are reported, in the map's key order within the
        // window. Example: "&File" and "&Font" in one window give one clash on "F" that lists
        // both.
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            if (it.value().size() > 1)
                clashes.append({QLatin1String(window.name), it.key(), it.value()});
        }
    }
    return clashes;
}

} // namespace Mnemonics
