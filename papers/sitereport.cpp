#include "papers/sitereport.h"

#include "config/buildinfo.h"
#include "lang/listini.h"
#include "model/radioid.h"
#include "series/sitelogformat.h"
#include "series/sitelogwording.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

using namespace SiteLogFormat;

const QString Section = QStringLiteral("PAPERS");
const QString Series = QStringLiteral("WRITE_SERIES");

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
        return m_texts.Format(::Series, QLatin1String(key), values);
    }
    QString Reason(DeviceOutcome outcome) const;
    QString Write(const QString &cell, const QString &result) const;
    QString Verification(const QString &cell) const;

private:
    const ListIni &m_texts;
};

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
    return WriteWords(m_texts, *written, [this](const OperationResult &ended) { return Reason(ended.outcome); });
}

QString Wording::Verification(const QString &cell) const
{
    const std::optional<::Verification> verification = VerificationOfCell(cell);
    if (!verification)
        return cell;
    return VerificationWords(m_texts, *verification,
                             [this](const OperationResult &ended) { return Reason(ended.outcome); });
}

QString Cell(const QStringList &row, Column column)
{
    return row.value(column).trimmed();
}

// A radio ID as the program shows it, without the 0x that keeps spreadsheets from reading it as a
// number; anything else as it stands.
QString RadioIdShown(const QString &cell)
{
    const std::optional<std::uint16_t> code = RadioIdValueOfField(cell);
    return code ? RadioId::TextOf(*code) : cell;
}

struct Totals
{
    int units = 0;
    int written = 0;
    int verified = 0;
    int failed = 0;
    int notWritten = 0;
    int unknown = 0;  // perhaps written, or the log does not say in this program's words

    void Count(const QStringList &row)
    {
        ++units;
        const std::optional<OperationResult> written = WrittenOfCell(Cell(row, ColWrite));
        const std::optional<Verification> verification = VerificationOfCell(Cell(row, ColVerification));
        if (!written || !verification) {
            ++unknown;
            return;
        }
        SeriesUnit unit;
        unit.written = *written;
        unit.verification = *verification;
        switch (unit.Write()) {
        case WriteState::Written: ++this->written; break;
        case WriteState::NotWritten: ++notWritten; break;
        case WriteState::Unknown: ++unknown; break;
        }
        verified += verification->state == Verification::State::Verified;
        failed += unit.Failed();
    }
};

// The time the rows span, each end as its row gives it; empty when no row has a time in ISO 8601.
QString Period(const QList<QStringList> &rows, const Wording &words)
{
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    for (const QStringList &row : rows) {
        const QDateTime time = QDateTime::fromString(Cell(row, ColTime), Qt::ISODate);
        if (!time.isValid())
            continue;
        if (!first || time < *first)
            first = time;
        if (!last || time > *last)
            last = time;
    }
    if (!first)
        return {};
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    const QString from = first->toString(format);
    const QString to = last->toString(format);
    if (to == from)
        return from;
    const bool sameDay = first->date() == last->date();
    return words.Paper("TEXT-PERIOD_NN_NN", {from, sameDay ? last->toString(QStringLiteral("HH:mm")) : to});
}

// Each configuration the rows name once, in their order: its file with the checksum of its bytes,
// marked where the editor held changes not saved to it. A file written with changes between
// series appears once for each checksum; a log of an earlier version gives files alone.
QStringList Configurations(const QList<QStringList> &rows, const Wording &words)
{
    QList<std::pair<QString, QString>> configurations;
    QHash<std::pair<QString, QString>, qsizetype> index;
    QList<bool> unsaved;
    for (const QStringList &row : rows) {
        const std::pair configuration(Cell(row, ColConfigurationFile), Cell(row, ColConfigurationChecksum));
        if (configuration.first.isEmpty() && configuration.second.isEmpty())
            continue;
        qsizetype i = index.value(configuration, -1);
        if (i < 0) {
            i = configurations.size();
            index.insert(configuration, i);
            configurations.append(configuration);
            unsaved.append(false);
        }
        if (Cell(row, ColUnsavedChanges) == QLatin1String("yes"))
            unsaved[i] = true;
    }
    QStringList shown;
    for (qsizetype i = 0; i < configurations.size(); ++i) {
        const auto &[file, checksum] = configurations.at(i);
        QString text = file.isEmpty() ? words.Paper("TEXT-NO_FILE") : file;
        if (unsaved.at(i) && !file.isEmpty())
            text = words.Paper("TEXT-FILE_NN_NOT_SAVED", {text});
        shown.append(checksum.isEmpty() ? text : words.Paper("TEXT-FILE_NN_CHECKSUM_NN", {text, checksum}));
    }
    return shown;
}

