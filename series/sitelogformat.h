#pragma once

#include "series/fileproblem.h"
#include "series/loglayout.h"
#include "series/logreader.h"
#include "series/seriesunit.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

// The site log's text: a CSV file with a fixed English header that programs can rely on and one
// row per transmitter. Its outcome columns hold fixed English words too ("written", "not written:
// timed out", "differs at 0x60"), whatever language the program speaks: programs filter on them,
// and technicians who speak different languages append to the same log. Radio IDs are written as
// 0x and four hex digits, since a spreadsheet would read 0042 as the number 42 and 1E10 as ten
// billion. A text that comes from outside (a location, a path, a product name) and would run as a
// formula in a spreadsheet is written with an apostrophe before it, which reading takes off again.
//
// The log is outside input: it may have been saved by a spreadsheet with another delimiter, quotes
// around every field, without the byte-order mark, with LF line ends or with columns of its own.
// Columns are found by their names (LogLayout), so a log begun by an earlier version (which knew
// fewer) is read and appended to (DurableLog). A series refuses a log it cannot understand in
// full, never reads it in part. Radio ID columns hold whatever a transmitter answered with, 0000
// and FFFF too, though only codes count as IDs in use.

// A transmitter the log knows: the ID it keeps when programmed again (the one the series gave it
// when that may be its own, else the one it was left with) and where it was fitted.
struct LoggedUnit
{
    QString radioId;
    QString location;
};

// The radio IDs a log's rows hold in use and the transmitters it knows.
class SiteLogContents
{
public:
    // Registers a row (in SiteLogFormat's column order). False, with the cell in bad, when a
    // radio ID column holds something other than four hex digits; nothing is registered then.
    // 0000 and FFFF, which a transmitter may answer with, are accepted but are no IDs: neither in
    // use nor known for a serial number.
    bool Add(const QStringList &row, QString *bad = nullptr);
    // The first radio ID cell of a row that holds something other than four hex digits.
    static std::optional<QString> BadRadioId(const QStringList &row);

    bool IsUsed(std::uint16_t radioId) const { return m_used.contains(radioId); }
    qsizetype UsedCount() const { return m_used.size(); }
    // The transmitter with this serial number that a row left with this radio ID (four hex
    // digits). Transmitters may share a serial number (a default image's), so the serial number
    // alone tells none apart; a row whose write surely failed left it with nothing of the series.
    std::optional<LoggedUnit> Find(const QString &serialNumber, const QString &radioId) const;

private:
    QSet<std::uint16_t> m_used;
    QHash<std::pair<QString, std::uint16_t>, LoggedUnit> m_known;
};

namespace SiteLogFormat {

enum Column {
    ColTime,    // ISO 8601 with the offset from UTC
    ColResult,  // ColWrite and ColVerification in one, for readers of the earliest layout
    ColRadioIdBefore,
    ColRadioIdAfter,
    ColSerialNumber,
    ColProductType,
    ColFirmwareType,
    ColFirmwareVersion,
    ColLocation,
    ColConfigurationFile,
    // Columns added later; every log has the ones above.
    ColWrite,
    ColVerification,
    ColChecksum,
    ColRadioIdGiven,
    ColUnsavedChanges,
    ColConfigurationChecksum,
    ColumnCount
};
inline constexpr int EarliestColumnCount = ColWrite;

// The columns, the earliest layout's (ColTime to ColConfigurationFile) and how a row of it is read.
const LogSchema &Schema();
// The column names, in order.
inline const QStringList &Names()
{
    return Schema().columns;
}
QStringList RowOf(const SeriesUnit &unit);
// Whether a series can take a row of the log it appends to: one that lacks the column Radio ID
// after, or whose radio ID columns hold anything but four hex digits, is refused. Registers the
// row's IDs in contents.
std::optional<FileProblem> TakeRow(const LogRow &row, const LogLayout &layout, SiteLogContents &contents);

// "0x" and the four digits; empty for an empty ID.
QString RadioIdField(const QString &radioId);
// The code in a radio ID field: 0x and four hex digits, or the four digits alone; any letter case.
std::optional<std::uint16_t> RadioIdOfField(QStringView field);
// The same, 0000 and FFFF included: what a log records of a transmitter that answered with them.
std::optional<std::uint16_t> RadioIdValueOfField(QStringView field);

// What a Write cell says, as RowOf words it: Done, or the outcome of a write not done (whose
// WriteStateOf the words tell); nothing for words of another making (an earlier version, an edit).
std::optional<OperationResult> WrittenOfCell(QStringView cell);
// What a Verification cell says, as RowOf words it (an empty cell: not asked); nothing for words
// of another making.
std::optional<Verification> VerificationOfCell(QStringView cell);

struct Log
{
    LogLayout layout{Schema()};
    SiteLogContents contents;
    QList<QStringList> rows;  // in column order, blank lines left out
    bool endsWithLineEnd = true;
};
// Reads a whole log held in memory as a series takes it (TakeRow). A row of an earlier version,
// whose Result alone says how it ended, gets the Write and Verification its words tell.
std::variant<Log, FileProblem> Read(QByteArrayView bytes);

} // namespace SiteLogFormat
