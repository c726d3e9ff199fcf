#pragma once

// In-process QMV for tests:
//   QmvSimulator sim;  sim.addTransmitter(image);      // 256 bytes, radio ID at 0x30-0x31
//   sim.setAutoPressDelay(50ms);                       // or sim.press() / sim.press("1234")
//   QmvLink link;  link.factory = sim.transportFactory();
//   OpenQmv(link); ... DefineSource_X(link, "FFFF"); ... CloseQmv(link);
//   sim.payloads() == {"h1", "m", "m0808", ...};  sim.injectFault(QmvSimulator::Fault::NoReply);
//   sim.replaceNextReply(QByteArray("\x15"));   sim.transmitterMemory(0);
//   sim.setOpenFailure(QmvOpenFailure::Busy, "reason");   sim.vanishAfterRecords(2);

#include "link/qmvlink.h"
#include "sim/simjobqueue.h"
#include "sim/simreplypacer.h"
#include "sim/simtransmitter.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

// Speaks the QMV's command protocol: version, radio commands, get-job and set-job lists, the
// named source, job status and data records, served by virtual transmitters that wake when
// their button is pressed. Bytes from the PC go into receive(); replies leave through output().
class QmvSimulator : public QObject
{
    Q_OBJECT

public:
    // Reply faults apply to the next reply (WrongChecksum and BareByte to the next framed one).
    // StrayBytesFirst sends stray bytes and the reply a TrickleGap later; SplitReply sends the
    // reply in two halves a TrickleGap apart. JobsFail and GiveUp end the current wait, or the
    // next one at once, with status 04 / 05. Vanish unplugs the QMV when the next command
    // arrives, VanishAtSource when the next DefineSource_X command does, instead of answering it.
    // RefuseSource answers the next DefineSource_X with "no job found" however many jobs wait.
    // DropCommand loses the next command on its way: it is neither carried out nor answered.
    enum class Fault {
        NoReply, WrongChecksum, GarbageBeforeStx, Trickle, TrickleSlow, OverLong, BareByte,
        LateReply, JobsFail, GiveUp, Vanish, VanishAtSource, StrayBytesFirst, SplitReply, RefuseSource,
        DropCommand
    };

    static constexpr std::chrono::milliseconds TrickleGap{120};
    static constexpr std::chrono::milliseconds TrickleSlowGap{300};
    static constexpr std::chrono::milliseconds LateReply{400};
    // A delay that never ends: no automatic press, no giving up.
    static constexpr std::chrono::milliseconds Never{-1};
    static constexpr char Nak = 0x15;

    explicit QmvSimulator(QObject *parent = nullptr);

    // Index of the new transmitter, or -1 when image is not 256 bytes.
    int addTransmitter(const QByteArray &image);
    // radioId (four hex digits) replaces the ID stored in the file when given.
    bool loadTransmitter(const QString &path, const QByteArray &radioId = QByteArray());
    int transmitterCount() const;
    QByteArray transmitterMemory(int index) const;
    // Changes a transmitter's memory behind the QMV's back, as a failing memory cell would.
    void overwriteTransmitterMemory(int index, int address, const QByteArray &bytes);
    QByteArray transmitterId(int index) const;

    void setVersion(const QByteArray &version);
    void setJobCapacity(int jobs);
    // Press a button automatically this long after each wait begins (Never by default). For
    // "FFFF" the transmitters take turns, so a wrong one answering first is followed by the next.
    void setAutoPressDelay(std::chrono::milliseconds delay);
    // Report status 05 this long after a wait began without a press.
    void setGiveUpDelay(std::chrono::milliseconds delay);
    void injectFault(Fault fault);
    // Injects fault when the next command beginning with prefix arrives, just before it is
    // answered (prefix "x": the next GetData_X; "M": the next get-job poll).
    void injectFaultAt(const QByteArray &prefix, Fault fault);
    // Unplugs the QMV at the GetData_X command that follows the next records data records,
    // instead of answering it.
    void vanishAfterRecords(int records);
    // Takes back every fault not yet used, the pending vanish and the open failure.
    void clearFaults();
    // The next command is still carried out, but answered with exactly these bytes (none: no reply).
    void replaceNextReply(const QByteArray &bytes);
    // The same for the next command beginning with prefix.
    void replaceReplyAt(const QByteArray &prefix, const QByteArray &bytes);

    // Wakes the transmitter with radioId, or the one the source names (the first for "FFFF").
    // False when nothing waits or that transmitter is not the one the jobs are for.
    bool press(const QByteArray &radioId = QByteArray());
    bool isWaiting() const;
    // True while reply bytes are still on their way to the PC (a late or trickled reply).
    bool isSending() const { return !m_pacer.isIdle(); }
    QString statusReport() const;

    QList<QByteArray> payloads() const;
    void clearPayloads();

    bool isPlugged() const;
    void plugIn();
    // Every open fails with kind and reason until this is called with kind None. The port of the
    // in-process transport is named PortName.
    void setOpenFailure(QmvOpenFailure kind, const QString &reason = QString());
    // Why a transport cannot open the simulated QMV now (unplugged: not found); kind None when it can.
    QmvPortProblem openProblem() const;
    static constexpr const char *PortName = "in-process QMV simulator";
    QmvTransportFactory transportFactory();

    void receive(const QByteArray &bytes);

signals:
    void output(const QByteArray &bytes);
    void vanished();
    void openFailureChanged(QmvOpenFailure kind);
    void buttonPressed(const QByteArray &radioId);

private:
    struct Reply
    {
        QByteArray bytes;
        bool framed = false;
    };

    void handlePayload(const QByteArray &payload);
    bool vanishesAt(const QByteArray &payload);
    void vanish();
    Reply answer(const QByteArray &payload);
    Reply addJob(SimJobQueue &queue, const QByteArray &job, char fullByte);
    Reply defineSource(const QByteArray &radioCode);
    Reply nextRecord();
    void sendReply(Reply reply);
    bool takeFault(Fault fault);
    void finishWait(SimJobQueue::Status status);
    void stopTimers();
    void autoPress();
    SimTransmitter *transmitterFor(const QByteArray &radioId);

    QList<SimTransmitter> m_transmitters;
    SimJobQueue m_getJobs{SimJobQueue::Kind::Get};
    SimJobQueue m_setJobs{SimJobQueue::Kind::Set};
    QByteArray m_source;
    QByteArray m_version = "17-1.04.023";
    QList<Fault> m_faults;
    QList<std::pair<QByteArray, Fault>> m_armedFaults;  // prefix of the command that injects it
    std::optional<QByteArray> m_scriptedReply;
    QList<std::pair<QByteArray, QByteArray>> m_armedReplies;  // prefix of the command, its reply
    std::optional<int> m_recordsBeforeVanish;
    QList<QByteArray> m_payloads;
    QByteArray m_input;
    SimReplyPacer m_pacer;
    QTimer m_autoPressTimer;
    QTimer m_giveUpTimer;
    std::chrono::milliseconds m_autoPressDelay = Never;
    std::chrono::milliseconds m_giveUpDelay;
    int m_autoPressTurn = 0;
    bool m_plugged = true;
    QmvPortProblem m_openFailure;
};
