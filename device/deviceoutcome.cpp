#include "device/deviceoutcome.h"

namespace {
using enum DeviceOutcome;
using enum Presentation;

struct Row
{
    DeviceOperation operation;  // the rows of Capture serve every operation
    DeviceOutcome outcome;
    OutcomeMessage message;
};

constexpr DeviceOperation Capture = DeviceOperation::Capture;
constexpr DeviceOperation Read = DeviceOperation::Read;
constexpr DeviceOperation Write = DeviceOperation::Write;
constexpr DeviceOperation ChangeId = DeviceOperation::ChangeId;

// Looked up from the top: an operation's own row before the Capture rows that every operation
// shares (the QMV missing, unopenable or too old).
constexpr Row Rows[] = {
    {Read, Done, {Status, "DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE"}},
    {Read, NoTransmitter, {Status, "DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION"}},
    {Read, UserAborted, {Status, "DEVICE", "MESSAGE-USER_ABORTED_READ_OPERATION"}},
    {Read, JobNotAccepted, {Error, "DEVICE", "MESSAGE-QMV_GET_JOB_ERROR"}},
    {Read, JobFailed, {Error, "DEVICE", "MESSAGE-ERROR_READ_DEVICE"}},
    {Read, ReadIncomplete, {Error, "DEVICE", "MESSAGE-ERROR_READ_DEVICE"}},

    {Write, Done, {Status, "DEVICE", "MESSAGE-WRITE_COMPLETE"}},
    {Write, NoTransmitter, {Status, "DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION"}},
    {Write, UserAborted, {Status, "DEVICE", "MESSAGE-USER_ABORTED_WRITE_OPERATION"}},
    {Write, RadioIdRefused, {Error, "COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"}},
    {Write, IdDiffers, {Error, "DEVICE", "MESSAGE-TRANSMITTER_HAS_ID_XXXX_NOT_YYYY"}},
    {Write, FirmwareMismatch, {Error, "DEVICE", "MESSAGE-TRANSMITTER_IS_FOR_NN_NOT_MM"}},
    {Write, ConversionRefused, {Error, "DEVICE", "MESSAGE_ERROR_CONVERTING_FORM"}},
    {Write, JobNotAccepted, {Error, "DEVICE", "MESSAGE-QMV_SET_JOB_ERROR"}},
    {Write, JobFailed, {Error, "DEVICE", "MESSAGE-ERROR_WRITE_DEVICE_RETRY"}},

    {ChangeId, Done, {Information, "CHANGE_CODE", "MESSAGE-DEVICE_ID_CODE_CHANGED_FROM_MMMM_TO_NNNN"}},
    {ChangeId, JobNotAccepted, {Error, "DEVICE", "MESSAGE-QMV_SET_JOB_ERROR"}},
    {ChangeId, JobFailed, {Error, "DEVICE", "MESSAGE-ERROR_WRITE_DEVICE_RETRY"}},

    {Capture, QmvNotFound, {Error, "COMMON", "MESSAGE-QMV_NOT_FOUND"}},
    {Capture, QmvAccessDenied, {Error, "COMMON", "MESSAGE-QMV_PORT_ACCESS_DENIED_NN"}},
    {Capture, QmvBusy, {Error, "COMMON", "MESSAGE-QMV_PORT_BUSY_NN"}},
    {Capture, QmvTooOld, {Error, "COMMON", "MESSAGE-PLEASE_UPGRADE_QMV_FIRMWARE"}},
    {Capture, TimedOut, {Error, "COMMON", "STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED"}},
};
} // namespace

OutcomeMessage MessageFor(DeviceOperation operation, DeviceOutcome outcome)
{
    for (const Row &row : Rows) {
        if (row.outcome == outcome && (row.operation == operation || row.operation == Capture))
            return row.message;
    }
    return {};
}

bool IsDeviceFailure(DeviceOutcome outcome)
{
    switch (outcome) {
    case QmvNotFound:
    case QmvAccessDenied:
    case QmvBusy:
    case QmvTooOld:
    case JobNotAccepted:
    case JobFailed:
    case TimedOut:
    case ReadIncomplete:
        return true;
    default:
        return false;
    }
}
