#pragma once

#include <QByteArray>

#include <chrono>

struct QmvLink;
class QTimer;
class TfrmReceiveRadio;

// The job poll timer's state machine. While a wait dialog is shown, each tick asks the QMV for
// the status of the queued jobs and ends the wait with the outcome: 1 done, 2 failed, 5 given up
// (or, for get jobs, more than MaxWaitingStatuses still-waiting answers).
class JobPoller
{
public:
    // The poll states, kept in the timer's Tag.
    enum State : int {
        PollIdle = 0,
        PollSetJobs = 200,
        PollGetJobsStart = 300,
        PollGetJobs = 301,
    };
    static constexpr int MaxWaitingStatuses = 30;
    static constexpr std::chrono::milliseconds Interval{500};

    JobPoller(QTimer &timer, int &state, QmvLink &link, TfrmReceiveRadio &wait);

    void Start(State state);
    // Back to PollIdle with the timer disabled.
    void Stop();
    void Tick();

private:
    void PollGetJobStatus();
    void PollSetJobStatus();
    // The status value of a poll answer, or -1 when the poll brought none.
    static int StatusValue(int result, const QByteArray &status);
    void EndWaitFor(int status);
    void EndWait(int result);

    QTimer &m_timer;
    int &m_state;
    QmvLink &m_link;
    TfrmReceiveRadio &m_wait;
    int m_statusPollCount = 0;
};

// Polls from construction to the end of the scope, however the scope is left.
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
