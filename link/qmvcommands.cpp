/*
 * Implements the QMV command set on top of QmvTransact. Each command sends a short payload, led by
 * a letter, and reads the reply as one of four kinds: a bare acknowledgement byte, a two-digit
 * status frame, a version text or a data record. The reply is then mapped to a QMV_ status. Shared
 * helpers perform the send-and-judge step and write debug lines in the form Name(argument) -->
 * STATUS. Version checking compares the character at index 3 and the first two characters of a
 * version text with those of a required one.
 */
#include "link/qmvcommands.h"

#include "link/debuglog.h"

#include <algorithm>

namespace {

// Data record frames must carry 10 to 24 payload bytes; any other length is treated as no data.
constexpr int RecordMinLength = 10;
constexpr int RecordMaxLength = 24;
constexpr int StatusLength = 2;
// The first two characters and the character at index 3 are the parts of a version text that get
// compared.
constexpr int VersionDigits = 2;
constexpr int VersionVariant = 3;

int Transact(QmvLink &link, const QByteArray &payload, QmvReply &reply, int expected)
{
    return QmvTransact(link, payload, reply, QmvFirstWait, expected);
}

void WriteLine(const char *function, const QByteArray &argument, int status)
{
    DebugOutput(QString::fromLatin1(function) + QLatin1Char('(') + QString::fromLatin1(argument)
                + QLatin1String(") --> ") + QLatin1String(QmvStatusName(status)));
}

// A command answered by a bare byte: 0x06 is QMV_OK, refusal (if any) maps to refusalStatus.
int AcknowledgedCommand(QmvLink &link, const QByteArray &payload, char refusal = QmvByte::Ack,
                        int refusalStatus = QMV_NO_ACK)
{
    QmvReply reply;
    // Anything but exactly one byte, whether a frame or nothing at all, counts as no
    // acknowledgement.
    if (Transact(link, payload, reply, 1) != 1)
        return QMV_NO_ACK;
    if (reply[0] == QmvByte::Ack)
        return QMV_OK;
    // The default refusal equals Ack, which was already handled, so a command without its own
    // refusal byte maps every other byte to QMV_NO_ACK.
    return reply[0] == refusal ? refusalStatus : QMV_NO_ACK;
}

int LoggedJobCommand(QmvLink &link, const char *function, char letter, const QByteArray &argument,
                     char refusal = QmvByte::Ack, int refusalStatus = QMV_NO_ACK)
{
    // The letter is prefixed to the argument: 'i' with "FFFF" sends "iFFFF".
    const int status = AcknowledgedCommand(link, letter + argument, refusal, refusalStatus);
    WriteLine(function, argument, status);
    return status;
}

int PollStatus(QmvLink &link, const char *function, const char *payload, QByteArray &status)
{
    QmvReply reply;
    // A one-byte reply returns 1, and a frame of any other length returns that length, so both
    // fail the comparison and count as no data.
    if (Transact(link, payload, reply, StatusLength) != StatusLength) {
        WriteLine(function, QByteArray(), QMV_NO_DATA);
        return QMV_NO_DATA;
    }
    status = QByteArray(reply.data(), StatusLength);
    WriteLine(function, status, QMV_OK);
    return QMV_OK;
}

// A version text is printable ASCII ("17-1.04.023"); eleven bytes of anything else are a spoilt
// reply, not a firmware to compare or to show.
bool IsPrintableText(QByteArrayView text)
{
    // Bytes at 0x80 and up fail the lower bound when char is signed and the upper bound when it is
    // unsigned, so they are rejected either way.
    return std::all_of(text.begin(), text.end(), [](char byte) { return byte >= 0x20 && byte < 0x7F; });
}

int QueryVersion(QmvLink &link, QByteArray &version)
{
    QmvReply reply;
    if (Transact(link, "v", reply, QmvVersionLength) != QmvVersionLength
        || !IsPrintableText(QByteArrayView(reply.data(), QmvVersionLength)))
        return QMV_NO_ACK;
    version = QByteArray(reply.data(), QmvVersionLength);
    return QMV_OK;
}

unsigned char ByteAt(const QByteArray &text, int index)
{
    // Positions past the end read as 0, so a short text compares as if it were padded with zero
    // bytes.
    return index < text.size() ? static_cast<unsigned char>(text.at(index)) : 0;
}

} // namespace

