/*
 * Sorts each DeviceOutcome into an OutcomeClass, then answers questions from that class or from
 * the outcome itself: did the QMV or transmitter fail, is the QMV unavailable, and may a failed
 * write have changed the transmitter.
 */
#include "device/deviceoutcome.h"

OutcomeClass ClassOf(DeviceOutcome outcome)
{
    using enum DeviceOutcome;
    switch (outcome) {
    case Done:
        return OutcomeClass::Success;
    case NoTransmitter:
    case UserAborted:
    case Stopped:
    case AlreadyHasId:
        return OutcomeClass::UserChoice;
    case RadioIdRefused:
    case IdDiffers:
    case FirmwareMismatch:
    case ConversionRefused:
        return OutcomeClass::Refused;
    case QmvNotFound:
    case QmvAccessDenied:
    case QmvBusy:
        return OutcomeClass::QmvUnopened;
    case QmvTooOld:
        return OutcomeClass::QmvUnusable;
    case QmvNoAnswer:
    case JobNotAccepted:
    case WriteUnconfirmed:
    case JobFailed:
    case TimedOut:
    case ReadIncomplete:
        return OutcomeClass::DeviceFailure;
    }
    // Reached only with a value outside the enumerators, which then counts as a device failure.
    return OutcomeClass::DeviceFailure;
}

bool IsDeviceFailure(DeviceOutcome outcome)
{
    switch (ClassOf(outcome)) {
    case OutcomeClass::QmvUnopened:
    case OutcomeClass::QmvUnusable:
    case OutcomeClass::DeviceFailure:
        return true;
    // Success, UserChoice and Refused land here.
    default:
        return false;
    }
}

bool IsQmvUnavailable(DeviceOutcome outcome)
{
    const OutcomeClass kind = ClassOf(outcome);
    return kind == OutcomeClass::QmvUnopened || kind == OutcomeClass::QmvUnusable;
}

bool TransmitterMayBeChanged(const OperationResult &result)
{
    switch (result.outcome) {
    case DeviceOutcome::WriteUnconfirmed:
        return true;
    case DeviceOutcome::QmvNotFound:
    case DeviceOutcome::JobFailed:
        // Once the QMV has taken the jobs, a vanished QMV or failed jobs may have left the
        // transmitter partly written. JobFailed with jobsAccepted false gives false.
        return result.jobsAccepted;
    default:
        return false;
    }
}