Paper::Rows TitleBlock(const SiteReportSource &source, const Wording &words)
{
    Paper::Rows rows;
    const QStringList files = Configurations(source.rows, words);
    for (qsizetype i = 0; i < std::max<qsizetype>(files.size(), 1); ++i)
        rows.emplace_back(i == 0 ? words.Paper("LABEL-CONFIGURATION_FILE") : QString(), files.value(i));
    rows.emplace_back(words.Paper("LABEL-SITE_LOG"), source.logName);
    rows.emplace_back(words.Paper("LABEL-DATE"), source.made.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return rows;
}

} // namespace

QString SiteOfLog(const QString &logPath)
{
    return QFileInfo(logPath).completeBaseName();
}

QString AccountFullName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    // The comment field: the full name, then office, telephones and the like after commas.
    return QString::fromLocal8Bit(found->pw_gecos).section(u',', 0, 0).trimmed();
}

Paper::Document SiteReport(const SiteReportSource &source, const ListIni &texts, Paper::Size size)
{
    const Wording words(texts);
    Totals totals;
    std::vector<QStringList> units;
    units.reserve(std::size_t(source.rows.size()));
    for (const QStringList &row : source.rows) {
        totals.Count(row);
        const QString version = Cell(row, ColFirmwareVersion);
        const QString firmware = Cell(row, ColFirmwareType) + (version.isEmpty() ? QString() : u' ' + version);
        units.push_back({QString::number(totals.units), Cell(row, ColLocation), RadioIdShown(Cell(row, ColRadioIdBefore)),
                         RadioIdShown(Cell(row, ColRadioIdAfter)), Cell(row, ColSerialNumber), Cell(row, ColProductType),
                         firmware.trimmed(), words.Write(Cell(row, ColWrite), Cell(row, ColResult)),
                         words.Verification(Cell(row, ColVerification)), Cell(row, ColChecksum)});
    }

    const QString title = words.Paper("TITLE-SITE_REPORT");
    Paper::Body body;
    body.Heading(1, title);
    body.SideBySide({{words.Paper("LABEL-SITE"), source.site},
                     {words.Paper("LABEL-TECHNICIAN"), source.technician},
                     {words.Paper("LABEL-PERIOD"), Period(source.rows, words)}},
                    TitleBlock(source, words));
    body.Heading(2, words.Paper("HEADING-TRANSMITTERS"));
    body.List({words.Series("COLUMN-NUMBER"), words.Series("COLUMN-LOCATION"), words.Paper("COLUMN-RADIO_ID_BEFORE"),
               words.Paper("COLUMN-RADIO_ID_AFTER"), words.Series("COLUMN-SERIAL_NUMBER"),
               words.Series("COLUMN-PRODUCT_TYPE"), words.Series("COLUMN-FIRMWARE"), words.Series("COLUMN-WRITE"),
               words.Series("COLUMN-VERIFICATION"), words.Paper("COLUMN-CHECKSUM")},
              {3, 13, 6, 6, 9, 11, 15, 13, 15, 9}, units);
    body.Heading(2, words.Paper("HEADING-TOTALS"));
    const auto count = [](int number) { return QString::number(number); };
    body.SideBySide({{words.Paper("LABEL-TOTAL_TRANSMITTERS"), count(totals.units)},
                     {words.Paper("LABEL-TOTAL_WRITTEN"), count(totals.written)},
                     {words.Paper("LABEL-TOTAL_VERIFIED"), count(totals.verified)}},
                    {{words.Paper("LABEL-TOTAL_FAILED"), count(totals.failed)},
                     {words.Paper("LABEL-TOTAL_NOT_WRITTEN"), count(totals.notWritten)},
                     {words.Paper("LABEL-TOTAL_UNKNOWN"), count(totals.unknown)}});
    body.Signatures({{words.Paper("LABEL-SIGNATURE_TECHNICIAN"), source.technician},
                     {words.Paper("LABEL-SIGNATURE_CUSTOMER"), QString()}},
                    words.Paper("TEXT-DATE_AND_SIGNATURE"));
    body.SmallPrint(texts.GetText(QStringLiteral("COMMON"), QStringLiteral("TEXT-APPLICATION_TITLE")) + u' '
                    + BuildInfo::version());
    return Paper::Compose(source.site.isEmpty() ? title : title + QStringLiteral(" - ") + source.site, size, body,
                          Paper::Orientation::Landscape);
}
