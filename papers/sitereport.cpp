/*
 * Builds a site report from a site log in two steps. ReadLog streams the log through LogReader;
 * each complete row is counted into the totals, widens the time span, records its configuration
 * and is written as a list row to a spool, while an incomplete row becomes a note. SiteReport then
 * assembles the title block, the list's head, the spool and the totals into a Paper::Document,
 * reading the fields ReadLog left. Wording binds the texts and turns the log's Write and
 * Verification cells into the series dialog's words.
 */
#include "papers/sitereport.h"

#include "lang/listini.h"
#include "model/radioid.h"
#include "papers/paperwording.h"
#include "series/logreader.h"
#include "series/sitelogformat.h"
#include "series/sitelogwording.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

using namespace SiteLogFormat;

const QString Section = QStringLiteral("PAPERS");
const QString Series = QStringLiteral("WRITE_SERIES");

// Binds the texts once, so each lookup names only its key: Paper reads the PAPERS section, Series
// the WRITE_SERIES one.
class Wording
{
public:
    explicit Wording(const ListIni &texts) : m_texts(texts) {}

    QString Paper(const char *key, const QStringList &values = {}) const
    {
        return m_texts.Format(Section, QLatin1String(key), values);
    }
    QString Series(const char *key, const QStringList &values = {}) const
    {
        // The member named Series hides the file's constant here, so :: is needed to reach it.
        return m_texts.Format(::Series, QLatin1String(key), values);
    }
    QString Reason(DeviceOutcome outcome) const;
    QString Write(const QString &cell, const QString &result) const;
    QString Verification(const QString &cell) const;

private:
    const ListIni &m_texts;
};

// Done gives an empty string, and so does any value not listed, since the switch then falls
// through to the final return.
QString Wording::Reason(DeviceOutcome outcome) const
{
    using enum DeviceOutcome;
    switch (outcome) {
    case Done: break;
    case NoTransmitter: return Paper("REASON-NO_TRANSMITTER");
    case UserAborted: return Paper("REASON-ABORTED");
    case Stopped: return Paper("REASON-NOT_PROGRAMMED_AGAIN");
    case RadioIdRefused: return Paper("REASON-RADIO_ID_REFUSED");
    case IdDiffers: return Paper("REASON-OTHER_RADIO_ID");
    case FirmwareMismatch: return Paper("REASON-OTHER_FIRMWARE_TYPE");
    case ConversionRefused: return Paper("REASON-NOT_CONVERTIBLE");
    case QmvNotFound: return Paper("REASON-QMV_NOT_FOUND");
    case QmvAccessDenied: return Paper("REASON-QMV_NOT_PERMITTED");
    case QmvBusy: return Paper("REASON-QMV_BUSY");
    case QmvTooOld: return Paper("REASON-QMV_TOO_OLD");
    case QmvNoAnswer: return Paper("REASON-QMV_NO_ANSWER");
    case JobNotAccepted: return Paper("REASON-JOB_NOT_ACCEPTED");
    case WriteUnconfirmed: return Paper("REASON-QMV_NOT_CONFIRMED");
    case JobFailed: return Paper("REASON-JOB_FAILED");
    case TimedOut: return Paper("REASON-TIMED_OUT");
    case ReadIncomplete: return Paper("REASON-READ_INCOMPLETE");
    case AlreadyHasId: return Paper("REASON-ALREADY_HAS_ID");
    }
    return {};
}

// The write as the series dialog words it; where the Write column is empty (a row of an earlier
// version whose result words the log's reader does not know), its result as it stands.
QString Wording::Write(const QString &cell, const QString &result) const
{
    const std::optional<OperationResult> written = WrittenOfCell(cell);
    if (!written)
        return cell.isEmpty() ? result : cell;
    // Both Write and Verification pass Reason as the callback, so a step that ended badly is
    // worded with this report's reason texts.
    return WriteWords(m_texts, *written, [this](const OperationResult &ended) { return Reason(ended.outcome); });
}

QString Wording::Verification(const QString &cell) const
{
    // ::Verification names the type, because the method's own name hides it inside the class.
    const std::optional<::Verification> verification = VerificationOfCell(cell);
    if (!verification)
        return cell;
    return VerificationWords(m_texts, *verification,
                             [this](const OperationResult &ended) { return Reason(ended.outcome); });
}

