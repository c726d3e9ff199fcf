/*
 * Simulates a QMV. receive cuts the PC's bytes into STX…ETX frames and passes each valid payload
 * to handlePayload, which logs it, applies faults and replies armed for its prefix, and then
 * vanishes, drops the command or answers it. answer dispatches on the first payload byte, and
 * sendReply distorts the reply with pending faults before SimReplyPacer emits it through output. A
 * wait starts when a source is defined and ends with a press, a JobsFail or GiveUp fault, or the
 * give-up timer; the auto-press timer can press for the tester. Faults are one-shot list entries,
 * so injecting one twice affects two replies.
 */
#include "sim/qmvsimulator.h"

#include "link/qmvcommands.h"
#include "link/qmvframe.h"
#include "sim/simtransport.h"

#include <QPointer>

#include <algorithm>

namespace {

// Input beyond this without an ETX is thrown away, so bytes with no terminator cannot grow m_input
// without bound.
constexpr int InputLimit = 256;
constexpr int OverLongData = 300;
constexpr std::chrono::milliseconds DefaultGiveUp{60000};
constexpr std::chrono::milliseconds Immediately{0};
// A source of "FFFF" accepts any transmitter; transmitterFor picks the first one, and autoPress
// rotates through them.
const QByteArray AnyTransmitter = "FFFF";
const QByteArray Garbage("\x15Z\x00", 3);

void StartUnlessNever(QTimer &timer, std::chrono::milliseconds delay)
{
    // A negative delay such as Never leaves the timer stopped.
    if (delay >= std::chrono::milliseconds::zero())
        timer.start(delay);
}

QByteArray Bare(char byte)
{
    return QByteArray(1, byte);
}

// Takes from armed the first entry whose prefix payload begins with.
template <typename T>
std::optional<T> TakeArmed(QList<std::pair<QByteArray, T>> &armed, const QByteArray &payload)
{
    // The first match in arming order wins, and it is removed, so each armed entry fires once.
    const auto found = std::find_if(armed.begin(), armed.end(),
                                    [&payload](const auto &entry) { return payload.startsWith(entry.first); });
    if (found == armed.end())
        return std::nullopt;
    T value = std::move(found->second);
    armed.erase(found);
    return value;
}

} // namespace

QmvSimulator::QmvSimulator(QObject *parent)
    : QObject(parent), m_giveUpDelay(DefaultGiveUp)
{
    m_autoPressTimer.setSingleShot(true);
    m_giveUpTimer.setSingleShot(true);
    connect(&m_autoPressTimer, &QTimer::timeout, this, &QmvSimulator::autoPress);
    connect(&m_giveUpTimer, &QTimer::timeout, this, [this] { finishWait(SimJobQueue::GaveUp); });
    connect(&m_pacer, &SimReplyPacer::output, this, &QmvSimulator::output);
}

int QmvSimulator::addTransmitter(const QByteArray &image)
{
    const std::optional<SimTransmitter> transmitter = SimTransmitter::fromImage(image);
    if (!transmitter)
        return -1;
    m_transmitters.append(*transmitter);
    return static_cast<int>(m_transmitters.size()) - 1;
}

bool QmvSimulator::loadTransmitter(const QString &path, const QByteArray &radioId)
{
    std::optional<SimTransmitter> transmitter = SimTransmitter::fromFile(path);
    // A radio ID that setRadioId refuses rejects the whole file, and nothing is added.
    if (!transmitter || (!radioId.isEmpty() && !transmitter->setRadioId(radioId)))
        return false;
    m_transmitters.append(*transmitter);
    return true;
}

int QmvSimulator::transmitterCount() const
{
    return static_cast<int>(m_transmitters.size());
}

QByteArray QmvSimulator::transmitterMemory(int index) const
{
    // QList::value returns a default-constructed transmitter for an out-of-range index, so this
    // yields that transmitter's memory.
    return m_transmitters.value(index).memory();
}

