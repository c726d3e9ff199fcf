/*
 * Turns SIGINT and SIGTERM into a Qt signal through a self-pipe. OnSignal writes one byte to the
 * pipe; the QSocketNotifier on the read end wakes the event loop, and readPipe drains the pipe and
 * emits requested(). The destructor restores the previous handlers before it closes the pipe.
 */
#include "cli/interruption.h"

#include "cli/command.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int InterruptSignals[] = {SIGINT, SIGTERM};

int SignalPipe[2] = {-1, -1};
std::atomic<int> SignalsReceived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");
struct sigaction PreviousActions[std::size(InterruptSignals)];

void OnSignal(int)
{
    // fetch_add returns the count before this signal, so it is 0 only for the first. Any later
    // signal ends the program with _exit, which, unlike exit, may be called from a handler.
    if (SignalsReceived.fetch_add(1) > 0)
        ::_exit(ExitStatus::Interrupted);
    // write may change errno, so it is restored for the code the signal interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

Interruption::Interruption()
{
    // The counter is global, so it is reset here in case an earlier instance counted signals.
    SignalsReceived = 0;
    // Without a pipe Ctrl+C keeps its default and ends the program at once.
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(SignalPipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &Interruption::readPipe);

    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls the signal interrupts resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i)
        ::sigaction(InterruptSignals[i], &action, &PreviousActions[i]);
}

Interruption::~Interruption()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < std::size(InterruptSignals); ++i)
        ::sigaction(InterruptSignals[i], &PreviousActions[i], nullptr);
    m_notifier.reset();
    ::close(SignalPipe[0]);
    ::close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

void Interruption::readPipe()
{
    char bytes[16];
    // The pipe is non-blocking, so the loop ends once the pipe is empty. Draining every byte keeps
    // the notifier from firing again for signals already seen.
    while (::read(SignalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // Several signals may each leave a byte, but requested() is emitted only once.
    if (m_requested)
        return;
    m_requested = true;
    emit requested();
}
