#pragma once

#include <QString>
#include <QStringList>

// How a device operation ended. The operation returns an outcome; every front end (the window,
// the command line, the series dialog) tells it in the same words, which the language layer
// keeps in one table (MessageFor).

enum class DeviceOperation {
    Capture,   // learning the radio code of the transmitter the user activates
    Read,
    Write,
    ChangeId,
};

enum class DeviceOutcome {
    Done,
    NoTransmitter,      // the capture ended without a code: aborted, or a failure the operator was told of
    UserAborted,        // the user aborted the operation's own wait
    Stopped,            // the user chose to stop at a question, or was told why already
    RadioIdRefused,     // the configuration's radio ID is one a write refuses
    IdDiffers,          // the transmitter has another radio ID and changing it was not allowed
    FirmwareMismatch,   // the transmitter is of another firmware type and writing was not allowed
    ConversionRefused,  // the configuration could not be converted into the image
    QmvNotFound,        // no QMV, or it vanished during the operation
    QmvAccessDenied,    // the QMV's port exists, but the user may not open it
    QmvBusy,            // the QMV's port is held by another program
    QmvTooOld,          // the QMV reports a firmware older than the programmer needs
    QmvNoAnswer,        // the QMV gave no proper reply where nothing can have changed the transmitter
    JobNotAccepted,     // the QMV did not take the jobs for the transmitter
    // The QMV did not answer the request that set a write or change of ID going: it may have
    // carried it out, so whether the transmitter was changed is not known.
    WriteUnconfirmed,
    JobFailed,          // the QMV reported that the jobs failed
    TimedOut,           // the QMV gave up waiting, or no transmitter was heard for too long
    ReadIncomplete,     // the data records did not cover every block that was asked for
    AlreadyHasId,       // a change of ID found the transmitter with the new ID already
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
    // The radio code of the transmitter the operation worked with; empty when none answered.
    QString radioCode;
    // The QMV took a write's or change of ID's source: from then on the transmitter may be
    // changed whenever its button is pressed, until a status says the jobs ended otherwise.
    bool jobsAccepted = false;

    bool done() const { return outcome == DeviceOutcome::Done; }
};

// What an outcome means for whoever acts on it next.
enum class OutcomeClass {
    Success,
    UserChoice,     // the user aborted or stopped: nothing more to say
    Refused,        // the input or a policy refused it before anything was written
    QmvUnopened,    // the QMV's port is missing, forbidden or held by another program
    QmvUnusable,    // the QMV answered but cannot serve (too old)
    DeviceFailure,  // the QMV or the transmitter failed during the operation
};
OutcomeClass ClassOf(DeviceOutcome outcome);

// The QMV or the transmitter failed, not the user or the input.
bool IsDeviceFailure(DeviceOutcome outcome);
// The QMV cannot serve any operation until the user does something about it.
bool IsQmvUnavailable(DeviceOutcome outcome);
// A write or change of ID that failed where it may have reached the transmitter, wholly or in
// part: the QMV left its request unanswered, or it was unplugged or reported failed jobs after it
// had taken them. Only a read of the transmitter tells what it holds now.
bool TransmitterMayBeChanged(const OperationResult &result);