void QmvSimulator::overwriteTransmitterMemory(int index, int address, const QByteArray &bytes)
{
    if (index >= 0 && index < m_transmitters.size())
        m_transmitters[index].write(address, bytes);
}

QByteArray QmvSimulator::transmitterId(int index) const
{
    return index >= 0 && index < m_transmitters.size() ? m_transmitters.at(index).radioId()
                                                       : QByteArray();
}

void QmvSimulator::setVersion(const QByteArray &version)
{
    m_version = version;
}

void QmvSimulator::setJobCapacity(int jobs)
{
    m_getJobs.setCapacity(jobs);
    m_setJobs.setCapacity(jobs);
}

void QmvSimulator::setAutoPressDelay(std::chrono::milliseconds delay)
{
    m_autoPressDelay = delay;
}

void QmvSimulator::setGiveUpDelay(std::chrono::milliseconds delay)
{
    m_giveUpDelay = delay;
}

void QmvSimulator::injectFault(Fault fault)
{
    // While a wait runs, JobsFail and GiveUp end it at once; otherwise they are queued for the
    // next defineSource or reply.
    if (fault == Fault::JobsFail && isWaiting())
        finishWait(SimJobQueue::Failed);
    else if (fault == Fault::GiveUp && isWaiting())
        finishWait(SimJobQueue::GaveUp);
    else
        m_faults.append(fault);
}

void QmvSimulator::vanishAfterRecords(int records)
{
    m_recordsBeforeVanish = records;
}

void QmvSimulator::clearFaults()
{
    m_faults.clear();
    m_armedFaults.clear();
    m_armedReplies.clear();
    m_recordsBeforeVanish.reset();
    // openFailureChanged fires with None, which makes PtyServer release any held or locked port.
    setOpenFailure(QmvOpenFailure::None);
}

void QmvSimulator::replaceNextReply(const QByteArray &bytes)
{
    m_scriptedReply = bytes;
}

void QmvSimulator::replaceReplyAt(const QByteArray &prefix, const QByteArray &bytes)
{
    m_armedReplies.append({prefix, bytes});
}

bool QmvSimulator::press(const QByteArray &radioId)
{
    // Without a radioId the source chooses the transmitter; given IDs are compared in upper case.
    SimTransmitter *transmitter = transmitterFor(radioId.isEmpty() ? m_source : radioId.toUpper());
    // A press for another transmitter is refused: with source "1234", press("5678") returns false
    // even if 5678 exists.
    if (!isWaiting() || !transmitter
        || (m_source != AnyTransmitter && transmitter->radioId() != m_source))
        return false;
    const QByteArray pressed = transmitter->radioId();
    // Stopping the timers keeps a pending auto-press or give-up from firing after this press.
    stopTimers();
    m_setJobs.run(*transmitter);
    m_getJobs.run(*transmitter);
    emit buttonPressed(pressed);
    return true;
}

bool QmvSimulator::isWaiting() const
{
    return m_getJobs.status() == SimJobQueue::Waiting || m_setJobs.status() == SimJobQueue::Waiting;
}

QString QmvSimulator::statusReport() const
{
    QStringList transmitters;
    for (const SimTransmitter &transmitter : m_transmitters)
        transmitters.append(QString::fromLatin1(transmitter.radioId()) + QStringLiteral(" (type ")
                            + QString::number(transmitter.firmwareType()) + QLatin1Char(')'));
    const auto jobs = [](const char *kind, const SimJobQueue &queue) {
        return QLatin1String(kind) + QStringLiteral(" jobs ") + QString::number(queue.size())
            + QStringLiteral(" status ") + QString::fromLatin1(queue.statusText());
    };
    return QStringLiteral("version ") + QString::fromLatin1(m_version) + QStringLiteral("; transmitters ")
        + transmitters.join(QStringLiteral(", ")) + QStringLiteral("; ") + jobs("get", m_getJobs)
        + QStringLiteral("; ") + jobs("set", m_setJobs) + QStringLiteral("; source ")
        + (m_source.isEmpty() ? QStringLiteral("none") : QString::fromLatin1(m_source))
        + (m_plugged ? QStringLiteral("; plugged in") : QStringLiteral("; unplugged"));
}

