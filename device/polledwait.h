#pragma once

#include "device/jobpoller.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <optional>

// One wait for the transmitter without a dialog of its own: an event loop that asks the poller
// every JobPoller::Interval and ends with the first end, a poll's or one given from outside (the
// user's abort, a time limit). The command line and the series dialog wait with it.
class PolledWait : public QObject
{
public:
    explicit PolledWait(JobPoller &poller);

    // Runs until the wait ends; an end given before it runs ends it at once.
    WaitEnd Run();
    // The first end stands: the user may abort while a poll waits for its reply.
    void End(WaitEnd end);

private:
    void Poll();

    JobPoller &m_poller;
    QEventLoop m_loop;
    QTimer m_timer;
    std::optional<WaitEnd> m_end;
};
