#pragma once

#include "lang/listini.h"
#include "series/radioidpool.h"
#include "series/seriesunit.h"
#include "series/sitelog.h"

#include <QString>

#include <optional>

// The words of a series that every front end shows alike, in a language's words: the window's
// dialog and the terminal of vantiro-cli series.

// A turn that found no transmitter (an abort before one answered, the QMV missing): how it ended,
// in the words of operation; the technician's own abort of the capture as theirs.
QString TurnWords(const ListIni &texts, DeviceOperation operation, const OperationResult &ended);

// A radio ID that changes, "0042 → 0100"; after alone when it equals before. An unknown after is "?".
QString RadioIdChange(const QString &before, const QString &after);

// The unit's firmware type and version, "Standard transmitter (25) v2.1".
QString FirmwareOf(const SeriesUnit &unit);

// The transmitter on the bench before its write: its radio ID and the one it gets, serial number,
// product and firmware.
QString BenchWords(const ListIni &texts, const SeriesUnit &unit);

// How a unit's write (said not to be in the log while it waits for it) and its read-back ended.
struct UnitResultWords
{
    QString write;
    QString verification;  // empty without a read-back
};
UnitResultWords ResultWordsOf(const ListIni &texts, const SeriesUnit &unit);

// The counter: written, read back unchanged, failed, and the time per unit.
QString CounterWords(const ListIni &texts, const SeriesTally &tally);

// Why a series can give no further unit a new radio ID: every one in use, or the plan complete.
QString CompleteWords(const ListIni &texts, bool planned);

// Why the site log at path could not be opened as opened says.
QString LogRefusal(const ListIni &texts, const QString &path, const SiteLog &log, SiteLog::Opened opened);

// The site plan at path as the IDs of a series, or, with refusal set, nothing.
std::optional<RadioIdPool> ReadPlanFile(const ListIni &texts, const QString &path, QString &refusal);