QList<QByteArray> QmvSimulator::payloads() const
{
    return m_payloads;
}

void QmvSimulator::clearPayloads()
{
    m_payloads.clear();
}

bool QmvSimulator::isPlugged() const
{
    return m_plugged;
}

void QmvSimulator::plugIn()
{
    m_plugged = true;
}

void QmvSimulator::setOpenFailure(QmvOpenFailure kind, const QString &reason)
{
    m_openFailure = kind == QmvOpenFailure::None ? QmvPortProblem()
                                                 : QmvPortProblem{kind, QLatin1String(PortName), reason};
    emit openFailureChanged(kind);
}

QmvPortProblem QmvSimulator::openProblem() const
{
    // Unplugged outranks any configured failure.
    if (!m_plugged)
        return {QmvOpenFailure::NotFound, QString(), QStringLiteral("the simulated QMV is unplugged")};
    return m_openFailure;
}

QmvTransportFactory QmvSimulator::transportFactory()
{
    // QPointer lets a transport that outlives the simulator find null instead of a dangling
    // pointer.
    const QPointer<QmvSimulator> simulator(this);
    return [simulator]() -> std::unique_ptr<QmvTransport> {
        return std::make_unique<SimTransport>(simulator);
    };
}

void QmvSimulator::receive(const QByteArray &bytes)
{
    // Bytes arriving while unplugged are dropped, as on a cable with nothing at the end.
    if (!m_plugged)
        return;
    m_input.append(bytes);
    for (;;) {
        const qsizetype stx = m_input.indexOf(QmvFrame::Stx);
        // Everything before the next STX is discarded, or all of it when there is none.
        m_input.remove(0, stx < 0 ? m_input.size() : stx);
        const qsizetype etx = m_input.indexOf(QmvFrame::Etx);
        if (etx < 0) {
            if (m_input.size() > InputLimit)
                m_input.clear();
            return;
        }
        // The frame runs from STX through ETX inclusive; any bytes after it stay for the next pass
        // of the loop.
        const QByteArray frame = m_input.left(etx + 1);
        m_input.remove(0, etx + 1);
        // A frame the QMV cannot verify is not answered.
        if (IsValidQmvFrame(frame.constData(), static_cast<int>(frame.size())))
            handlePayload(frame.mid(1, frame.size() - QmvFrame::Overhead));
    }
}

void QmvSimulator::injectFaultAt(const QByteArray &prefix, Fault fault)
{
    m_armedFaults.append({prefix, fault});
}

void QmvSimulator::handlePayload(const QByteArray &payload)
{
    // Every verified payload is logged, even one that is then dropped or makes the QMV vanish.
    m_payloads.append(payload);
    // Armed faults are injected before the command is answered, so they act on this very reply.
    if (const std::optional<Fault> fault = TakeArmed(m_armedFaults, payload))
        injectFault(*fault);
    if (std::optional<QByteArray> reply = TakeArmed(m_armedReplies, payload))
        m_scriptedReply = std::move(reply);
    // Vanishing takes precedence: the command gets no reply, and DropCommand stays pending.
    if (vanishesAt(payload))
        vanish();
    else if (!takeFault(Fault::DropCommand))
        sendReply(answer(payload));
}

bool QmvSimulator::vanishesAt(const QByteArray &payload)
{
    if (takeFault(Fault::Vanish))
        return true;
    if (payload.startsWith('i'))
        return takeFault(Fault::VanishAtSource);
    // An empty optional compares unequal to 0. vanishAfterRecords(2) counts down 2→1→0 over two
    // delivered records, and the third "x" vanishes.
    if (payload == "x" && m_recordsBeforeVanish == 0) {
        m_recordsBeforeVanish.reset();
        return true;
    }
    return false;
}

