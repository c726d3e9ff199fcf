// series: the window's Write series without the window, for a programming bench; the terminal is
// the front end of the series' round.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/jsonoutput.h"
#include "cli/qmvconnection.h"
#include "cli/qmvport.h"
#include "cli/seriesterminal.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "model/codedlist.h"
#include "model/radioid.h"
#include "series/serieswording.h"
#include "series/sitelog.h"

#include <QFileInfo>
#include <QJsonObject>

namespace {

// --keep-ids, --first-id and --plan exclude each other: RunSeries demands exactly one of them.
const QCommandLineOption KeepIdsOption(QStringLiteral("keep-ids"),
                                       QStringLiteral("Every transmitter keeps its radio ID code."));
// NewIds parses ID with RadioId::ValueOf and then checks it with RadioId::IsCode. Either failure
// ends the command before the QMV is opened.
const QCommandLineOption FirstIdOption(QStringLiteral("first-id"),
                                       QStringLiteral("Gives the transmitters new radio ID codes, counting up from "
                                                      "ID (four hexadecimal digits) past those in the site log."),
                                       QStringLiteral("ID"));
const QCommandLineOption PlanOption(QStringLiteral("plan"),
                                    QStringLiteral("Takes the radio ID codes and locations from the site plan PLAN "
                                                   "(CSV: location, radio ID code)."),
                                    QStringLiteral("PLAN"));
const QCommandLineOption ReadBackOption(QStringLiteral("read-back"),
                                        QStringLiteral("Reads every transmitter back after writing it."));
// Although it is an option, RunSeries refuses a missing or empty value.
const QCommandLineOption LogOption(QStringLiteral("log"),
                                   QStringLiteral("The site log (CSV) the transmitters are added to (required)."),
                                   QStringLiteral("LOG"));
// Parsed by Count. When it is not given, count stays 0 and no limit is set.
const QCommandLineOption CountOption(QStringLiteral("count"),
                                     QStringLiteral("Finishes after N transmitters (default: at Ctrl+C, or once "
                                                    "every radio ID code is given)."),
                                     QStringLiteral("N"));

// QmvPortOption, TraceOption and JsonOption are shared with other commands. QmvConnection and
// PrintTotals read them.
QList<QCommandLineOption> SeriesOptions()
{
    return {KeepIdsOption, FirstIdOption, PlanOption, ReadBackOption, LogOption, CountOption,
            QmvPortOption, TraceOption, JsonOption};
}

// Where the series takes new radio IDs from, as the options say: none (kept), counting up, a plan.
std::optional<RadioIdPool> NewIds(const Invocation &invocation)
{
    // Returns nothing for --keep-ids. RunSeries has already ensured that only one of the three
    // options is set, so the order of the tests below does not matter.
    const QCommandLineParser &options = invocation.options;
    const Texts &texts = invocation.texts;
    if (options.isSet(FirstIdOption)) {
        const QString first = options.value(FirstIdOption);
        const std::optional<std::uint16_t> value = RadioId::ValueOf(first);
        // The lambda throws, so each call to refuse ends NewIds. The message names "--first-id "
        // with the text exactly as given.
        const auto refuse = [&](const QString &message) {
            throw CommandFailure(ExitStatus::Failure,
                                 texts.Cli(QStringLiteral("MESSAGE-ABOUT_NN_NN"), {QStringLiteral("--first-id ") + first, message}));
        };
        // ValueOf gives nothing for text that is not four hexadecimal digits.
        if (!value)
            refuse(texts.Get(QStringLiteral("CHANGE_CODE"), QStringLiteral("MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS")));
        // A value that parses but is not a code is refused with the editor's bounds.
        if (!RadioId::IsCode(*value))
            refuse(texts.Format(QStringLiteral("COMMON"), QStringLiteral("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"),
                                {RadioId::LowestText, RadioId::HighestText}));
        return RadioIdPool::CountingFrom(*value);
    }
    if (options.isSet(PlanOption)) {
        const QString plan = options.value(PlanOption);
        // Throws before the plan is parsed when the file cannot be read.
        RequireReadableFile(plan, texts);
        QString refusal;
        // When no pool comes back, ReadPlanFile has filled refusal, which is thrown as the whole
        // message.
        std::optional<RadioIdPool> pool = ReadPlanFile(texts.Language(), plan, refusal);
        if (!pool)
            throw CommandFailure(ExitStatus::Failure, refusal);
        return pool;
    }
    return std::nullopt;
}

int Count(const QCommandLineParser &options)
{
    bool ok = false;
    // "5" gives 5. Text that is not a number, such as "abc", makes ok false, and "0" or "-3" are
    // below 1; each of these is a usage error.
    const int count = options.value(CountOption).toInt(&ok);
    if (!ok || count < 1)
        UsageError(SeriesCommand, QStringLiteral("--count takes a number of transmitters from 1, not \"")
                                      + options.value(CountOption) + QStringLiteral("\"."));
    return count;
}

// The series' end, as the totals tell it: rows the site log lacks, then a QMV that stayed away,
// then transmitters that failed.
int ExitStatusOf(const SeriesTerminal &front, const SiteLog &log)
{
    // The checks go in order: lost rows come before a finish at a QMV pause, which comes before
    // failures. A series with 2 failed transmitters and 1 lost row exits ReportLost.
    if (log.Waiting() > 0)
        return ExitStatus::ReportLost;
    if (front.FinishedForQmv())
        return ExitStatus::DeviceError;
    // Success also covers transmitters that were declined, since only failed counts.
    return front.Tally().failed > 0 ? ExitStatus::Negative : ExitStatus::Success;
}

void PrintTotals(const Invocation &invocation, const SeriesTally &tally, const SiteLog &log)
{
    const Texts &texts = invocation.texts;
    if (invocation.options.isSet(JsonOption)) {
        // Seconds per transmitter is milliseconds ÷ units ÷ 1000; 90000 ms over 3 units gives
        // 30.0. With no units the value is null, so there is no division by zero.
        PrintJsonLine(invocation.terminal,
                      {{QStringLiteral("totals"),
                        QJsonObject{{QStringLiteral("transmitters"), tally.units},
                                    {QStringLiteral("written"), tally.written},
                                    {QStringLiteral("verified"), tally.verified},
                                    {QStringLiteral("failed"), tally.failed},
                                    {QStringLiteral("not_in_log"), qint64(log.Waiting())},
                                    {QStringLiteral("seconds_per_transmitter"),
                                     tally.units > 0 ? QJsonValue(double(tally.milliseconds) / tally.units / 1000.0)
                                                     : QJsonValue()}}}});
    } else {
        invocation.terminal.Out(texts.Format(QStringLiteral("WRITE_SERIES"), QStringLiteral("LABEL-FINISHED_NN_NN"),
                                             {QString::number(tally.written), QString::number(tally.failed)}));
        invocation.terminal.Out(CounterWords(texts.Language(), tally));
    }
    // Lost rows are named on stderr in both modes, after the totals.
    if (log.Waiting() > 0)
        invocation.terminal.Err(texts.Cli(QStringLiteral("SERIES-ROWS_LOST_NN_NN"), {QString::number(log.Waiting()), log.Path()}));
}

int RunSeries(const Invocation &invocation)
{
    const QCommandLineParser &options = invocation.options;
    const Texts &texts = invocation.texts;
    // The bools are summed. None of the options, or two or three of them, is a usage error.
    const int choices = int(options.isSet(KeepIdsOption)) + int(options.isSet(FirstIdOption)) + int(options.isSet(PlanOption));
    if (choices != 1)
        UsageError(SeriesCommand, QStringLiteral("give one of --keep-ids, --first-id ID and --plan PLAN."));
    // The site log is required even though it is given as an option.
    if (!options.isSet(LogOption) || options.value(LogOption).isEmpty())
        UsageError(SeriesCommand, QStringLiteral("--log LOG is required."));
    const QString path = invocation.arguments.at(0);
    // Standard input carries the answers to the pauses and questions.
    if (path == StandardStream)
        UsageError(SeriesCommand, QStringLiteral("the configuration must be a file: standard input carries the answers."));
    // Count is parsed only when --count is given, and 0 then stands for no limit.
    const int count = options.isSet(CountOption) ? Count(options) : 0;

    // Everything is checked before the first press: the configuration, the IDs, the site log.
    const ImageBytes image = ReadConfiguration(path, texts);
    // Throws before any device work when FILE cannot be converted.
    RequireConvertibleConfiguration(path, image, texts);
    const CodedLists lists = texts.Lists();
    SeriesSettings settings;
    settings.newIds = NewIds(invocation);
    settings.readBack = options.isSet(ReadBackOption);
    settings.image = image;
    // The firmware type is one byte of the image at MemoryMap::FirmwareType. Its text is looked up
    // in the firmware type code list.
    settings.firmwareType = image[MemoryMap::FirmwareType];
    settings.firmwareTypeText = CodedList::TextOfCode(lists.FirmwareTypeList, settings.firmwareType);
    // The file's bytes as they are, over the identification the capture stored.
    settings.convert = [image](ImageBytes &target) {
        // The lambda holds its own copy of image, so it does not depend on this function's locals.
        // It always reports Converted.
        target = image;
        return EditorMapping::Converted;
    };
    // An absolute path, so the file named does not depend on the working directory.
    settings.configurationFile = QFileInfo(path).absoluteFilePath();
    const QString logPath = options.value(LogOption);
    QStringList files{path, logPath};
    if (options.isSet(PlanOption))
        files.append(options.value(PlanOption));
    // A trace file that is refused leaves the site log as it was.
    QmvConnection connection(invocation, files);
    SiteLog log;
    // Any result but Ready throws with LogRefusal's words, before the first press.
    if (const SiteLog::Opened opened = log.Open(logPath); opened != SiteLog::Opened::Ready)
        throw CommandFailure(ExitStatus::Failure, LogRefusal(texts.Language(), logPath, log, opened));

    // connection.Interrupt() is the Interruption that ends waits and questions on Ctrl+C.
    SeriesTerminal front(invocation.terminal, texts, connection.Interrupt());
    if (options.isSet(JsonOption))
        front.PrintJson();
    // With a count of 0, FinishAfter is not called, and the series runs until Ctrl+C or until
    // every new code is given.
    if (count > 0)
        front.FinishAfter(count);
    // settings is moved into the series and must not be used after this line.
    WriteSeries series(connection.Link(), lists, front, log, std::move(settings));
    // Follow must come before Run, so that TurnBegins can show the next radio ID from the first
    // turn on.
    front.Follow(series, options.isSet(PlanOption));
    // Blocks until the series finishes, and calls back into front throughout.
    series.Run();
    // The rows that still wait get one more try before the log is closed.
    if (log.Waiting() > 0 && log.AppendWaiting())
        front.RowsLogged();
    // Totals are printed after Close, so not_in_log is the final count of rows the log did not
    // take.
    log.Close();
    PrintTotals(invocation, front.Tally(), log);
    return ExitStatusOf(front, log);
}

} // namespace

