#pragma once

#include "device/jobpoller.h"

#include <QString>

#include <optional>

// What the user sees while an operation waits for the transmitter's button.
struct WaitPrompt
{
    enum class Picture { None = 0, Standard = 1, Id = 2 };

    QString title;                   // the operation; empty: as before
    QString groupCaption;
    QString action;                  // what to do now
    QString abortText;               // empty: as before
    std::optional<Picture> picture;  // none: as before
    bool centre = false;             // centre over the main window again
};


// Waiting for the transmitter: a front end shows the prompt, asks the poller every
// JobPoller::Interval and ends the wait when a poll answers with an end, or when the user aborts.
// The wait dialog with the job poll timer is one; the command line's terminal and the tests' own
// double are others.
class TransmitterWait
{
public:
    virtual WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) = 0;

protected:
    ~TransmitterWait() = default;
};