void QmvSimulator::vanish()
{
    m_plugged = false;
    m_input.clear();
    m_pacer.clear();
    // vanished is emitted on the next event-loop turn rather than inside receive.
    QTimer::singleShot(0, this, &QmvSimulator::vanished);
}

QmvSimulator::Reply QmvSimulator::answer(const QByteArray &payload)
{
    if (payload.isEmpty())
        return {Bare(Nak)};
    const char command = payload.at(0);
    const QByteArray argument = payload.mid(1);
    switch (command) {
    case 'v':
        return {QmvFrameOf(m_version), true};
    case 's':
        stopTimers();
        // Stopping the timers cancels the automatic press and give-up, but the wait itself goes
        // on.
        return {Bare(QmvByte::Ack)};
    case 'h':
        // Acknowledged only with exactly one argument byte, as in "h1".
        return {Bare(argument.size() == 1 ? QmvByte::Ack : Nak)};
    case 'm':
        // A full get-job list answers Nak; a full set-job list answers NoFreeJob.
        return addJob(m_getJobs, argument, Nak);
    case 'n':
        return addJob(m_setJobs, argument, QmvByte::NoFreeJob);
    case 'i':
        return defineSource(argument);
    case 'M':
        return {QmvFrameOf(m_getJobs.statusText()), true};
    case 'N':
        return {QmvFrameOf(m_setJobs.statusText()), true};
    case 'x':
        return nextRecord();
    default:
        return {Bare(Nak)};
    }
}

QmvSimulator::Reply QmvSimulator::addJob(SimJobQueue &queue, const QByteArray &job, char fullByte)
{
    if (job.isEmpty()) {
        // An empty argument clears this queue; the timers stop only if the other queue is not
        // waiting either.
        queue.reset();
        if (!isWaiting())
            stopTimers();
        return {Bare(QmvByte::Ack)};
    }
    switch (queue.add(job)) {
    case SimJobQueue::AddResult::Added: return {Bare(QmvByte::Ack)};
    case SimJobQueue::AddResult::Full: return {Bare(fullByte)};
    case SimJobQueue::AddResult::Malformed: break;
    }
    return {Bare(Nak)};
}

QmvSimulator::Reply QmvSimulator::defineSource(const QByteArray &radioCode)
{
    // Only four upper-case hex digits survive the hex round trip unchanged: "12ab" becomes "12AB"
    // and is refused.
    if (radioCode.size() != 4 || QByteArray::fromHex(radioCode).toHex().toUpper() != radioCode)
        return {Bare(Nak)};
    // Short-circuiting means RefuseSource is consumed only when jobs exist, so with empty queues
    // it stays pending.
    if ((m_getJobs.isEmpty() && m_setJobs.isEmpty()) || takeFault(Fault::RefuseSource))
        return {Bare(QmvByte::NoJobFound)};
    m_source = radioCode;
    // Both queues begin waiting, even when one of them holds no jobs.
    m_getJobs.beginWait();
    m_setJobs.beginWait();
    // A pending JobsFail or GiveUp ends the new wait at once, yet the command is still
    // acknowledged.
    if (takeFault(Fault::JobsFail)) {
        finishWait(SimJobQueue::Failed);
    } else if (takeFault(Fault::GiveUp)) {
        finishWait(SimJobQueue::GaveUp);
    } else {
        StartUnlessNever(m_autoPressTimer, m_autoPressDelay);
        StartUnlessNever(m_giveUpTimer, m_giveUpDelay);
    }
    return {Bare(QmvByte::Ack)};
}

