#pragma once

#include "device/deviceoperator.h"
#include "device/transmitterwait.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class Interruption;
class PolledWait;
class Terminal;
class Texts;

// The terminal as the device operations' front end, where the window has its wait dialog and
// message boxes: prompts and what the user is told on the way go to stderr. A wait polls the QMV
// every JobPoller::Interval until a poll ends it, Ctrl+C aborts it or its time runs out. The time
// counts from the first prompt to press the button until a transmitter answers (however often
// the capture asks again), then afresh for the operation's own press. It asks no questions: a
// command settles them beforehand in its WriteRequest or by its arguments.
class DeviceTerminal : public QObject, public TransmitterWait, public DeviceOperator
{
public:
    // timeout: the time each wait may take; none: a wait lasts until a poll or Ctrl+C ends it.
    DeviceTerminal(Terminal &terminal, const Texts &texts, Interruption &interruption,
                   std::optional<std::chrono::milliseconds> timeout);

    // A wait ended because its time ran out; the operation saw that as the user's abort.
    bool TimedOut() const { return m_timedOut; }
    bool Interrupted() const;

    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override;
    // The command line asked for the new ID by naming it.
    bool ConfirmNewId(const QString &present, const QString &wanted) override;
    void TransmitterChosen(DeviceOperation operation, const QString &radioCode) override;
    void CaptureFailed(const OperationResult &result) override;

private:
    void ShowPrompt(const WaitPrompt &prompt);
    void TimeOut();
    void Interrupt();
    void EndWait(WaitEnd end);

    Terminal &m_terminal;
    const Texts &m_texts;
    Interruption &m_interruption;
    std::optional<std::chrono::milliseconds> m_timeout;
    std::optional<QDeadlineTimer> m_deadline;
    bool m_timedOut = false;
    QString m_title;
    QString m_shownPrompt;
    PolledWait *m_wait = nullptr;  // while a wait runs
};
