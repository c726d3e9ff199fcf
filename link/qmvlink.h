#pragma once

#include "link/qmvframe.h"
#include "link/qmvtransport.h"
#include "link/serialtransport.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

inline constexpr std::chrono::milliseconds QmvFirstWait{250};
inline constexpr std::chrono::milliseconds QmvChunkWait{200};

using QmvTransportFactory = std::function<std::unique_ptr<QmvTransport>()>;

// What a link's trace hook is told: each payload as it is sent (or found unsendable), and each
// reply as it came back with its transaction's result.
struct QmvTraceEvent
{
    enum class Kind { Sent, Received };
    Kind kind;
    QByteArray bytes;
    int result = 0;   // Sent: 1 written to the port, 0 not (closed, gone, failed); Received: the result
};

// The connection to the QMV. It starts closed; every operation opens it at its start and closes
// it on every way out. factory decides what OpenQmv connects to: the serial port of the QMV
// by default, or e.g. an in-process simulator.
struct QmvLink
{
    QmvTransportFactory factory = &MakeSerialQmvTransport;
    // Shared so that a transaction keeps its channel alive when the link is closed during its wait.
    std::shared_ptr<QmvTransport> transport;
    char frame[QmvFrame::BufferSize] = {};
    std::uint8_t frameLength = 0;
    std::uint8_t frameChecksum = 0;
    bool busy = false;
    // The last reply was missing or spoilt, so the rest of it may still be on its way.
    bool unsettled = false;
    QmvPortProblem openProblem;
    // Optional: told of every payload sent and every reply received, e.g. to record the wire.
    std::function<void(const QmvTraceEvent &)> trace;
};

// 0 when the QMV was opened and configured, 1 (QMV_OPEN_FAILED) otherwise; a failure is
// written to the diagnostic log. A channel that opened but could not be configured stays open
// until CloseQmv or the next OpenQmv.
int OpenQmv(QmvLink &link);
// Drains and closes; safe on a closed link.
void CloseQmv(QmvLink &link);

// Why the last OpenQmv on link failed (kind None after a successful open or a CloseQmv).
const QmvPortProblem &LastOpenProblem(const QmvLink &link);

// True when the link was opened and its channel has since ended by itself (USB unplugged, read
// or resource error, descriptor closed) rather than by CloseQmv. OpenQmv and CloseQmv reset it.
bool IsQmvGone(const QmvLink &link);

bool IsTransactionRunning(const QmvLink &link);

// Sends command (up to its first zero byte; nothing when empty) as one frame and collects the
// reply. expected 1: a bare byte is awaited; 2 or more: a frame. Returns 0 (nothing usable),
// 1 (one byte, in reply[0]) or n (a valid frame's n data bytes, then a zero byte). Returns 0 at
// once when another transaction is waiting on the same link or the command does not fit a frame.
int QmvTransact(QmvLink &link, const QByteArray &command, QmvReply &reply,
                std::chrono::milliseconds firstWait, int expected);
