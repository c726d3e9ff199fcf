#include "device/jobpoller.h"

#include "device/frmreceiveradio.h"
#include "link/qmvcommands.h"
#include "model/progdata.h"

#include <QTimer>

namespace {
// Job status values of the QMV.
constexpr int StatusWaiting = 0x02;
constexpr int StatusDone = 0x03;
constexpr int StatusFailed = 0x04;
constexpr int StatusGaveUp = 0x05;
constexpr qsizetype StatusTextLength = 2;
} // namespace

JobPoller::JobPoller(QTimer &timer, int &state, QmvLink &link, TfrmReceiveRadio &wait)
    : m_timer(timer), m_state(state), m_link(link), m_wait(wait)
{
}

void JobPoller::Start(State state)
{
    m_state = state;
    m_timer.setInterval(Interval);
    m_timer.start();
}

void JobPoller::Stop()
{
    m_state = PollIdle;
    m_timer.stop();
}

void JobPoller::Tick()
{
    // A poll cannot start while another transaction waits for its reply.
    if (IsTransactionRunning(m_link))
        return;
    switch (m_state) {
    case PollGetJobsStart:
        m_statusPollCount = 0;
        m_state = PollGetJobs;
        PollGetJobStatus();
        break;
    case PollGetJobs:
        PollGetJobStatus();
        break;
    case PollSetJobs:
        PollSetJobStatus();
        break;
    default:
        m_timer.stop();
        break;
    }
}

int JobPoller::StatusValue(int result, const QByteArray &status)
{
    if (result != QMV_OK || status.size() != StatusTextLength)
        return -1;
    return ProgData::HexPairToByte(status.at(0), status.at(1));
}

void JobPoller::PollGetJobStatus()
{
    QByteArray status;
    const int value = StatusValue(PollGetStatus_X(m_link, status), status);
    if (value == StatusWaiting) {
        if (++m_statusPollCount > MaxWaitingStatuses)
            EndWait(TfrmReceiveRadio::mrIgnore);
        return;
    }
    EndWaitFor(value);
}

void JobPoller::PollSetJobStatus()
{
    QByteArray status;
    EndWaitFor(StatusValue(PollSetParameter_X(m_link, status), status));
}

void JobPoller::EndWaitFor(int status)
{
    switch (status) {
    case StatusDone:
        EndWait(TfrmReceiveRadio::mrOk);
        break;
    case StatusFailed:
        EndWait(TfrmReceiveRadio::mrCancel);
        break;
    case StatusGaveUp:
        EndWait(TfrmReceiveRadio::mrIgnore);
        break;
    default:
        break;
    }
}

void JobPoller::EndWait(int result)
{
    // The user may have ended the wait while the poll waited for its reply; the first answer stands.
    if (m_wait.isVisible())
        m_wait.done(result);
}
