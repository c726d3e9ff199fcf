/*
 * Shows the device operations' prompts and notices on stderr and runs their waits:
 * WaitForTransmitter shows a prompt, then runs a PolledWait that a poll, the deadline timer or
 * Ctrl+C (the Interruption's requested signal) can end. TimeOut and Interrupt reach the wait
 * through m_wait, which is set only while Run executes. m_deadline is set at the first wait and
 * reset by TransmitterChosen, so one limit covers all the capture's waits and a fresh one covers
 * the operation's own press.
 */
#include "cli/deviceterminal.h"

#include "cli/interruption.h"
#include "cli/terminal.h"
#include "cli/texts.h"

#include "device/polledwait.h"
#include "lang/devicewording.h"

#include <QTimer>

DeviceTerminal::DeviceTerminal(Terminal &terminal, const Texts &texts, Interruption &interruption,
                               std::optional<std::chrono::milliseconds> timeout)
    : m_terminal(terminal), m_texts(texts), m_interruption(interruption), m_timeout(timeout)
{
    connect(&interruption, &Interruption::requested, this, &DeviceTerminal::Interrupt);
}

bool DeviceTerminal::Interrupted() const
{
    return m_interruption.IsRequested();
}

WaitEnd DeviceTerminal::WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller)
{
    // Ctrl+C between two waits ends the next one before it begins.
    if (Interrupted())
        return WaitEnd::UserAborted;
    ShowPrompt(prompt);
    // Set only when none is running yet, so with --timeout 30 a capture that asks three times
    // still has 30 seconds in all, not 30 per prompt.
    if (m_timeout && !m_deadline)
        m_deadline = QDeadlineTimer(*m_timeout);

    PolledWait wait(poller);
    m_wait = &wait;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &wait, [this] { TimeOut(); });
    if (m_deadline)
        deadline.start(std::chrono::ceil<std::chrono::milliseconds>(m_deadline->remainingTimeAsDuration()));
    const WaitEnd end = wait.Run();
    // Cleared before returning because wait is destroyed here, and a later Ctrl+C or timer must
    // find no wait to end.
    m_wait = nullptr;
    return end;
}

void DeviceTerminal::ShowPrompt(const WaitPrompt &prompt)
{
    const PromptTexts prompted = PromptFor(m_texts.Language(), prompt);
    if (!prompted.title.isEmpty())
        m_title = prompted.title;
    // The capture asks again each time the QMV gives up; the terminal says it once.
    const QString shown = m_texts.Cli(QStringLiteral("DEVICE-PROMPT_NN_NN_NN"),
                                      {m_title, prompted.groupCaption, prompted.action});
    if (shown == m_shownPrompt)
        return;
    m_shownPrompt = shown;
    m_terminal.Err(shown);
}

void DeviceTerminal::TimeOut()
{
    m_timedOut = true;
    m_terminal.Err(m_texts.Cli(QStringLiteral("DEVICE-NO_ANSWER_WITHIN_NN_SECONDS"),
                               {QString::number(double(m_timeout->count()) / 1000.0)}));
    EndWait(WaitEnd::UserAborted);
}

void DeviceTerminal::Interrupt()
{
    m_terminal.Err(m_texts.Cli(QStringLiteral("DEVICE-INTERRUPTED")));
    EndWait(WaitEnd::UserAborted);
}

void DeviceTerminal::EndWait(WaitEnd end)
{
    if (m_wait)
        m_wait->End(end);
}

bool DeviceTerminal::ConfirmNewId(const QString &, const QString &)
{
    return true;
}

void DeviceTerminal::TransmitterChosen(DeviceOperation, const QString &radioCode)
{
    m_terminal.Err(m_texts.Cli(QStringLiteral("DEVICE-TRANSMITTER_NN_ANSWERED"), {radioCode}));
    m_deadline.reset();
    // The next press is another one, even where a translation words both prompts alike.
    m_shownPrompt.clear();
}

void DeviceTerminal::CaptureFailed(const OperationResult &result)
{
    m_terminal.Err(m_texts.Outcome(DeviceOperation::Capture, result));
}