QmvSimulator::Reply QmvSimulator::nextRecord()
{
    // Records are handed out only once the get jobs are done.
    const QByteArray record = m_getJobs.status() == SimJobQueue::Done ? m_getJobs.takeRecord()
                                                                       : QByteArray();
    if (record.isEmpty())
        return {Bare(QmvByte::NoJobFound)};
    // The countdown drops only when a record is delivered; an empty optional is not greater than
    // 0.
    if (m_recordsBeforeVanish > 0)
        --*m_recordsBeforeVanish;
    return {QmvFrameOf(record), true};
}

void QmvSimulator::sendReply(Reply reply)
{
    if (m_scriptedReply) {
        // A scripted reply is marked unframed, so WrongChecksum and BareByte stay pending for a
        // later framed reply.
        reply = {*m_scriptedReply, false};
        m_scriptedReply.reset();
    }
    if (takeFault(Fault::NoReply))
        return;
    if (reply.framed && takeFault(Fault::WrongChecksum))
        reply.bytes[reply.bytes.size() - 2] = reply.bytes.at(reply.bytes.size() - 2) == '0' ? '1' : '0';
    if (reply.framed && takeFault(Fault::BareByte))
        reply.bytes = Bare(QmvByte::Ack);
    // OverLong replaces any reply, framed or not, including a bare byte.
    if (takeFault(Fault::OverLong))
        reply.bytes = QmvFrameOf(QByteArray(OverLongData, 'A'));
    if (takeFault(Fault::GarbageBeforeStx))
        reply.bytes.prepend(Garbage);
    std::chrono::milliseconds delay = takeFault(Fault::LateReply) ? LateReply : Immediately;
    if (takeFault(Fault::StrayBytesFirst)) {
        // The stray bytes go at the reply's delay, and the reply follows a TrickleGap after them.
        m_pacer.send(Garbage, delay, Immediately);
        delay = TrickleGap;
    }
    if (takeFault(Fault::SplitReply)) {
        // A 7-byte reply is sent as 3 bytes, then 4 bytes a TrickleGap later.
        const qsizetype half = reply.bytes.size() / 2;
        m_pacer.send(reply.bytes.left(half), delay, Immediately);
        m_pacer.send(reply.bytes.mid(half), TrickleGap, Immediately);
        return;
    }
    std::chrono::milliseconds gap = Immediately;
    // When both are pending, Trickle wins and TrickleSlow waits for a later reply.
    if (takeFault(Fault::Trickle))
        gap = TrickleGap;
    else if (takeFault(Fault::TrickleSlow))
        gap = TrickleSlowGap;
    m_pacer.send(reply.bytes, delay, gap);
}

bool QmvSimulator::takeFault(Fault fault)
{
    // Removes a single occurrence, so a duplicate fault stays queued for the next reply.
    return m_faults.removeOne(fault);
}

void QmvSimulator::finishWait(SimJobQueue::Status status)
{
    stopTimers();
    m_getJobs.finish(status);
    m_setJobs.finish(status);
}

void QmvSimulator::stopTimers()
{
    m_autoPressTimer.stop();
    m_giveUpTimer.stop();
}

void QmvSimulator::autoPress()
{
    // With a specific source or no transmitters, press uses the source, and press refuses when no
    // transmitter is found.
    if (m_source != AnyTransmitter || m_transmitters.isEmpty()) {
        press();
        return;
    }
    // The counter persists across waits: with three transmitters the turns run 0, 1, 2, 0.
    const int turn = m_autoPressTurn++ % static_cast<int>(m_transmitters.size());
    press(m_transmitters.at(turn).radioId());
}

SimTransmitter *QmvSimulator::transmitterFor(const QByteArray &radioId)
{
    if (radioId == AnyTransmitter)
        return m_transmitters.isEmpty() ? nullptr : &m_transmitters.first();
    const auto found = std::find_if(m_transmitters.begin(), m_transmitters.end(),
                                    [&radioId](const SimTransmitter &t) { return t.radioId() == radioId; });
    return found == m_transmitters.end() ? nullptr : &*found;
}
