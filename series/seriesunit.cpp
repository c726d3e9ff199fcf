#include "series/seriesunit.h"

WriteState WriteStateOf(const OperationResult &written)
{
    using enum DeviceOutcome;
    switch (written.outcome) {
    case Done:
        return WriteState::Written;
    // The set jobs may have run in the transmitter without the QMV confirming it: its ID stays
    // in use.
    case WriteUnconfirmed:
        return WriteState::Unknown;
    // The QMV's own timeout: the transmitter never came.
    case TimedOut:
        return WriteState::NotWritten;
    // Before the QMV took the jobs nothing could reach the transmitter; afterwards an abort or an
    // unplugged QMV may end the wait just after the press, and failed jobs may have run in part.
    case JobFailed:
    case NoTransmitter:
    case UserAborted:
    case Stopped:
    case RadioIdRefused:
    case IdDiffers:
    case FirmwareMismatch:
    case ConversionRefused:
    case QmvNotFound:
    case QmvAccessDenied:
    case QmvBusy:
    case QmvTooOld:
    case JobNotAccepted:
    case ReadIncomplete:
    case AlreadyHasId:
    case QmvNoAnswer:
        return written.jobsAccepted ? WriteState::Unknown : WriteState::NotWritten;
    }
    return WriteState::Unknown;
}

bool SeriesUnit::Succeeded() const
{
    const Verification::State verified = verification.state;
    return Write() == WriteState::Written
           && (verified == Verification::State::NotAsked || verified == Verification::State::Verified);
}

void SeriesTally::Count(const SeriesUnit &unit, qint64 turnMilliseconds)
{
    ++units;
    milliseconds += turnMilliseconds;
    written += unit.Write() == WriteState::Written;
    verified += unit.verification.state == Verification::State::Verified;
    failed += unit.Failed();
}
