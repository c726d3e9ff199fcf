#pragma once

#include "device/deviceoutcome.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// Whether a write's transmitter may hold the configuration now.
enum class WriteState {
    Written,     // the QMV reported the set jobs done
    NotWritten,  // nothing reached the transmitter
    Unknown,     // it may or may not have been changed
};

// The one place that judges an operation's end for the site log and the radio IDs in use.
WriteState WriteStateOf(const OperationResult &written);

// How the read-back after a write ended.
struct Verification
{
    enum class State {
        NotAsked,     // no read-back: it was not asked for, or the write did not succeed
        Verified,     // every written byte read back as written
        Differs,      // address is the first that did not
        NotVerified,  // the read-back did not come through: result says how it ended
    };

    State state = State::NotAsked;
    int address = -1;
    OperationResult result;
};

// One transmitter of a series: it answered the capture and was written, or was tried.
struct SeriesUnit
{
    QDateTime time;
    QString radioIdBefore;  // four hex digits, as the capture found it
    // The ID the series gives it (counted up or planned); empty when it keeps its own.
    QString radioIdGiven;
    // Only what is known afterwards: the ID read back when the read-back came, else the ID
    // written when the write succeeded, the ID before when nothing was written or the ID was
    // kept; empty when unknown.
    QString radioIdAfter;
    QString serialNumber;
    QString productType;  // names from the coded lists, or the codes when a list has none
    QString firmwareType;
    QString firmwareVersion;
    QString location;
    // Stopped when it was not to be programmed again.
    OperationResult written;
    Verification verification;
    // Of the 256 bytes it holds after a write: as read back, or as written when not verified.
    std::optional<std::uint32_t> crc32;
    QString configurationFile;  // full path; empty when the configuration has no file
    bool unsavedChanges = false;  // the editor held changes not saved to that file
    // Of the 256 bytes the editor's configuration converts into (what a save would write); none
    // when it does not convert.
    std::optional<std::uint32_t> configurationCrc32;
    bool logged = false;          // its row is on the disk

    WriteState Write() const { return WriteStateOf(written); }
    // Written, and verified when a read-back was asked for.
    bool Succeeded() const;
    // Not succeeded, unless the user chose not to program it again.
    bool Failed() const { return !Succeeded() && written.outcome != DeviceOutcome::Stopped; }
};

// What a series counts of its units, as its counter shows them.
struct SeriesTally
{
    int units = 0;
    int written = 0;
    int verified = 0;
    int failed = 0;
    qint64 milliseconds = 0;  // of the units' turns, from the start of each to its row

    void Count(const SeriesUnit &unit, qint64 turnMilliseconds);
};
