#pragma once

#include "device/deviceoutcome.h"
#include "device/jobpoller.h"

#include <optional>

// Which wait for the transmitter's button an operation is in; the front end words it
// (PromptFor) in the language it speaks.
struct WaitPrompt
{
    enum class Picture { None = 0, Standard = 1, Id = 2 };

    DeviceOperation operation;       // Capture alone: the title shown stays
    bool capture = false;            // the first press, which tells the QMV the radio code
    std::optional<Picture> picture;  // none: as before
    bool centre = false;             // centre over the main window again
};

// Waiting for the transmitter: a front end shows the prompt, asks the poller every
// JobPoller::Interval (JobPoller::TimerTick) and ends the wait when a poll answers with an end,
// or when the user aborts. The wait dialog with the job poll timer is one; the command line's
// terminal and the series dialog are others.
class TransmitterWait
{
public:
    virtual WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) = 0;

protected:
    ~TransmitterWait() = default;
};
