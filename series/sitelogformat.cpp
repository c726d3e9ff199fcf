/*
 * Defines the site log's columns and the text of each cell, and reads them back. RowOf turns a
 * SeriesUnit into a row, while WrittenOfCell, VerificationOfCell and the radio ID field functions
 * parse cells again by the same fixed English words. SiteLogContents collects from each row the
 * radio IDs that must not be given again and the transmitters already met, keyed by serial number
 * and radio ID. TakeRow is the per-row step shared by SiteLog::Open and Read, which parses a whole
 * log from bytes and stops at the first bad row.
 */
#include "series/sitelogformat.h"

#include "model/crc32.h"
#include "model/progdata.h"
#include "model/radioid.h"

#include <QBuffer>

#include <algorithm>
#include <utility>

namespace {
using namespace SiteLogFormat;

const QString Hex = QStringLiteral("0x");
const QString Written = QStringLiteral("written");
const QString NotWritten = QStringLiteral("not written");
const QString WriteUnknown = QStringLiteral("unknown");
const QString Verified = QStringLiteral("verified");
const QString DiffersAt = QStringLiteral("differs at 0x");
const QString NotVerified = QStringLiteral("not verified");
const QString ReasonSeparator = QStringLiteral(": ");

QString Cell(const QStringList &row, Column column)
{
    // Columns past the end of a short row read as empty, and padding spaces are ignored.
    return row.value(column).trimmed();
}

// The order matters: Add binds these as after, given, before.
constexpr Column RadioIdColumns[] = {ColRadioIdAfter, ColRadioIdGiven, ColRadioIdBefore};

// The fixed words of an outcome, as the Write and Verification columns give a reason.
QString OutcomeWords(DeviceOutcome outcome)
{
    using enum DeviceOutcome;
    // These words are written into the log and matched again by ReasonAfter, so rows holding a
    // changed word would no longer parse as that outcome.
    switch (outcome) {
    case Done:
        return QStringLiteral("done");
    case NoTransmitter:
        return QStringLiteral("no transmitter");
    case UserAborted:
        return QStringLiteral("aborted");
    case Stopped:
        return QStringLiteral("not programmed again");
    case RadioIdRefused:
        return QStringLiteral("radio ID refused");
    case IdDiffers:
        return QStringLiteral("other radio ID");
    case FirmwareMismatch:
        return QStringLiteral("other firmware type");
    case ConversionRefused:
        return QStringLiteral("configuration not convertible");
    case QmvNotFound:
        return QStringLiteral("QMV not found");
    case QmvAccessDenied:
        return QStringLiteral("QMV not permitted");
    case QmvBusy:
        return QStringLiteral("QMV busy");
    case QmvTooOld:
        return QStringLiteral("QMV too old");
    case JobNotAccepted:
        return QStringLiteral("job not accepted");
    case JobFailed:
        return QStringLiteral("job failed");
    case TimedOut:
        return QStringLiteral("timed out");
    case ReadIncomplete:
        return QStringLiteral("read incomplete");
    case AlreadyHasId:
        return QStringLiteral("already has the ID");
    case QmvNoAnswer:
        return QStringLiteral("QMV did not answer");
    case WriteUnconfirmed:
        return QStringLiteral("QMV did not confirm");
    }
    return QString::number(int(outcome));
}

// The outcome whose words follow prefix and its separator in cell.
std::optional<DeviceOutcome> ReasonAfter(QStringView cell, const QString &prefix)
{
    // Prefix "not written" matches "not written: timed out" and leaves "timed out" to match.
    const QString start = prefix + ReasonSeparator;
    if (!cell.startsWith(start))
        return std::nullopt;
    const QStringView words = cell.sliced(start.size());
    // Only outcomes with values up to AlreadyHasId are tried; words matching none give nothing.
    for (int outcome = 0; outcome <= int(DeviceOutcome::AlreadyHasId); ++outcome) {
        if (words == OutcomeWords(DeviceOutcome(outcome)))
            return DeviceOutcome(outcome);
    }
    return std::nullopt;
}

QString WriteCell(const SeriesUnit &unit)
{
    switch (unit.Write()) {
    case WriteState::Written:
        return Written;
    case WriteState::NotWritten:
        // Gives text such as "not written: timed out"; Unknown falls through to the same form
        // after the switch.
        return NotWritten + ReasonSeparator + OutcomeWords(unit.written.outcome);
    case WriteState::Unknown:
        break;
    }
    return WriteUnknown + ReasonSeparator + OutcomeWords(unit.written.outcome);
}

QString VerificationCell(const Verification &verification)
{
    switch (verification.state) {
    case Verification::State::NotAsked:
        break;
    case Verification::State::Verified:
        return Verified;
    case Verification::State::Differs:
        // The address is cut to one byte; VerificationOfCell accepts exactly two characters after
        // the prefix.
        return DiffersAt + ProgData::ByteToHex(std::uint8_t(verification.address));
    case Verification::State::NotVerified:
        return NotVerified + ReasonSeparator + OutcomeWords(verification.result.outcome);
    }
    return {};
}

QString ChecksumField(const std::optional<std::uint32_t> &crc32)
{
    return crc32 ? Crc32Text(*crc32) : QString();
}

// An earlier layout said in one Result, in the language the programmer spoke, what Write and
// Verification say now. Its words for a transmitter written, in the languages it shipped with,
// fill them; its words for a failure did not tell a write that failed from a read-back that did,
// and leave them empty.
void FillFromEarlierResult(QStringList &row)
{
    // A row that already carries either column is left as it is.
    if (!Cell(row, ColWrite).isEmpty() || !Cell(row, ColVerification).isEmpty())
        return;
    static const QStringList written = {
        QStringLiteral("The configuration was written to the transmitter."),
        QStringLiteral("Die Konfiguration wurde in den Sender geschrieben."),
    };
    static const QStringList verified = {
        QStringLiteral("Written and read back unchanged."),
        QStringLiteral("Geschrieben und unver\u00E4ndert zur\u00FCckgelesen."),
    };
    // The words before and after the address in "0x" and two hex digits.
    static const std::pair<QString, QString> differs[] = {
        {QStringLiteral("The transmitter reads back other values than were written (address 0x"), QStringLiteral(").")},
        {QStringLiteral("Der Sender liefert beim Zur\u00FCcklesen andere Werte, als geschrieben wurden (Adresse 0x"),
         QStringLiteral(").")},
    };
    const QString result = Cell(row, ColResult);
    QString verification;
    // A verified phrase fills both columns; a written phrase fills Write and leaves Verification
    // empty.
    if (verified.contains(result)) {
        verification = Verified;
    } else if (!written.contains(result)) {
        for (const auto &[before, after] : differs) {
            if (!result.startsWith(before) || !result.endsWith(after))
                continue;
            // For a Result ending "(address 0x3f)." the slice is "3f", giving the cell "differs at
            // 0x3F".
            const QString address = result.sliced(before.size(), result.size() - before.size() - after.size());
            const QString cell = DiffersAt + address.toUpper();
            // Checked, so an address other than two hex digits leaves the row unfilled.
            if (VerificationOfCell(cell))
                verification = cell;
        }
        // A failure phrase or unknown text leaves both columns empty rather than guessing which
        // step failed.
        if (verification.isEmpty())
            return;
    }
    row[ColWrite] = Written;
    row[ColVerification] = verification;
}

QString IsoTime(const QDateTime &time)
{
    // Pins the time to its own UTC offset, so the ISO text ends in that offset, such as +01:00.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

// Gives the first non-empty radio ID cell, in after, given, before order, that does not parse as a
// number. A value that parses but is no radio ID code is not reported here, and Add simply ignores
// it.
std::optional<QString> SiteLogContents::BadRadioId(const QStringList &row)
{
    for (const Column column : RadioIdColumns) {
        const QString cell = Cell(row, column);
        if (!cell.isEmpty() && !RadioIdValueOfField(cell))
            return cell;
    }
    return std::nullopt;
}

bool SiteLogContents::Add(const QStringList &row, QString *bad)
{
    if (const std::optional<QString> cell = BadRadioId(row)) {
        // bad is optional; when given it receives the offending cell text for the caller's
        // message.
        if (bad)
            *bad = *cell;
        return false;
    }
    std::optional<std::uint16_t> ids[std::size(RadioIdColumns)];
    for (std::size_t i = 0; i < std::size(RadioIdColumns); ++i) {
        const std::optional<std::uint16_t> value = RadioIdValueOfField(Cell(row, RadioIdColumns[i]));
        // Values outside the code range are skipped rather than counted as in use.
        if (value && RadioId::IsCode(*value))
            ids[i] = value;
    }
    const auto &[after, given, before] = ids;
    // An ID given to a transmitter stays in use once the write may have reached it.
    const bool missed = Cell(row, ColWrite).startsWith(NotWritten);
    const bool givenInUse = given && !missed;
    // With before 0x0042, given 0x0100, after 0x0100 and Write "written", only 0100 is in use;
    // with after empty and Write "unknown: job failed", both 0100 and 0042 are.
    if (after)
        m_used.insert(*after);
    if (givenInUse)
        m_used.insert(*given);
    // Where it is not known whether the new ID took, the transmitter may still answer with its old one.
    if (before && (Cell(row, ColWrite).startsWith(WriteUnknown) || Cell(row, ColVerification).startsWith(NotVerified)))
        m_used.insert(*before);
    const QString serial = Cell(row, ColSerialNumber);
    // The ID the transmitter may answer with now is the one read back, else the given one if it
    // may have taken. A row marked not written is not remembered, so that transmitter is not
    // offered as met before.
    const std::optional<std::uint16_t> left = after ? after : givenInUse ? given : std::nullopt;
    if (!serial.isEmpty() && !missed && left)
        m_known.insert({serial, *left}, {RadioId::TextOf(givenInUse ? *given : *left), Cell(row, ColLocation)});
    return true;
}

std::optional<LoggedUnit> SiteLogContents::Find(const QString &serialNumber, const QString &radioId) const
{
    const std::optional<std::uint16_t> id = RadioId::CodeOf(radioId);
    // Text that is no radio ID code finds nothing; the serial is trimmed to match the trimmed
    // cells.
    if (!id)
        return std::nullopt;
    const auto found = m_known.constFind({serialNumber.trimmed(), *id});
    if (found == m_known.constEnd())
        return std::nullopt;
    return *found;
}

namespace SiteLogFormat {

const LogSchema &Schema()
{
    // Built once on first call; the earliest column count and FillFromEarlierResult go with the
    // header names.
    static const LogSchema schema{
        {
            QStringLiteral("Time"),          QStringLiteral("Result"),
            QStringLiteral("Radio ID before"), QStringLiteral("Radio ID after"),
            QStringLiteral("Serial number"), QStringLiteral("Product type"),
            QStringLiteral("Firmware type"), QStringLiteral("Firmware version"),
            QStringLiteral("Location"),      QStringLiteral("Configuration file"),
            QStringLiteral("Write"),         QStringLiteral("Verification"),
            QStringLiteral("CRC-32"),        QStringLiteral("Radio ID given"),
            QStringLiteral("Unsaved changes"), QStringLiteral("Configuration CRC-32"),
        },
        EarliestColumnCount,
        FillFromEarlierResult,
    };
    return schema;
}

QStringList RowOf(const SeriesUnit &unit)
{
    QStringList row(ColumnCount);
    row[ColTime] = IsoTime(unit.time);
    row[ColWrite] = WriteCell(unit);
    row[ColVerification] = VerificationCell(unit.verification);
    // The combined Result keeps the earlier column filled, as "written, verified" or just "not
    // written: timed out".
    row[ColResult] = row[ColVerification].isEmpty() ? row[ColWrite] : row[ColWrite] + QStringLiteral(", ") + row[ColVerification];
    row[ColRadioIdBefore] = RadioIdField(unit.radioIdBefore);
    row[ColRadioIdAfter] = RadioIdField(unit.radioIdAfter);
    row[ColSerialNumber] = unit.serialNumber;
    row[ColProductType] = unit.productType;
    row[ColFirmwareType] = unit.firmwareType;
    row[ColFirmwareVersion] = unit.firmwareVersion;
    row[ColLocation] = unit.location;
    row[ColConfigurationFile] = unit.configurationFile;
    row[ColChecksum] = ChecksumField(unit.crc32);
    row[ColRadioIdGiven] = RadioIdField(unit.radioIdGiven);
    row[ColUnsavedChanges] = unit.unsavedChanges ? QStringLiteral("yes") : QStringLiteral("no");
    row[ColConfigurationChecksum] = ChecksumField(unit.configurationCrc32);
    return row;
}

QString RadioIdField(const QString &radioId)
{
    return radioId.isEmpty() ? QString() : Hex + radioId;
}

std::optional<std::uint16_t> RadioIdOfField(QStringView field)
{
    const std::optional<std::uint16_t> value = RadioIdValueOfField(field);
    // Unlike RadioIdValueOfField, a parsed value outside the code range gives nothing.
    return value && RadioId::IsCode(*value) ? value : std::nullopt;
}

std::optional<std::uint16_t> RadioIdValueOfField(QStringView field)
{
    // The 0x prefix is optional and of either case, so "0X0042" and "0042" both reach ValueOf as
    // "0042".
    return RadioId::ValueOf(field.startsWith(Hex, Qt::CaseInsensitive) ? field.mid(Hex.size()) : field);
}

std::optional<OperationResult> WrittenOfCell(QStringView cell)
{
    cell = cell.trimmed();
    if (cell == Written)
        return OperationResult(DeviceOutcome::Done);
    // A reason is accepted only when WriteStateOf gives the prefix's state back, with jobsAccepted
    // set for unknown. So "unknown: job failed" is taken, while "unknown: timed out" is refused
    // because TimedOut always counts as not written.
    for (const auto &[prefix, state] : {std::pair(NotWritten, WriteState::NotWritten), std::pair(WriteUnknown, WriteState::Unknown)}) {
        const std::optional<DeviceOutcome> reason = ReasonAfter(cell, prefix);
        if (!reason)
            continue;
        OperationResult written(*reason);
        // An ending that leaves it unknown only after the QMV took the jobs.
        written.jobsAccepted = state == WriteState::Unknown;
        if (WriteStateOf(written) == state)
            return written;
    }
    return std::nullopt;
}

std::optional<Verification> VerificationOfCell(QStringView cell)
{
    cell = cell.trimmed();
    Verification verification;
    // An empty cell means no read-back was asked for.
    if (cell.isEmpty())
        return verification;
    if (cell == Verified) {
        verification.state = Verification::State::Verified;
        return verification;
    }
    bool hex = false;
    // Exactly two characters must follow the prefix; toInt in base 16 rejects non-hex ones.
    if (cell.startsWith(DiffersAt) && cell.size() == DiffersAt.size() + 2) {
        verification.address = cell.sliced(DiffersAt.size()).toInt(&hex, 16);
        if (!hex)
            return std::nullopt;
        verification.state = Verification::State::Differs;
        return verification;
    }
    const std::optional<DeviceOutcome> reason = ReasonAfter(cell, NotVerified);
    // A read-back that ended Done cannot be not verified, so that reason is refused.
    if (!reason || *reason == DeviceOutcome::Done)
        return std::nullopt;
    verification.state = Verification::State::NotVerified;
    verification.result = OperationResult(*reason);
    return verification;
}

std::optional<FileProblem> TakeRow(const LogRow &row, const LogLayout &layout, SiteLogContents &contents)
{
    // Position maps the column to where this file's layout put it; a row with too few fields to
    // reach Radio ID after is reported at its line.
    if (row.fields <= layout.Position(ColRadioIdAfter))
        return FileProblem{FileProblem::Kind::FieldsMissing, row.line};
    QString bad;
    // A bad radio ID is reported with its line and cell text; the rows taken before it stay in
    // contents.
    if (!contents.Add(row.cells, &bad))
        return FileProblem{FileProblem::Kind::BadRadioId, row.line, bad};
    return std::nullopt;
}

std::variant<Log, FileProblem> Read(QByteArrayView bytes)
{
    QBuffer buffer;
    buffer.setData(bytes.data(), bytes.size());
    buffer.open(QIODevice::ReadOnly);
    LogReader reader(Schema(), buffer);
    Log log;
    LogRow row;
    LogReader::Step step;
    while ((step = reader.Next(row)) == LogReader::Step::Row) {
        // The first problem ends the read, and the rows gathered so far are dropped with the Log.
        if (std::optional<FileProblem> problem = TakeRow(row, reader.Layout(), log.contents))
            return *problem;
        log.rows.append(std::move(row.cells));
    }
    // Any stop other than End is the reader's own problem.
    if (step != LogReader::Step::End)
        return reader.Problem();
    log.layout = reader.Layout();
    log.endsWithLineEnd = reader.EndsWithLineEnd();
    return log;
}

} // namespace SiteLogFormat
