/*
 * Builds the texts a series shows from the WRITE_SERIES section of a language list, and most
 * functions format one key with arguments taken from a unit, a tally or a turn's result.
 * LogRefusal and ProblemText turn a site log's or plan's opening problem into a message.
 * ReadPlanFile reads and parses a plan file into a planned RadioIdPool, and sets refusal instead
 * when either step fails.
 */
#include "series/serieswording.h"

#include "lang/devicewording.h"
#include "model/radioid.h"
#include "config/regularfile.h"
#include "series/siteplan.h"
#include "series/sitelogwording.h"

#include <variant>

namespace {
const QString Series = QStringLiteral("WRITE_SERIES");
const QString Arrow = QStringLiteral(" \u2192 ");

// Why a site log or site plan at path cannot be used, in the message of messageKey.
QString ProblemText(const ListIni &texts, const QString &path, const FileProblem &problem, const char *messageKey)
{
    // A file whose header is not a site log's gets its own message naming only the path, whatever
    // messageKey was passed; other problems add the reason ProblemReason words.
    if (problem.kind == FileProblem::Kind::NotASiteLog)
        return texts.Format(Series, QStringLiteral("MESSAGE-NOT_A_SITE_LOG_NN"), {path});
    return texts.Format(Series, QLatin1String(messageKey), {path, ProblemReason(texts, problem)});
}
} // namespace

QString TurnWords(const ListIni &texts, DeviceOperation operation, const OperationResult &ended)
{
    // A NoTransmitter ending whose capture the technician aborted is worded as their abort before
    // any answer, not in the operation's words.
    if (ended.outcome == DeviceOutcome::NoTransmitter && ended.capture == DeviceOutcome::UserAborted)
        return texts.GetText(Series, QStringLiteral("TEXT-ABORTED_BEFORE_ANSWER"));
    return OutcomeText(texts, operation, ended);
}

QString FirmwareOf(const SeriesUnit &unit)
{
    return unit.firmwareVersion.isEmpty() ? unit.firmwareType : unit.firmwareType + u' ' + unit.firmwareVersion;
}

QString RadioIdChange(const QString &before, const QString &after)
{
    // Equal IDs show once, so a kept ID reads plainly; an empty after shows as "?", so "0042" and
    // "" give "0042 → ?".
    if (after == before)
        return before;
    return before + Arrow + (after.isEmpty() ? QStringLiteral("?") : after);
}

QString BenchWords(const ListIni &texts, const SeriesUnit &unit)
{
    // A unit that keeps its own ID has no given ID, so before stands in and RadioIdChange then
    // shows it alone.
    const QString given = unit.radioIdGiven.isEmpty() ? unit.radioIdBefore : unit.radioIdGiven;
    return texts.Format(Series, QStringLiteral("LABEL-TRANSMITTER_NN_NN_NN_NN"),
                        {RadioIdChange(unit.radioIdBefore, given), unit.serialNumber, unit.productType, FirmwareOf(unit)});
}

UnitResultWords ResultWordsOf(const ListIni &texts, const SeriesUnit &unit)
{
    // Each operation gets its own wording callback: write failures are told as Write, read-back
    // failures as Read.
    const auto reason = [&texts](DeviceOperation operation) {
        return [&texts, operation](const OperationResult &result) { return OutcomeText(texts, operation, result); };
    };
    UnitResultWords words{WriteWords(texts, unit.written, reason(DeviceOperation::Write)),
                          VerificationWords(texts, unit.verification, reason(DeviceOperation::Read))};
    // A row still waiting for the disk wraps the write text in the not-logged message.
    if (!unit.logged)
        words.write = texts.Format(Series, QStringLiteral("RESULT-NN_NOT_LOGGED"), {words.write});
    return words;
}

QString CounterWords(const ListIni &texts, const SeriesTally &tally)
{
    // Average seconds per unit with one decimal: 3 units over 7500 ms give "2.5"; with no units an
    // en dash is shown instead of dividing by zero.
    const QString perUnit = tally.units > 0
                                ? QString::number(double(tally.milliseconds) / tally.units / 1000.0, 'f', 1)
                                : QStringLiteral("\u2013");
    return texts.Format(Series, QStringLiteral("LABEL-COUNTER_NN_NN_NN_NN"),
                        {QString::number(tally.written), QString::number(tally.verified),
                         QString::number(tally.failed), perUnit});
}

QString CompleteWords(const ListIni &texts, bool planned)
{
    if (planned)
        return texts.GetText(Series, QStringLiteral("MESSAGE-PLAN_COMPLETE"));
    return texts.Format(Series, QStringLiteral("MESSAGE-NO_FREE_RADIO_ID_NN_NN"), {RadioId::LowestText, RadioId::HighestText});
}

QString LogRefusal(const ListIni &texts, const QString &path, const SiteLog &log, SiteLog::Opened opened)
{
    switch (opened) {
    case SiteLog::Opened::Ready:
        break;
    case SiteLog::Opened::NotASiteLog:
    case SiteLog::Opened::Unreadable:
        // Both kinds share one key; ProblemText still picks the not-a-site-log message from the
        // problem's kind.
        return ProblemText(texts, path, log.Problem(), "MESSAGE-LOG_UNREADABLE_NN_NN");
    case SiteLog::Opened::CannotWrite:
        return texts.Format(Series, QStringLiteral("MESSAGE-CANNOT_WRITE_LOG_NN_NN"), {path, log.Error()});
    }
    // Ready is no refusal and gives empty text.
    return {};
}

std::optional<RadioIdPool> ReadPlanFile(const ListIni &texts, const QString &path, QString &refusal)
{
    QString error;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, error);
    if (!bytes) {
        refusal = texts.Format(Series, QStringLiteral("MESSAGE-CANNOT_READ_PLAN_NN_NN"), {path, error});
        return std::nullopt;
    }
    auto plan = ReadSitePlan(*bytes);
    if (const FileProblem *problem = std::get_if<FileProblem>(&plan)) {
        refusal = ProblemText(texts, path, *problem, "MESSAGE-PLAN_UNREADABLE_NN_NN");
        return std::nullopt;
    }
    return RadioIdPool::Planned(std::get<QList<PlannedUnit>>(std::move(plan)));
}
