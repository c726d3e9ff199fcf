#pragma once

#include <chrono>
#include <optional>

class QTimer;
struct QmvLink;

// How a wait for the transmitter ended. The values are the wait dialog's modal results.
enum class WaitEnd {
    JobsDone = 1,
    JobsFailed = 2,
    UserAborted = 3,
    GaveUp = 5,
    QmvGone = 6,   // the QMV vanished during the wait
    NoAnswer = 7,  // the QMV stopped giving a job status that means anything
};

// The job poll state machine. While a wait is shown, each tick asks the QMV for the status of the
// queued jobs and tells whether the wait ends: done, failed, given up (or too many still-waiting
// answers), or no status worth the name for too long.
class JobPoller
{
public:
    // The poll states, with the numbers the job poll timer's Tag has always held.
    enum class State : int {
        PollIdle = 0,
        PollSetJobs = 200,
        PollGetJobsStart = 300,
        PollGetJobs = 301,
    };
    static constexpr std::chrono::milliseconds Interval{500};
    // Still-waiting answers after which a wait gives up: for get jobs about 15 s, for set jobs,
    // which the user sets going with a second press, two minutes.
    static constexpr int MaxWaitingStatuses = 30;
    static constexpr int MaxSetJobWaitingStatuses = 240;
    // Polls in a row without a status the QMV defines (no reply, a spoilt one, an unknown value,
    // as after a DefineSource_X that never arrived): about ten seconds.
    static constexpr int MaxPollsWithoutStatus = 20;

    explicit JobPoller(QmvLink &link) : m_link(link) {}

    void Start(State state)
    {
        m_state = state;
        m_statusPollCount = 0;
        m_pollsWithoutStatus = 0;
    }
    void Stop() { m_state = State::PollIdle; }
    State CurrentState() const { return m_state; }
    bool IsIdle() const { return m_state == State::PollIdle; }

    // One tick: how the wait ends, or nothing while it goes on. A tick while another transaction
    // waits for its reply asks nothing; so does a tick in PollIdle, after which the caller stops
    // its timer.
    std::optional<WaitEnd> Tick();
    // A tick of a wait's timer: Tick, and the timer stopped once the poller is idle.
    std::optional<WaitEnd> TimerTick(QTimer &timer);

private:
    // status: the polled value, -1 when the poll brought none; waitingLimit: the still-waiting
    // answers after which the wait gives up.
    std::optional<WaitEnd> EndFor(int status, int waitingLimit);

    QmvLink &m_link;
    State m_state = State::PollIdle;
    int m_statusPollCount = 0;  // still-waiting answers
    int m_pollsWithoutStatus = 0;
};

// Polls in a state from construction to the end of the scope, however the scope is left.
class ActivePolling
{
public:
    ActivePolling(JobPoller &poller, JobPoller::State state) : m_poller(poller) { m_poller.Start(state); }
    ~ActivePolling() { m_poller.Stop(); }
    ActivePolling(const ActivePolling &) = delete;
    ActivePolling &operator=(const ActivePolling &) = delete;

private:
    JobPoller &m_poller;
};
