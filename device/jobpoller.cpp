#include "device/jobpoller.h"

#include "link/qmvcommands.h"
#include "model/progdata.h"

#include <QTimer>

std::optional<WaitEnd> JobPoller::TimerTick(QTimer &timer)
{
    if (IsIdle()) {
        timer.stop();
        return std::nullopt;
    }
    return Tick();
}

namespace {
// The status value of a poll answer, or -1 when the poll brought none.
int StatusValue(int result, const QByteArray &status)
{
    if (result != QMV_OK || status.size() != QmvJobStatus::TextLength)
        return -1;
    return ProgData::HexPairToByte(status.at(0), status.at(1));
}
} // namespace

std::optional<WaitEnd> JobPoller::Tick()
{
    // A poll cannot start while another transaction waits for its reply.
    if (IsTransactionRunning(m_link))
        return std::nullopt;
    QByteArray status;
    switch (m_state) {
    case State::PollGetJobsStart:
        m_state = State::PollGetJobs;
        [[fallthrough]];
    case State::PollGetJobs:
        return EndFor(StatusValue(PollGetStatus_X(m_link, status), status), MaxWaitingStatuses);
    case State::PollSetJobs:
        return EndFor(StatusValue(PollSetParameter_X(m_link, status), status), MaxSetJobWaitingStatuses);
    case State::PollIdle:
        break;
    }
    return std::nullopt;
}

std::optional<WaitEnd> JobPoller::EndFor(int status, int waitingLimit)
{
    // A vanished QMV answers no poll again: the wait ends now instead of asking the user to press.
    if (IsQmvGone(m_link))
        return WaitEnd::QmvGone;
    switch (status) {
    case QmvJobStatus::Waiting:
        m_pollsWithoutStatus = 0;
        return ++m_statusPollCount > waitingLimit ? std::optional(WaitEnd::GaveUp) : std::nullopt;
    case QmvJobStatus::Done:
        return WaitEnd::JobsDone;
    case QmvJobStatus::Failed:
        return WaitEnd::JobsFailed;
    case QmvJobStatus::GaveUp:
        return WaitEnd::GaveUp;
    default:
        return ++m_pollsWithoutStatus >= MaxPollsWithoutStatus ? std::optional(WaitEnd::NoAnswer) : std::nullopt;
    }
}