QString Cell(const QStringList &row, Column column)
{
    // QList::value gives an empty string for a column past the row's end, so a short row reads as
    // empty cells rather than out of range.
    return row.value(column).trimmed();
}

// A radio ID as the program shows it, without the 0x that keeps spreadsheets from reading it as a
// number; anything else as it stands.
QString RadioIdShown(const QString &cell)
{
    const std::optional<std::uint16_t> code = RadioIdValueOfField(cell);
    return code ? RadioId::TextOf(*code) : cell;
}

// Every row adds a unit. A row whose Write or Verification cell does not parse counts only as
// unknown. Verified and failed are counted apart from the write state, so one unit can add to
// written and verified, or to written and failed.
void Count(SiteReportRows::Totals &totals, const QStringList &row)
{
    ++totals.units;
    const std::optional<OperationResult> written = WrittenOfCell(Cell(row, ColWrite));
    const std::optional<Verification> verification = VerificationOfCell(Cell(row, ColVerification));
    if (!written || !verification) {
        ++totals.unknown;
        return;
    }
    SeriesUnit unit;
    unit.written = *written;
    unit.verification = *verification;
    switch (unit.Write()) {
    case WriteState::Written: ++totals.written; break;
    case WriteState::NotWritten: ++totals.notWritten; break;
    case WriteState::Unknown: ++totals.unknown; break;
    }
    totals.verified += verification->state == Verification::State::Verified;
    totals.failed += unit.Failed();
}

// A time zone by its offset from UTC: "UTC", "UTC+02:00".
QString ZoneName(int offsetSeconds)
{
    if (offsetSeconds == 0)
        return QStringLiteral("UTC");
    // The sign is taken off first, so hours and minutes stay positive: 19800 seconds gives 330
    // minutes, "UTC+05:30"; -3600 gives "UTC-01:00".
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("UTC") + (offsetSeconds < 0 ? u'-' : u'+') + QString::number(minutes / 60).rightJustified(2, u'0')
           + u':' + QString::number(minutes % 60).rightJustified(2, u'0');
}

// The time from first to last in the zone of the last (the rows may have been logged under other
// offsets, as a clock changes to summer time), the zone named; empty without a time.
QString Period(const std::optional<QDateTime> &first, const std::optional<QDateTime> &last, const Wording &words)
{
    // Add sets m_first and m_last together on the first valid time, so when first is set, last is
    // set as well.
    if (!first)
        return {};
    const int offset = last->offsetFromUtc();
    const QDateTime from = first->toOffsetFromUtc(offset);
    const QDateTime to = last->toOffsetFromUtc(offset);
    QString period = PaperDate(from);
    // Compared at minute precision: two times in the same minute give one time; 08:15 to 16:40 on
    // one day gives the full first time, then "16:40"; across days, both in full.
    if (PaperDate(to) != period)
        period = words.Paper("TEXT-PERIOD_NN_NN",
                             {period, from.date() == to.date() ? to.toString(QStringLiteral("HH:mm")) : PaperDate(to)});
    return words.Paper("TEXT-TIMES_IN_ZONE_NN_NN", {period, ZoneName(offset)});
}

// The list's column count: Add gives ten cells and SiteReport ten headers and ten widths, and a
// note spans all ten.
constexpr int ListColumns = 10;

} // namespace