const char *QmvStatusName(int status)
{
    switch (status) {
    case QMV_OK: return "QMV_OK";
    case QMV_OPEN_FAILED: return "QMV_OPEN_FAILED";
    case QMV_NO_ACK: return "QMV_NO_ACK";
    case QMV_VERSION_TOO_OLD: return "QMV_VERSION_TOO_OLD";
    case QMV_NO_DATA: return "QMV_NO_DATA";
    case QMV_NO_SET_GET_JOB_FOUND: return "QMV_NO_SET_GET_JOB_FOUND";
    case QMV_NO_FREE_SET_GET_JOB: return "QMV_NO_FREE_SET_GET_JOB";
    // Unknown statuses give an empty name, so their debug line ends in "--> ".
    default: return "";
    }
}

bool QmvVersionSufficient(const QByteArray &version, const QByteArray &required)
{
    // Character comparison, not numeric: "17-1..." against "16-1..." has the same '1' at index 3,
    // then '1' equals '1' and '7' > '6', giving true.
    if (ByteAt(version, VersionVariant) != ByteAt(required, VersionVariant))
        return false;
    for (int i = 0; i < VersionDigits; ++i) {
        if (ByteAt(version, i) != ByteAt(required, i))
            return ByteAt(version, i) > ByteAt(required, i);
    }
    return true;
}

int StopRadio(QmvLink &link)
{
    const int status = AcknowledgedCommand(link, "s0");
    WriteLine("StopRadio", QByteArray(), status);
    return status;
}

int SetRadioSyncWordMode(QmvLink &link, char mode)
{
    const int status = AcknowledgedCommand(link, QByteArray("h") + mode);
    // The mode byte is logged as its decimal value, since it need not be printable.
    WriteLine("SetRadioSyncWordMode", QByteArray::number(static_cast<unsigned char>(mode)), status);
    return status;
}

int GetQmvVersion(QmvLink &link, QByteArray &version)
{
    // Cleared first, so a failed query leaves the version empty.
    version.clear();
    return QueryVersion(link, version);
}

int CheckQmvVersion(QmvLink &link, const QByteArray &required)
{
    QByteArray version;
    // A missing or non-printable reply becomes QMV_NO_ACK before any comparison is made.
    if (QueryVersion(link, version) != QMV_OK)
        return QMV_NO_ACK;
    return QmvVersionSufficient(version, required) ? QMV_OK : QMV_VERSION_TOO_OLD;
}

int GetParameter_X(QmvLink &link, const QByteArray &job)
{
    return LoggedJobCommand(link, "GetParameter_X", 'm', job);
}

int SetParameter_X(QmvLink &link, const QByteArray &job)
{
    // Only the set-job command maps the 0x1B refusal to QMV_NO_FREE_SET_GET_JOB.
    return LoggedJobCommand(link, "SetParameter_X", 'n', job, QmvByte::NoFreeJob,
                            QMV_NO_FREE_SET_GET_JOB);
}

int DefineSource_X(QmvLink &link, const QByteArray &radioCode)
{
    // A 0x04 reply to the source definition maps to QMV_NO_SET_GET_JOB_FOUND.
    return LoggedJobCommand(link, "DefineSource_X", 'i', radioCode, QmvByte::NoJobFound,
                            QMV_NO_SET_GET_JOB_FOUND);
}

int PollGetStatus_X(QmvLink &link, QByteArray &status)
{
    return PollStatus(link, "PollGetStatus_X", "M", status);
}

int PollSetParameter_X(QmvLink &link, QByteArray &status)
{
    return PollStatus(link, "PollSetParameter_X", "N", status);
}

int GetData_X(QmvLink &link, QByteArray &record)
{
    QmvReply reply;
    // expected 2 awaits a frame, but a single byte that is not STX still ends the wait and is
    // returned as length 1.
    const int length = Transact(link, "x", reply, 2);
    // A one-byte reply of any value ends the data.
    if (length == 1) {
        record.clear();
        WriteLine("GetData_X", QByteArray(), QMV_NO_DATA);
        return QMV_NO_DATA;
    }
    // An out-of-range length returns without a debug line and leaves record as it was.
    if (length < RecordMinLength || length > RecordMaxLength)
        return QMV_NO_DATA;
    record = QByteArray(reply.data(), length);
    WriteLine("GetData_X", record, QMV_OK);
    return QMV_OK;
}