// Each row the log does not take raises the exit status to ReportLost through ExitStatusOf.
const Command SeriesCommand{
    "series", "FILE (--keep-ids | --first-id ID | --plan PLAN) --log LOG [--read-back] [--count N]",
    "writes FILE into one transmitter after another",
    "Writes the configuration in FILE into one transmitter after another, as Write series does, and\n"
    "adds a row for each to the site log LOG (made when it is not there; the log the window writes\n"
    "and appends to). Each transmitter is pressed twice (three times with --read-back): the first\n"
    "press shows it on the bench (its radio ID code and the one it gets, serial number, product,\n"
    "firmware), the second writes it. --keep-ids leaves every radio ID code as it is, --first-id\n"
    "counts new ones up from ID and --plan takes them, with the locations, from a site plan; new\n"
    "codes skip every one in the site log. A transmitter the site log knows is asked about\n"
    "(program it again? Yes keeps the code the log gives it). When the QMV is missing or the site\n"
    "log cannot be written the series waits: Retry (Enter) or Finish, typed on standard input; the\n"
    "end of standard input answers Finish and No.\n"
    "The series runs until --count N transmitters have answered, every new code is given, or\n"
    "Ctrl+C: the wait in progress then ends as the window's Abort (the QMV's job list is reset), the\n"
    "rows are written and the totals printed. Prompts go to stderr; each transmitter's line and the\n"
    "totals to stdout. With --json: one object a line, {format, unit, time, radio_id_before,\n"
    "radio_id_given, radio_id_after, serial_number, product_type, firmware_type, firmware_version,\n"
    "location, write, verification, crc32, logged, seconds} per transmitter (write and verification\n"
    "in the site log's words), then {format, totals: {transmitters, written, verified, failed,\n"
    "not_in_log, seconds_per_transmitter}}.\n"
    "Exit status by the totals: 0 every transmitter written (and read back unchanged), or declined;\n"
    "1 some failed; 3 the series was finished while the QMV was missing; 4 rows the site log could\n"
    "not take (the transmitters are written, their rows lost); 2 nothing was done (a refused file,\n"
    "ID, plan or site log).",
    1, 1, SeriesOptions, RunSeries, Effect::Changes};