SiteReportRows::Read SiteReportRows::ReadLog(QIODevice &log, const ListIni &texts)
{
    // The spool is made before any row is read, so when no temporary file can be had the read
    // stops with NotKept and the system's reason.
    m_list = std::make_shared<Paper::Spool>();
    if (!m_list->Open()) {
        m_error = m_list->Error();
        return Read::NotKept;
    }
    LogReader reader(Schema(), log);
    LogRow row;
    for (;;) {
        // Only a Row step goes on to the checks below; End, Refused and Failed each end the read
        // with their own outcome.
        switch (reader.Next(row)) {
        case LogReader::Step::Row:
            break;
        case LogReader::Step::End:
            return Read::Done;
        case LogReader::Step::Refused:
            m_problem = reader.Problem();
            return Read::Refused;
        case LogReader::Step::Failed:
            m_error = reader.Error();
            return Read::Unreadable;
        }
        // An incomplete row only adds to notCounted and becomes a note naming its line; it takes
        // no number, because list numbers come from units.
        if (!row.complete) {
            ++m_totals.notCounted;
            const QString reason = ProblemReason(texts, {FileProblem::Kind::FieldsMissing, row.line});
            if (!m_list->Append(Paper::Body::ListNote(Wording(texts).Paper("TEXT-ROW_NOT_COUNTED_NN", {reason}),
                                                      ListColumns))) {
                m_error = m_list->Error();
                return Read::NotKept;
            }
            continue;
        }
        // A bad radio ID in any row refuses the whole log, even when earlier rows are already in
        // the spool.
        if (const std::optional<QString> bad = SiteLogContents::BadRadioId(row.cells)) {
            m_problem = {FileProblem::Kind::BadRadioId, row.line, *bad};
            return Read::Refused;
        }
        if (!Add(row.cells, texts))
            return Read::NotKept;
    }
}

bool SiteReportRows::Add(const QStringList &row, const ListIni &texts)
{
    const Wording words(texts);
    // Count runs first, so m_totals.units is already this row's number: the third counted row is
    // listed as 3.
    Count(m_totals, row);
    const QDateTime time = QDateTime::fromString(Cell(row, ColTime), Qt::ISODate);
    if (time.isValid()) {
        // Ties go differently: of rows at the same instant, the first logged stays first and the
        // last logged becomes last, and last's offset names the report's time zone.
        if (!m_first || time < *m_first)
            m_first = time;
        if (!m_last || time >= *m_last)
            m_last = time;
    }
    AddConfiguration(row);
    const QString version = Cell(row, ColFirmwareVersion);
    // The later trimmed() drops the leading space when only a version is given: "" + " 2.1"
    // becomes "2.1".
    const QString firmware = Cell(row, ColFirmwareType) + (version.isEmpty() ? QString() : u' ' + version);
    if (m_list->Append(Paper::Body::ListRow(
            {QString::number(m_totals.units), Cell(row, ColLocation), RadioIdShown(Cell(row, ColRadioIdBefore)),
             RadioIdShown(Cell(row, ColRadioIdAfter)), Cell(row, ColSerialNumber), Cell(row, ColProductType),
             firmware.trimmed(), words.Write(Cell(row, ColWrite), Cell(row, ColResult)),
             words.Verification(Cell(row, ColVerification)), Cell(row, ColChecksum)})))
        return true;
    m_error = m_list->Error();
    return false;
}

// A file written with changes between series appears once for each checksum; a log of an earlier
// version gives files alone.
void SiteReportRows::AddConfiguration(const QStringList &row)
{
    const std::pair configuration(Cell(row, ColConfigurationFile), Cell(row, ColConfigurationChecksum));
    // A row naming neither a file nor a checksum adds nothing to the configurations.
    if (configuration.first.isEmpty() && configuration.second.isEmpty())
        return;
    // Rows (a.cfg, X), (a.cfg, Y), (a.cfg, X) give two entries in first-seen order; the unsaved
    // flag at the same index stays true once any of its rows says "yes".
    qsizetype i = m_configurationIndex.value(configuration, -1);
    if (i < 0) {
        i = m_configurations.size();
        m_configurationIndex.insert(configuration, i);
        m_configurations.append(configuration);
        m_unsaved.append(false);
    }
    if (Cell(row, ColUnsavedChanges) == QLatin1String("yes"))
        m_unsaved[i] = true;
}


QString SiteOfLog(const QString &logPath)
{
    // completeBaseName drops only the last suffix: "north.hall.csv" gives "north.hall".
    return QFileInfo(logPath).completeBaseName();
}

QString AccountFullName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    // An error from getpwuid_r, no entry for the user, or no comment field each yield an empty
    // name.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    // The comment field: the full name, then office, telephones and the like after commas.
    return QString::fromLocal8Bit(found->pw_gecos).section(u',', 0, 0).trimmed();
}

