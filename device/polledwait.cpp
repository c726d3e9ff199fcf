/*
 * Runs a nested event loop whose timer ticks the poller until the first end comes, from a poll or
 * from End.
 */
#include "device/polledwait.h"

PolledWait::PolledWait(JobPoller &poller) : m_poller(poller)
{
    connect(&m_timer, &QTimer::timeout, this, &PolledWait::Poll);
}

WaitEnd PolledWait::Run()
{
    if (!m_end) {
        m_timer.start(JobPoller::Interval);
        m_loop.exec();
        m_timer.stop();
    }
    // UserAborted if the loop returned without an end.
    return m_end.value_or(WaitEnd::UserAborted);
}

void PolledWait::End(WaitEnd end)
{
    if (m_end)
        return;
    m_end = end;
    m_loop.quit();
}

void PolledWait::Poll()
{
    if (const std::optional<WaitEnd> end = m_poller.TimerTick(m_timer))
        End(*end);
}
