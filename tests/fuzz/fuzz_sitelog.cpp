// A site log and a site plan come from outside, perhaps through a spreadsheet. A log is read in
// full or refused, and the same however its bytes come in pieces (a pipe); a row appended to an
// accepted log reads back as written and changes nothing else. A plan holds only valid, distinct
// radio ID codes.
#include "fuzzcheck.h"

#include "model/radioid.h"
#include "series/seriesunit.h"
#include "series/sitelogformat.h"
#include "series/siteplan.h"
#include "tests/common/trickledevice.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <set>
#include <variant>

namespace {

constexpr std::uint16_t AppendedId = 0x0777;
const QString AppendedSerial = QStringLiteral("fuzz \"serial\", 1;2");

SeriesUnit AppendedUnit()
{
    SeriesUnit unit;
    unit.radioIdBefore = QStringLiteral("0042");
    unit.radioIdGiven = RadioId::TextOf(AppendedId);
    unit.radioIdAfter = unit.radioIdGiven;
    unit.serialNumber = AppendedSerial;
    unit.location = QStringLiteral("=Room\n12\t\"east\"");
    return unit;
}

// The log read through a pipe that gives perRead bytes at a time, as a series takes it: its rows,
// or the problem that refuses it.
std::variant<QList<QStringList>, FileProblem> ReadInPieces(const QByteArray &bytes, qint64 perRead)
{
    TrickleDevice pipe(bytes, perRead);
    LogReader reader(SiteLogFormat::Schema(), pipe);
    SiteLogContents contents;
    QList<QStringList> rows;
    LogRow row;
    LogReader::Step step;
    while ((step = reader.Next(row)) == LogReader::Step::Row) {
        if (std::optional<FileProblem> problem = SiteLogFormat::TakeRow(row, reader.Layout(), contents))
            return *problem;
        rows.append(row.cells);
    }
    if (step != LogReader::Step::End)
        return reader.Problem();
    return rows;
}

void CheckLog(const QByteArray &bytes)
{
    const auto read = SiteLogFormat::Read(bytes);
    const auto pieces = ReadInPieces(bytes, 1 + bytes.size() % 7);
    if (const auto *problem = std::get_if<FileProblem>(&read)) {
        FUZZ_CHECK(problem->line >= 0 && problem->line <= bytes.count('\n') + bytes.count('\r') + 1);
        FUZZ_CHECK(problem->kind != FileProblem::Kind::DuplicateRadioId && problem->kind != FileProblem::Kind::NoEntries);
        const auto *again = std::get_if<FileProblem>(&pieces);
        FUZZ_CHECK(again && again->kind == problem->kind && again->line == problem->line && again->value == problem->value);
        return;
    }
    const SiteLogFormat::Log &log = std::get<SiteLogFormat::Log>(read);
    FUZZ_CHECK(std::holds_alternative<QList<QStringList>>(pieces) && std::get<QList<QStringList>>(pieces) == log.rows);
    FUZZ_CHECK(log.contents.UsedCount() <= RadioId::Highest);
    FUZZ_CHECK(!log.contents.IsUsed(0) && !log.contents.IsUsed(0xFFFF));

    QByteArray appended = bytes;
    if (!log.endsWithLineEnd)
        appended += log.layout.LineEnd().toUtf8();
    appended += log.layout.Line(SiteLogFormat::RowOf(AppendedUnit())).toUtf8();
    const auto again = SiteLogFormat::Read(appended);
    FUZZ_CHECK(std::holds_alternative<SiteLogFormat::Log>(again));
    const SiteLogFormat::Log &after = std::get<SiteLogFormat::Log>(again);
    FUZZ_CHECK(after.endsWithLineEnd);
    FUZZ_CHECK(after.rows.size() == log.rows.size() + 1 && after.rows.constLast() == SiteLogFormat::RowOf(AppendedUnit()));
    FUZZ_CHECK(after.contents.IsUsed(AppendedId));
    FUZZ_CHECK(after.contents.UsedCount() == log.contents.UsedCount() + (log.contents.IsUsed(AppendedId) ? 0 : 1));
    const std::optional<LoggedUnit> known = after.contents.Find(AppendedSerial, RadioId::TextOf(AppendedId));
    FUZZ_CHECK(known && known->radioId == RadioId::TextOf(AppendedId));
}

void CheckPlan(const QByteArray &bytes)
{
    const auto read = ReadSitePlan(bytes);
    if (const auto *problem = std::get_if<FileProblem>(&read)) {
        FUZZ_CHECK(problem->kind != FileProblem::Kind::NotUtf8 && problem->kind != FileProblem::Kind::NotASiteLog);
        return;
    }
    const QList<PlannedUnit> &plan = std::get<QList<PlannedUnit>>(read);
    FUZZ_CHECK(!plan.isEmpty());
    std::set<std::uint16_t> seen;
    for (const PlannedUnit &planned : plan) {
        FUZZ_CHECK(planned.radioId >= RadioId::Lowest && planned.radioId <= RadioId::Highest);
        FUZZ_CHECK(seen.insert(planned.radioId).second);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    CheckLog(bytes);
    CheckPlan(bytes);
    return 0;
}
