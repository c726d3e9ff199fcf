/*
 * Maps each outcome of a device operation to a message, and each wait for the transmitter to its
 * texts, through one ordered table of rows. MessageFor scans Rows from the top and returns the
 * first row whose outcome matches and whose operation is the one asked or Capture, so an
 * operation's own row shadows a shared Capture row. OutcomeText turns that message into words with
 * a ListIni, adding port advice for a denied port. PromptFor assembles what a wait shows from
 * TitleOf and ActionOf. The table is constant, and no state is kept between calls.
 */
#include "lang/devicewording.h"

#include "link/portaccess.h"

namespace {
using enum DeviceOutcome;
using enum Presentation;

// Whether a row tells an outcome however it came, or only after the QMV took the jobs.
enum class When { Always, JobsAccepted };

// One entry of the table. When defaults to Always, so the QmvNotFound rows of Write and ChangeId
// are the only ones that need accepted jobs.
struct Row
{
    DeviceOperation operation;  // the rows of Capture serve every operation
    DeviceOutcome outcome;
    OutcomeMessage message;
    When when = When::Always;
};

// Short names that keep each table row on one line.
constexpr DeviceOperation Capture = DeviceOperation::Capture;
constexpr DeviceOperation Read = DeviceOperation::Read;
constexpr DeviceOperation Write = DeviceOperation::Write;
constexpr DeviceOperation ChangeId = DeviceOperation::ChangeId;

// Shared by the JobFailed rows of Write and ChangeId: the retry message as the text, this sentence
// as its addition.
constexpr TextKey RetryWrite{"DEVICE", "MESSAGE-ERROR_WRITE_DEVICE_RETRY"};
constexpr TextKey MayHoldPartOfChange{"DEVICE", "TEXT-TRANSMITTER_MAY_HOLD_PART_OF_CHANGE"};

// Looked up from the top: an operation's own row before the Capture rows that every operation
// shares (the QMV missing, unopenable, too old or not answering).
constexpr Row Rows[] = {
    {Read, Done, {Status, {"DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE"}}},
    {Read, NoTransmitter, {Status, {"DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION"}}},
    {Read, UserAborted, {Status, {"DEVICE", "MESSAGE-USER_ABORTED_READ_OPERATION"}}},
    {Read, JobNotAccepted, {Error, {"DEVICE", "MESSAGE-QMV_GET_JOB_ERROR"}}},
    {Read, JobFailed, {Error, {"DEVICE", "MESSAGE-ERROR_READ_DEVICE"}}},
    {Read, ReadIncomplete, {Error, {"DEVICE", "MESSAGE-ERROR_READ_DEVICE"}}},

    {Write, Done, {Status, {"DEVICE", "MESSAGE-WRITE_COMPLETE"}}},
    {Write, NoTransmitter, {Status, {"DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION"}}},
    {Write, UserAborted, {Status, {"DEVICE", "MESSAGE-USER_ABORTED_WRITE_OPERATION"}}},
    {Write, RadioIdRefused, {Error, {"COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"}}},
    {Write, IdDiffers, {Error, {"DEVICE", "MESSAGE-TRANSMITTER_HAS_ID_XXXX_NOT_YYYY"}}},
    {Write, FirmwareMismatch, {Error, {"DEVICE", "MESSAGE-TRANSMITTER_IS_FOR_NN_NOT_MM"}}},
    {Write, ConversionRefused, {Error, {"DEVICE", "MESSAGE_ERROR_CONVERTING_FORM"}}},
    {Write, JobNotAccepted, {Error, {"DEVICE", "MESSAGE-QMV_SET_JOB_ERROR"}}},
    {Write, WriteUnconfirmed, {Error, {"DEVICE", "MESSAGE-QMV_NO_ANSWER_TRANSMITTER_MAY_BE_CHANGED"}}},
    // Failed jobs may have run in part: the retry puts that right.
    {Write, JobFailed, {Error, RetryWrite, MayHoldPartOfChange}},
    // Unplugged after it took the jobs, the QMV may have run them as the button was pressed.
    {Write, QmvNotFound, {Error, {"DEVICE", "MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED"}}, When::JobsAccepted},

    {ChangeId, Done, {Information, {"CHANGE_CODE", "MESSAGE-DEVICE_ID_CODE_CHANGED_FROM_MMMM_TO_NNNN"}}},
    {ChangeId, AlreadyHasId, {Information, {"CHANGE_CODE", "MESSAGE-NO_UPDATE_NEEDED_DEVICE_HAS_ALREADY_NNNN"}}},
    // The dialog says nothing after its own abort; the terminal says how the command ended.
    {ChangeId, UserAborted, {Silent, {"CHANGE_CODE", "MESSAGE-USER_ABORTED_CHANGE_ID_OPERATION"}}},
    {ChangeId, JobNotAccepted, {Error, {"DEVICE", "MESSAGE-QMV_SET_JOB_ERROR"}}},
    {ChangeId, WriteUnconfirmed, {Error, {"DEVICE", "MESSAGE-QMV_NO_ANSWER_TRANSMITTER_MAY_BE_CHANGED"}}},
    {ChangeId, JobFailed, {Error, RetryWrite, MayHoldPartOfChange}},
    {ChangeId, QmvNotFound, {Error, {"DEVICE", "MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED"}}, When::JobsAccepted},

    {Capture, QmvNotFound, {Error, {"COMMON", "MESSAGE-QMV_NOT_FOUND"}}},
    {Capture, QmvAccessDenied, {Error, {"COMMON", "MESSAGE-QMV_PORT_NN_ACCESS_DENIED_NN"}}},
    {Capture, QmvBusy, {Error, {"COMMON", "MESSAGE-QMV_PORT_BUSY_NN"}}},
    {Capture, QmvTooOld, {Error, {"COMMON", "MESSAGE-PLEASE_UPGRADE_QMV_FIRMWARE"}}},
    {Capture, QmvNoAnswer, {Error, {"COMMON", "MESSAGE-QMV_DID_NOT_ANSWER"}}},
    {Capture, JobFailed, {Error, {"DEVICE", "MESSAGE-QMV_COULD_NOT_READ_RADIO_ID_CODE"}}},
    {Capture, TimedOut, {Error, {"COMMON", "STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED"}}},
};

// Every section and key handed to this helper is a plain ASCII literal of this file, so Latin-1
// views of them are exact.
QString Text(const ListIni &texts, const char *section, const char *key)
{
    return texts.GetText(QLatin1String(section), QLatin1String(key));
}

// The title of an operation's waits; none for a capture on its own.
TextKey TitleOf(DeviceOperation operation)
{
    // Capture, and any value the switch does not name, falls through to an empty TextKey, whose
    // null key tells PromptFor to set no title.
    switch (operation) {
    case Read:
        return {"COMMUNICATION", "TITLE-READ_FROM_DEVICE"};
    case Write:
        return {"COMMUNICATION", "TITLE-WRITE_TO_DEVICE"};
    case ChangeId:
        return {"CHANGE_CODE", "TITLE-CHANGE_ID_CODE"};
    case Capture:
        break;
    }
    return {};
}

// What the user is to do in the operation's own wait, after the capture.
TextKey ActionOf(DeviceOperation operation)
{
    switch (operation) {
    case Read:
        return {"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_READ_CONFIGURATION"};
    case Write:
        return {"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION"};
    case ChangeId:
        return {"CHANGE_CODE", "MESSAGE_PRESS_DEVICE_BUTTON_TO_CHANGE_CODE"};
    case Capture:
        break;
    }
    // Capture, and any value the switch does not name, gets the prompt to press the button for the
    // code.
    return {"DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE"};
}
} // namespace

