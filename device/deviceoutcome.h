#pragma once

#include <QString>
#include <QStringList>

// How a device operation ended, told in the same words by every front end (the window, the
// command line, the series dialog): the operation returns an outcome, and the front end looks
// up its message in one table.

enum class DeviceOperation {
    Capture,   // learning the radio code of the transmitter the user activates
    Read,
    Write,
    ChangeId,
};

enum class DeviceOutcome {
    Done,
    NoTransmitter,      // the capture ended without a code: aborted, or the QMV reported a failure
    UserAborted,        // the user aborted the operation's own wait
    Stopped,            // the user chose to stop at a question, or was told why already
    RadioIdRefused,     // the configuration's radio ID is one a write refuses
    IdDiffers,          // the transmitter has another radio ID and changing it was not allowed
    FirmwareMismatch,   // the transmitter is of another firmware type and writing was not allowed
    ConversionRefused,  // the configuration could not be converted into the image
    QmvNotFound,        // no QMV, or it vanished during the operation
    QmvAccessDenied,    // the QMV's port exists, but the user may not open it
    QmvBusy,            // the QMV's port is held by another program
    QmvTooOld,          // the QMV's firmware is too old, or it did not say its version
    JobNotAccepted,     // the QMV did not take the jobs for the transmitter
    JobFailed,          // the QMV reported that the jobs failed
    TimedOut,           // the QMV gave up waiting, or no transmitter was heard for too long
    ReadIncomplete,     // the data records did not cover every block that was asked for
};

// An operation's outcome with the values its message takes, in the message's order.
struct OperationResult
{
    OperationResult(DeviceOutcome outcome = DeviceOutcome::Done, QStringList values = {},
                     DeviceOutcome capture = DeviceOutcome::Done)
        : outcome(outcome), values(std::move(values)), capture(capture)
    {
    }

    DeviceOutcome outcome;
    QStringList values;
    // When the capture that began the operation failed, how (Done when it did not fail).
    DeviceOutcome capture;

    bool done() const { return outcome == DeviceOutcome::Done; }
};

// How a front end shows an outcome.
enum class Presentation {
    Silent,       // nothing: the user knows already
    Status,       // a line in the status bar (no action needed)
    Information,  // an information box
    Error,        // an error box: the user must act
};

struct OutcomeMessage
{
    Presentation presentation = Presentation::Silent;
    const char *section = nullptr;
    const char *key = nullptr;
};

// The message of an outcome of an operation. Outcomes of another front end's making
// (IdDiffers, FirmwareMismatch from the command line) have their own added texts.
OutcomeMessage MessageFor(DeviceOperation operation, DeviceOutcome outcome);

// True for outcomes that mean the QMV or the transmitter failed, not the user or the input.
bool IsDeviceFailure(DeviceOutcome outcome);
