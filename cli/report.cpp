// report: the site report of a series' site log, the window's Write series > Report..., as an HTML
// document.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/paperoutput.h"
#include "cli/texts.h"
#include "papers/paperwording.h"
#include "papers/sitereport.h"
#include "series/sitelogwording.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include <unistd.h>

namespace {

// Required: RunReport stops with a usage error before opening the log when --output is missing.
// The value goes unchanged to SavePaper.
const QCommandLineOption OutputOption(QStringLiteral("output"), QStringLiteral("Writes the report to OUT."),
                                      QStringLiteral("OUT"));
// Without it, a regular file's site comes from SiteOfLog, and a stream gives an empty site.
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

// Never returns: it throws CommandFailure with the Failure status. It is used both when the log
// cannot be opened and when ReadLog reports it unreadable.
[[noreturn]] void FailUnreadable(const QString &path, const QString &reason, const Texts &texts)
{
    throw CommandFailure(ExitStatus::Failure,
                         texts.Cli(QStringLiteral("MESSAGE-FILE_NN_CANNOT_BE_READ_NN"), {ShownName(path, texts), reason}));
}

// The log, to be read as it comes: standard input, a pipe opened for the command, or a regular file
// (any other is refused, as for every command, with what it is).
std::unique_ptr<QFile> OpenLog(const QString &path, const Texts &texts)
{
    // The QFile is returned in a unique_ptr, so the caller owns it. RunReport dereferences the
    // pointer within the switch condition, and the file is closed once that expression ends, after
    // ReadLog has returned.
    auto log = std::make_unique<QFile>();
    bool opened = false;
    if (path == StandardStream) {
        // Standard input is opened by its descriptor, so no file name or regular-file check
        // applies.
        opened = log->open(STDIN_FILENO, QIODevice::ReadOnly);
    } else {
        // A pipe passes by name without the regular-file check, and any other path must pass
        // RequireReadableFile, which may throw.
        if (!IsStream(path))
            RequireReadableFile(path, texts);
        log->setFileName(path);
        opened = log->open(QIODevice::ReadOnly);
    }
    // errorString carries the system's reason into the message.
    if (!opened)
        FailUnreadable(path, log->errorString(), texts);
    return log;
}

int RunReport(const Invocation &invocation)
{
    if (!invocation.options.isSet(OutputOption))
        UsageError(ReportCommand, QStringLiteral("--output FILE is missing."));
    const Texts &texts = invocation.texts;
    const QString path = invocation.arguments.at(0);
    // noReport only builds the failure; each case throws what it returns. Its message comes from
    // the PAPERS section with the log's shown name and the reason.
    const auto noReport = [&](const QString &reason) {
        return CommandFailure(ExitStatus::Failure, texts.Format(QStringLiteral("PAPERS"),
                                                                QStringLiteral("MESSAGE-NO_REPORT_OF_LOG_NN_NN"),
                                                                {ShownName(path, texts), reason}));
    };
    SiteReportRows rows;
    switch (rows.ReadLog(*OpenLog(path, texts), texts.Language())) {
    case SiteReportRows::Read::Done:
        break;
    case SiteReportRows::Read::Refused:
        // ProblemReason turns the problem ReadLog recorded into words in the language in use.
        throw noReport(ProblemReason(texts.Language(), rows.Problem(), ListIni::PatternFault::UseFallback));
    case SiteReportRows::Read::Unreadable:
        // FailUnreadable never returns, so control does not fall through to NotKept.
        FailUnreadable(path, rows.Error(), texts);
    case SiteReportRows::Read::NotKept:
        throw noReport(rows.Error());
    }
    const bool stream = IsStream(path);
    SiteReportDetails details;
    // For a stream the log is named as ShownName gives it; otherwise only the file name is used,
    // so "/data/site-a.csv" becomes "site-a.csv".
    details.logName = stream ? ShownName(path, texts) : QFileInfo(path).fileName();
    details.site = invocation.options.isSet(SiteOption) ? invocation.options.value(SiteOption)
                   : stream                             ? QString()
                                                        : SiteOfLog(path);
    details.technician = invocation.options.isSet(TechnicianOption) ? invocation.options.value(TechnicianOption)
                                                                    : AccountFullName();
    // The time the report was made is the local time at which the command runs.
    details.made = QDateTime::currentDateTime();
    // SavePaper gets the output path as given, which the help says is replaced atomically, with
    // "-" for standard output.
    SavePaper(invocation.options.value(OutputOption), SiteReport(rows, details, texts.Language(), Paper::LocaleSize()),
              ReportWording, texts, invocation.terminal);
    return ExitStatus::Success;
}

} // namespace

// The two 1s allow LOG as the only argument, which RunReport reads as arguments.at(0).
const Command ReportCommand{
    "report", "LOG --output OUT", "the site report of a series' site log as an HTML document",
    "Writes the site report of the site log LOG (the CSV file of Write series) to OUT: the pages the\n"
    "window's Write series > Report... gives, in the language in use, as HTML (UTF-8) with the paper\n"
    "size of the locale. It names the site, the technician, the time the log's rows span, the\n"
    "configuration files written, each with the CRC-32 of its bytes, and the log; lists every\n"
    "transmitter with its location, radio ID before and after, serial number, product, firmware, how\n"
    "the write and the read-back ended and its CRC-32, under a header repeated on every page; gives\n"
    "the totals; and has places for the technician's and the customer's signatures. Every page names\n"
    "the report, the site, the date, the program and \"Page n of m\"; the period's times are given in\n"
    "the time zone of the latest row, named. Logs of earlier versions and logs a spreadsheet saved\n"
    "again are read as Write series reads them; a row with fewer cells than the header is listed as\n"
    "not counted, with its line, and left out of the totals. LOG is read as it comes, up to 256 MiB; a\n"
    "first line that is not the header is refused at once, a line of over 1,048,576 characters once it\n"
    "passes that. OUT is replaced atomically; \"-\" as LOG reads standard input, as OUT writes the\n"
    "document to standard output.",
    1, 1, ReportOptions, RunReport, Effect::Changes};
