// report: the site report of a series' site log, the window's Write series > Report..., as an HTML
// document.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/texts.h"
#include "papers/sitereport.h"
#include "series/sitelogformat.h"
#include "series/sitelogwording.h"

#include <QFileInfo>

#include <variant>

namespace {

// Far beyond any site: a million transmitters take about 170 MiB.
constexpr qsizetype MaxLogBytes = qsizetype(256) << 20;

const QCommandLineOption OutputOption(QStringLiteral("output"), QStringLiteral("Writes the report to OUT."),
                                      QStringLiteral("OUT"));
const QCommandLineOption SiteOption(QStringLiteral("site"),
                                    QStringLiteral("The site's name (default: the log's file name without its "
                                                   "extension)."),
                                    QStringLiteral("NAME"));
const QCommandLineOption TechnicianOption(QStringLiteral("technician"),
                                          QStringLiteral("The technician's name (default: the full name of your "
                                                         "account, where it has one)."),
                                          QStringLiteral("NAME"));

QList<QCommandLineOption> ReportOptions()
{
    return {OutputOption, SiteOption, TechnicianOption};
}

int RunReport(const Invocation &invocation)
{
    if (!invocation.options.isSet(OutputOption))
        UsageError(ReportCommand, QStringLiteral("--output FILE is missing."));
    const Texts &texts = invocation.texts;
    const QString path = invocation.arguments.at(0);
    auto read = SiteLogFormat::Read(ReadInput(path, MaxLogBytes, texts));
    if (const FileProblem *problem = std::get_if<FileProblem>(&read)) {
        throw CommandFailure(ExitStatus::Failure,
                             texts.Format(QStringLiteral("PAPERS"), QStringLiteral("MESSAGE-NO_REPORT_OF_LOG_NN_NN"),
                                          {ShownName(path, texts),
                                           ProblemReason(texts.Language(), *problem, ListIni::PatternFault::UseFallback)}));
    }
    const bool stream = IsStream(path);
    SiteReportSource source;
    source.rows = std::move(std::get<SiteLogFormat::Log>(read).rows);
    source.logName = stream ? ShownName(path, texts) : QFileInfo(path).fileName();
    source.site = invocation.options.isSet(SiteOption) ? invocation.options.value(SiteOption)
                  : stream                             ? QString()
                                                       : SiteOfLog(path);
    source.technician = invocation.options.isSet(TechnicianOption) ? invocation.options.value(TechnicianOption)
                                                                   : AccountFullName();
    source.made = QDateTime::currentDateTime();
    SavePaper(invocation.options.value(OutputOption), SiteReport(source, texts.Language(), Paper::LocaleSize()).html.toUtf8(),
              "MESSAGE-REPORT_NN_NOT_SAVED_NN", "STATUS-REPORT_NN_SAVED", texts, invocation.terminal);
    return ExitStatus::Success;
}

} // namespace

const Command ReportCommand{
    "report", "LOG --output OUT", "the site report of a series' site log as an HTML document",
    "Writes the site report of the site log LOG (the CSV file of Write series) to OUT: the pages the\n"
    "window's Write series > Report... gives, in the language in use, as HTML (UTF-8) with the paper\n"
    "size of the locale. It names the site, the technician, the time the log's rows span, the\n"
    "configuration files written, each with the CRC-32 of its bytes, and the log; lists every\n"
    "transmitter with its location, radio ID before and after, serial number, product, firmware, how\n"
    "the write and the read-back ended and its CRC-32, under a header repeated on every page; gives\n"
    "the totals; and has places for the technician's and the customer's signatures. Logs of earlier\n"
    "versions and logs a spreadsheet saved again are read as Write series reads them. OUT is replaced\n"
    "atomically; \"-\" as LOG reads standard input, as OUT writes the document to standard output.",
    1, 1, ReportOptions, RunReport, Effect::Changes};