Paper::Document SiteReport(const SiteReportRows &rows, const SiteReportDetails &details, const ListIni &texts,
                           Paper::Size size)
{
    const Wording words(texts);
    Paper::Rows files;
    // At least one row, so the label stands even when no configuration was logged, its value then
    // empty; only the first row carries the label, and further files stand under it.
    for (qsizetype i = 0; i < std::max<qsizetype>(rows.m_configurations.size(), 1); ++i) {
        QString shown;
        if (i < rows.m_configurations.size()) {
            const auto &[file, checksum] = rows.m_configurations.at(i);
            shown = file.isEmpty() ? words.Paper("TEXT-NO_FILE") : file;
            // The not-saved wording applies only to a named file; the checksum wording then wraps
            // whatever was built so far.
            if (rows.m_unsaved.at(i) && !file.isEmpty())
                shown = words.Paper("TEXT-FILE_NN_NOT_SAVED", {shown});
            if (!checksum.isEmpty())
                shown = words.Paper("TEXT-FILE_NN_CHECKSUM_NN", {shown, checksum});
        }
        files.emplace_back(i == 0 ? words.Paper("LABEL-CONFIGURATION_FILE") : QString(), shown);
    }
    files.emplace_back(words.Paper("LABEL-SITE_LOG"), details.logName);
    files.emplace_back(words.Paper("LABEL-DATE"), PaperDate(details.made));

    const QString title = texts.GetText(QLatin1String(ReportWording.title.section), QLatin1String(ReportWording.title.key));
    Paper::Body body;
    body.Heading(1, title);
    body.SideBySide({{words.Paper("LABEL-SITE"), details.site},
                     {words.Paper("LABEL-TECHNICIAN"), details.technician},
                     {words.Paper("LABEL-PERIOD"), Period(rows.m_first, rows.m_last, words)}},
                    files);
    body.Heading(2, words.Paper("HEADING-TRANSMITTERS"));
    // The widths add up to 100 percent of the page, and the headers' order must match the order of
    // the cells in Add.
    body.ListHead({words.Series("COLUMN-NUMBER"), words.Series("COLUMN-LOCATION"), words.Paper("COLUMN-RADIO_ID_BEFORE"),
                   words.Paper("COLUMN-RADIO_ID_AFTER"), words.Series("COLUMN-SERIAL_NUMBER"),
                   words.Series("COLUMN-PRODUCT_TYPE"), words.Series("COLUMN-FIRMWARE"), words.Series("COLUMN-WRITE"),
                   words.Series("COLUMN-VERIFICATION"), words.Paper("COLUMN-CHECKSUM")},
                  {3, 13, 6, 6, 9, 11, 15, 13, 15, 9});

    // The list's head is in body and its rows are in the spool, which Compose places between body
    // and after, so after opens by closing the list.
    Paper::Body after;
    after.ListEnd();
    after.Heading(2, words.Paper("HEADING-TOTALS"));
    const SiteReportRows::Totals &totals = rows.m_totals;
    const auto count = [](int number) { return QString::number(number); };
    Paper::Rows left{{words.Paper("LABEL-TOTAL_TRANSMITTERS"), count(totals.units)},
                     {words.Paper("LABEL-TOTAL_WRITTEN"), count(totals.written)},
                     {words.Paper("LABEL-TOTAL_VERIFIED"), count(totals.verified)}};
    // The not-counted line appears only when some rows could not be used.
    if (totals.notCounted > 0)
        left.emplace_back(words.Paper("LABEL-TOTAL_NOT_COUNTED"), count(totals.notCounted));
    after.SideBySide(left, {{words.Paper("LABEL-TOTAL_FAILED"), count(totals.failed)},
                            {words.Paper("LABEL-TOTAL_NOT_WRITTEN"), count(totals.notWritten)},
                            {words.Paper("LABEL-TOTAL_UNKNOWN"), count(totals.unknown)}});
    // The technician's name is filled in; the customer's is left empty.
    after.Signatures({{words.Paper("LABEL-SIGNATURE_TECHNICIAN"), details.technician},
                      {words.Paper("LABEL-SIGNATURE_CUSTOMER"), QString()}},
                     words.Paper("TEXT-DATE_AND_SIGNATURE"));
    // Landscape, for the ten-column list; the site follows the title after " - " only when one is
    // given.
    return Paper::Compose(details.site.isEmpty() ? title : title + QStringLiteral(" - ") + details.site, size,
                          PageFrameOf(texts, details.made), body, Paper::Orientation::Landscape, rows.m_list, after);
}
