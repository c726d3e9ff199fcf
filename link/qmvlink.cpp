#include "link/qmvlink.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 DrainChunk = 256;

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

bool IsComplete(const char *bytes, int count, int expected)
{
    if (expected > 1) {
        const char *end = bytes + count;
        return std::find(bytes, end, QmvFrame::Stx) != end
            && std::find(bytes, end, QmvFrame::Etx) != end;
    }
    return count >= expected;
}

bool WaitStep(QmvTransport *transport, std::chrono::milliseconds wait)
{
    return transport && transport->waitForData(wait);
}

void SendFrame(QmvLink &link, QmvTransport *transport, const char *payload, int size)
{
    if (size == 0 || !transport)
        return;
    Drain(*transport);
    link.frameLength = static_cast<std::uint8_t>(
        BuildQmvFrame(payload, size, link.frame, QmvFrame::BufferSize, link.frameChecksum));
    transport->write(link.frame, link.frameLength);
}

} // namespace

int OpenQmv(QmvLink &link)
{
    if (link.transport) {
        link.transport->close();
        link.transport.reset();
    }
    std::unique_ptr<QmvTransport> transport = link.factory ? link.factory() : nullptr;
    if (!transport || !transport->open())
        return 1;
    link.transport = std::move(transport);
    return link.transport->configure() == 0 ? 0 : 1;
}

void CloseQmv(QmvLink &link)
{
    if (!link.transport)
        return;
    Drain(*link.transport);
    link.transport->close();
    link.transport.reset();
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
    return EvaluateQmvReply(received, count, reply);
}
