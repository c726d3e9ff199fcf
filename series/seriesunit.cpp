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
    case JobFailed:
    case TimedOut:
    case ReadIncomplete:
    case AlreadyHasId:
    case QmvNoAnswer:
        return WriteState::NotWritten;
    }
    return WriteState::Unknown;
}

bool SeriesUnit::Succeeded() const
{
    const Verification::State verified = verification.state;
    return Write() == WriteState::Written
           && (verified == Verification::State::NotAsked || verified == Verification::State::Verified);
}
