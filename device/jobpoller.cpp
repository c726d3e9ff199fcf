#include "device/jobpoller.h"

#include "ui/frmreceiveradio.h"
#include "link/qmvcommands.h"
#include "model/progdata.h"

#include <QTimer>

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
    if (result != QMV_OK || status.size() != QmvJobStatus::TextLength)
        return -1;
    return ProgData::HexPairToByte(status.at(0), status.at(1));
}

void JobPoller::PollGetJobStatus()
{
    QByteArray status;
    const int value = StatusValue(PollGetStatus_X(m_link, status), status);
    if (value == QmvJobStatus::Waiting) {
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
    case QmvJobStatus::Done:
        EndWait(TfrmReceiveRadio::mrOk);
        break;
    case QmvJobStatus::Failed:
        EndWait(TfrmReceiveRadio::mrCancel);
        break;
    case QmvJobStatus::GaveUp:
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
