/*
 * Defines the text keys for the configuration sheet's and the site report's titles and outcome
 * messages, formats the papers' date, and fills a page frame from the texts of the user's
 * language.
 */
#include "papers/paperwording.h"

#include "config/buildinfo.h"
#include "lang/listini.h"

const PaperWording SheetWording{{"PAPERS", "TITLE-CONFIGURATION_SHEET"},
                                {"FILE", "STATUS-SHEET_PRINTED_NN"},
                                {"FILE", "MESSAGE-SHEET_NOT_PRINTED_NN"},
                                {"PAPERS", "STATUS-SHEET_NN_SAVED"},
                                {"PAPERS", "MESSAGE-SHEET_NN_NOT_SAVED_NN"},
                                {"FILE", "TITLE-EXPORT_SHEET"}};
const PaperWording ReportWording{{"PAPERS", "TITLE-SITE_REPORT"},
                                 {"PAPERS", "STATUS-REPORT_PRINTED_NN"},
                                 {"PAPERS", "MESSAGE-REPORT_NOT_PRINTED_NN"},
                                 {"PAPERS", "STATUS-REPORT_NN_SAVED"},
                                 {"PAPERS", "MESSAGE-REPORT_NN_NOT_SAVED_NN"},
                                 {"PAPERS", "TITLE-EXPORT_REPORT"}};

QString PaperDate(const QDateTime &time)
{
    // Minute precision: the site report compares these strings to tell whether two times fall in
    // the same minute.
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

Paper::PageFrame PageFrameOf(const ListIni &texts, const QDateTime &made)
{
    const QString section = QStringLiteral("PAPERS");
    // The page line is formatted with the two marks as its values, so PageText can later put each
    // page's numbers where they stand.
    return {PaperDate(made),
            texts.GetText(QStringLiteral("COMMON"), QStringLiteral("TEXT-APPLICATION_TITLE")) + u' ' + BuildInfo::version(),
            texts.Format(section, QStringLiteral("TEXT-PAGE_NN_OF_NN"),
                         {QString(Paper::PageFrame::PageMark), QString(Paper::PageFrame::PagesMark)})};
}
