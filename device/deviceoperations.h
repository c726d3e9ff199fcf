#pragma once

#include "device/deviceoperator.h"
#include "device/deviceoutcome.h"
#include "device/jobpoller.h"
#include "device/transmitterwait.h"
#include "model/progdata.h"
#include "model/transfers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

struct QmvLink;
struct QmvPortProblem;

// What a write takes from the configuration it writes.
struct WriteRequest
{
    // When the transmitter answers with another radio ID than the configuration's.
    enum class IdPolicy {
        Ask,     // the operator decides: change it, keep it, or stop
        Change,  // write the configuration's ID (the caller said yes beforehand)
        Keep,    // never write the ID
        Refuse,  // stop with IdDiffers
    };
    // When the transmitter is of another firmware type than the configuration.
    enum class FirmwarePolicy { Ask, Refuse };

    QString radioIdText;  // the radio ID code the configuration names, as the editor shows it
    IdPolicy idPolicy = IdPolicy::Ask;
    int firmwareType = 0;      // the configuration's firmware type code; 0 when it names none
    QString firmwareTypeText;  // its name, as the question and the refusal show it
    FirmwarePolicy firmwarePolicy = FirmwarePolicy::Ask;
    // Puts the configuration into the image, after the capture stored the transmitter's
    // identification block there: -1 when it could, else the position that it could not convert.
    std::function<int(ImageBytes &image)> convert;
    // The unlock boxes checked (their objectNames): the fields they unlock are written too.
    QStringList unlocked;
};

// Why the QMV could not be opened, as an outcome whose values name the port.
OperationResult OutcomeOfOpenProblem(const QmvPortProblem &problem);

// The operations on a transmitter through the QMV, without any window: the radio code capture
// that each of them starts with, the read, the write and the change of the radio ID code. Their
// jobs are built from a parameter table's transfers (TransferPlan). Each runs to completion, waiting for the transmitter through TransmitterWait and asking the
// DeviceOperator, and returns how it ended; the front end shows that (MessageFor). On every way
// out, an error raised by a broken language text included, the poller is idle, the job list the
// operation opened is reset and the link is closed.
class DeviceOperations
{
public:
    // firmwareTypes: the coded list that names firmware types; table: the parameters whose bytes
    // the operations move.
    DeviceOperations(QmvLink &link, const QStringList &firmwareTypes, TransmitterWait &wait, DeviceOperator &person,
                     std::span<const Parameters::Parameter> table = Parameters::all());

    char SyncWordMode = '1';

    // Waits for any transmitter of a supported firmware type and stores its identification (the
    // bytes the table says the capture fetches, and its radio code) into data; the result names
    // its radio code. Every failure but the user's abort the operator hears of at once
    // (CaptureFailed). The code is kept as LastRadioCode: cleared when the user aborted or the QMV
    // failed during the wait, kept when the QMV is missing or too old, so that an operation goes
    // on with the transmitter of the capture before.
    // operation: whose capture it is, which titles its wait.
    OperationResult CaptureRadioCode(ProgData &data, DeviceOperation operation = DeviceOperation::Capture,
                                     std::optional<WaitPrompt::Picture> picture = {});
    // Captures, then reads the transmitter's configuration blocks into data. A read that does
    // not complete, however it ends, leaves data as it was.
    OperationResult ReadFromDevice(ProgData &data);
    // Reads the configuration blocks of the transmitter with radioCode into data without a
    // capture (one press), as a read does after its capture; how a write is checked. Data
    // changes only when the read completes.
    OperationResult ReadBack(ProgData &data, const QString &radioCode);
    // Captures, then writes the request's configuration blocks into the transmitter.
    OperationResult WriteToDevice(ProgData &data, const WriteRequest &request);
    // Captures, then gives the transmitter the new code (four hex digits, neither 0000 nor FFFF):
    // AlreadyHasId when it has that code, Stopped when the operator does not confirm.
    OperationResult ChangeIdCode(ProgData &data, const QString &newCode);

    // Count and address as two hex digits each, then the count image bytes from address.
    static QByteArray SetJobText(const ImageBytes &image, int count, int address);
    // The blocks a write of request queues into a transmitter of a supported firmware type, in
    // their order; changeId: the radio ID is written too.
    QList<MemoryBlock> WrittenBlocks(const WriteRequest &request, bool changeId) const;

    // The radio code of the last capture that found a transmitter; empty when none did.
    const QString &LastRadioCode() const { return m_lastRadioCode; }
    JobPoller &Poller() { return m_poller; }
    // True from the start of an operation to its end, its waits and transactions included.
    bool Running() const { return m_running; }

    // Marks an operation as running for its scope, unless one already runs (a second command
    // can arrive while a transaction lets events through); test it before going on.
    class Claim
    {
    public:
        explicit Claim(DeviceOperations &operations)
            : m_operations(operations), m_owned(!std::exchange(operations.m_running, true))
        {
        }
        ~Claim()
        {
            if (m_owned)
                m_operations.m_running = false;
        }
        Claim(const Claim &) = delete;
        Claim &operator=(const Claim &) = delete;
        explicit operator bool() const { return m_owned; }

    private:
        DeviceOperations &m_operations;
        bool m_owned;
    };

private:
    // The capture that begins an operation: nothing when the operation goes on with the transmitter
    // chosen (the operator is told which and confirmed it), else how the operation ends.
    std::optional<OperationResult> Choose(ProgData &data, DeviceOperation operation,
                                          std::optional<WaitPrompt::Picture> picture, OperationResult &capture);
    WaitEnd Wait(JobPoller::State state, const WaitPrompt &prompt);
    // Stores the data records of a finished get batch; with rememberSender, the radio code of
    // each record becomes LastRadioCode.
    void FetchRecords(ProgData &data, bool rememberSender);
    // The part of a read after the capture.
    OperationResult ReadConfiguration(ProgData &data, const QString &radioCode, const OperationResult &capture);
    // Why the link could not be opened, as an outcome with the port's name for its message.
    OperationResult OpenFailure() const;
    OperationResult ReopenFailure(const OperationResult &capture) const;
    OperationResult JobsRefused() const;
    OperationResult SourceFailure(int status, DeviceOutcome unanswered) const;
    // How an operation whose wait ended so ends; unanswered: its outcome when the QMV stopped
    // giving a job status.
    static OperationResult Ended(WaitEnd end, DeviceOutcome unanswered);

    QmvLink &m_link;
    TransferPlan m_transfers;
    QString m_lastRadioCode;
    const QStringList &m_firmwareTypes;
    TransmitterWait &m_wait;
    DeviceOperator &m_person;
    JobPoller m_poller;
    bool m_running = false;
};
