#include "link/qmvlink.h"

#include "link/debuglog.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 DrainChunk = 256;
// How long the line may go on talking after a spoilt reply before the next command is sent anyway.
constexpr int MaxSettleSteps = 5;

class BusyGuard
{
public:
    explicit BusyGuard(QmvLink &link) : m_link(link) { m_link.busy = true; }
    ~BusyGuard() { m_link.busy = false; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    QmvLink &m_link;
};

// Late or unsolicited bytes must not be taken for the next reply.
void Drain(QmvTransport &transport)
{
    char scratch[DrainChunk];
    qint64 waiting = 0;
    while ((waiting = transport.bytesWaiting()) > 0) {
        if (transport.read(scratch, std::min(waiting, DrainChunk)) <= 0)
            break;
    }
    transport.clearInput();
}

// After a missing or spoilt reply, waits until the line has been quiet for a chunk wait, throwing
// away what comes: a late reply, or the frame behind stray bytes, would otherwise be taken for the
// next command's reply, and every reply after it for the one before.
void Settle(QmvTransport &transport)
{
    for (int step = 0; step < MaxSettleSteps && transport.waitForData(QmvChunkWait); ++step)
        Drain(transport);
}

bool IsComplete(const char *bytes, int count, int expected)
{
    if (expected <= 1)
        return count >= expected;
    if (count == 0)
        return false;
    // Bytes that do not begin with STX never become a frame: a bare byte is all there is, and
    // stray bytes spoil the frame behind them, which the next command's drain removes.
    if (bytes[0] != QmvFrame::Stx)
        return true;
    const char *end = bytes + count;
    return std::find(bytes + 1, end, QmvFrame::Etx) != end;
}

bool WaitStep(QmvTransport *transport, std::chrono::milliseconds wait)
{
    return transport && transport->waitForData(wait);
}

// A write that fails is not retried: the missing reply tells the caller. The trace hears of every
// payload, also one that never reached the QMV because its port is closed or gone.
void SendFrame(QmvLink &link, QmvTransport *transport, const char *payload, int size)
{
    if (size == 0)
        return;
    const bool open = transport && transport->isOpen();
    if (open && link.unsettled)
        Settle(*transport);
    if (open) {
        // Bytes that came after the last reply was taken may still wait in the event queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        Drain(*transport);
    }
    link.frameLength = static_cast<std::uint8_t>(
        BuildQmvFrame(payload, size, link.frame, QmvFrame::BufferSize, link.frameChecksum));
    const bool written = open && transport->write(link.frame, link.frameLength);
    if (link.trace)
        link.trace({QmvTraceEvent::Kind::Sent, QByteArray(payload, size), written ? 1 : 0});
    if (open && !written)
        DebugOutput(QStringLiteral("QmvTransact(") + QString::fromLatin1(payload, size)
                    + QStringLiteral(") write failed: ") + transport->failureDetail());
}

const char *FailureName(QmvOpenFailure kind)
{
    switch (kind) {
    case QmvOpenFailure::None: return "none";
    case QmvOpenFailure::NotFound: return "not found";
    case QmvOpenFailure::AccessDenied: return "access denied";
    case QmvOpenFailure::Busy: return "busy";
    case QmvOpenFailure::Other: return "other";
    }
    return "";
}

int OpenFailed(QmvLink &link, const QmvPortProblem &problem, const QString &detail)
{
    link.openProblem = problem;
    DebugOutput(QStringLiteral("OpenQmv(") + problem.port + QStringLiteral(") --> QMV_OPEN_FAILED (")
                + QLatin1String(FailureName(problem.kind)) + QStringLiteral("): ") + detail);
    return 1;
}

} // namespace

int OpenQmv(QmvLink &link)
{
    if (link.transport) {
        link.transport->close();
        link.transport.reset();
    }
    link.openProblem = {};
    link.unsettled = false;
    std::unique_ptr<QmvTransport> transport = link.factory ? link.factory() : nullptr;
    if (!transport)
        return OpenFailed(link, {QmvOpenFailure::NotFound, {}, {}}, QStringLiteral("no transport"));
    const QmvPortProblem problem = transport->open();
    if (problem.kind != QmvOpenFailure::None)
        return OpenFailed(link, problem, transport->failureDetail());
    link.transport = std::move(transport);
    const QmvPortProblem settings = link.transport->configure();
    if (settings.kind != QmvOpenFailure::None)
        return OpenFailed(link, settings, link.transport->failureDetail());
    return 0;
}

void CloseQmv(QmvLink &link)
{
    link.openProblem = {};
    if (!link.transport)
        return;
    Drain(*link.transport);
    link.transport->close();
    link.transport.reset();
}

const QmvPortProblem &LastOpenProblem(const QmvLink &link)
{
    return link.openProblem;
}

bool IsQmvGone(const QmvLink &link)
{
    return link.transport && link.transport->isGone();
}

bool IsTransactionRunning(const QmvLink &link)
{
    return link.busy;
}

int QmvTransact(QmvLink &link, const QByteArray &command, QmvReply &reply,
                std::chrono::milliseconds firstWait, int expected)
{
    const int size = static_cast<int>(qstrnlen(command.constData(), command.size()));
    if (link.busy || size > QmvFrame::MaxPayload)
        return 0;
    const BusyGuard guard(link);
    const std::shared_ptr<QmvTransport> transport = link.transport;
    SendFrame(link, transport.get(), command.constData(), size);

    char received[QmvFrame::ReplySize];
    int count = 0;
    bool arrived = WaitStep(transport.get(), firstWait);
    while (arrived) {
        const qint64 room = QmvFrame::ReceiveRoom - count;
        count += static_cast<int>(transport->read(received + count,
                                                  std::min(room, transport->bytesWaiting())));
        received[count] = '\0';
        // A full buffer that is not yet a complete reply can never become a valid one.
        if (IsComplete(received, count, expected) || count == QmvFrame::ReceiveRoom)
            break;
        arrived = WaitStep(transport.get(), QmvChunkWait);
    }
    const int result = EvaluateQmvReply(received, count, reply);
    link.unsettled = result == 0 && size > 0;
    if (link.trace)
        link.trace({QmvTraceEvent::Kind::Received, QByteArray(received, count), result});
    return result;
}