OutcomeMessage MessageFor(DeviceOperation operation, DeviceOutcome outcome, bool jobsAccepted)
{
    // Trace for Write with QmvNotFound: with jobsAccepted false, the Write row is passed over and
    // the shared Capture row MESSAGE-QMV_NOT_FOUND is returned. With true, the Write row comes
    // first and wins.
    for (const Row &row : Rows) {
        if (row.outcome == outcome && (row.operation == operation || row.operation == Capture)
            && (row.when == When::Always || jobsAccepted))
            return row.message;
    }
    // When no row matches, the default message is Silent with null keys, which OutcomeText turns
    // into an empty string.
    return {};
}

QString OutcomeText(const ListIni &texts, DeviceOperation operation, const OperationResult &result,
                    ListIni::PatternFault fault)
{
    const OutcomeMessage message = MessageFor(operation, result.outcome, result.jobsAccepted);
    // Only a missing row ends here. Silent rows carry a key and are still put into words.
    if (!message.text.key)
        return {};
    // A copy, so the advice can be appended without touching the caller's result.
    QStringList values = result.values;
    // The advice is appended after the result's own values, for the pattern to insert. The port
    // checked is the first value, or an empty name when the result has none.
    if (result.outcome == QmvAccessDenied)
        values.append(PortAccessAdvice(texts, CheckPortAccess(values.value(0)), fault));
    // The values are inserted into the pattern under the caller's fault policy.
    const QString text
        = texts.Format(QLatin1String(message.text.section), QLatin1String(message.text.key), values, fault);
    // The addition is read as it stands, with no values inserted, and is joined to the text by a
    // single space.
    if (!message.addition.key)
        return text;
    return text + u' ' + Text(texts, message.addition.section, message.addition.key);
}

QString PortAccessAdvice(const ListIni &texts, const PortAccess &access, ListIni::PatternFault fault)
{
    const QString common = QStringLiteral("COMMON");
    // Chosen in this order: a group to join wins, then a known owner, together with group and
    // mode. Otherwise the udev-rule hint is given. An empty owner alone rules out the second form,
    // whatever group and mode hold.
    if (!access.groupToJoin.isEmpty())
        return texts.Format(common, QStringLiteral("TEXT-QMV_PORT_JOIN_GROUP_NN"), {access.groupToJoin}, fault);
    if (!access.owner.isEmpty())
        return texts.Format(common, QStringLiteral("TEXT-QMV_PORT_OWNER_NN_GROUP_NN_MODE_NN"),
                            {access.owner, access.group, access.mode}, fault);
    return Text(texts, "COMMON", "TEXT-QMV_PORT_CHECK_UDEV_RULE");
}

PromptTexts PromptFor(const ListIni &texts, const WaitPrompt &prompt)
{
    // Fields left empty tell the front end to keep what it showed before. The title stays empty
    // for a capture on its own, and abortText stays empty unless the wait is a capture.
    PromptTexts shown;
    if (const TextKey title = TitleOf(prompt.operation); title.key)
        shown.title = Text(texts, title.section, title.key);
    shown.groupCaption = Text(texts, "DEVICE", "LABEL-WAIT_FOR_TRANSMITTER_ACTIVATION");
    // While the capture runs, its own action is shown. The operation's action replaces it only
    // once the capture is over.
    const TextKey action = ActionOf(prompt.capture ? Capture : prompt.operation);
    shown.action = Text(texts, action.section, action.key);
    if (prompt.capture)
        shown.abortText = Text(texts, "COMMON", "BUTTON-ABORT");
    return shown;
}
