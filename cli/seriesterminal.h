#pragma once

#include "cli/deviceterminal.h"
#include "series/writeseries.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

#include <unistd.h>

class Interruption;
class Terminal;
class Texts;

// The terminal as the front end of a series (vantiro-cli series), where the window has its Write
// series dialog. On stderr: each unit's number and the radio ID the next new transmitter gets, the
// prompts, the transmitter on the bench before it is written, a turn that found no transmitter,
// the pauses (Retry or Finish) and the question about a transmitter the site log knows (Yes or
// No). On stdout: a line per unit, or a JSON object with --json. The answers are lines of the
// input: the language's word or its first letter, letter case ignored; Enter alone is Retry and
// No; the end of the input is Finish and No. Ctrl+C finishes the series: the wait in progress ends
// as the window's Abort does, its unit is logged, and a pause or question under way is answered
// Finish or No.
class SeriesTerminal : public QObject, public SeriesFrontEnd
{
public:
    // input: the file descriptor the answers come from.
    SeriesTerminal(Terminal &terminal, const Texts &texts, Interruption &interruption, int input = STDIN_FILENO);

    // The series shown: its next new radio ID; planned: its IDs come from a site plan.
    void Follow(const WriteSeries &series, bool planned);
    // The series finishes once units transmitters have answered.
    void FinishAfter(int units) { m_limit = units; }
    // Units as JSON objects, one a line.
    void PrintJson() { m_json = true; }

    const SeriesTally &Tally() const { return m_tally; }
    // The technician finished at a pause for the QMV.
    bool FinishedForQmv() const { return m_finishedForQmv; }

    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override;
    bool Finishing() const override;
    void TurnBegins(int number) override;
    bool Again(const SeriesUnit &unit, const LoggedUnit &earlier) override;
    void UnitAnswered(const SeriesUnit &unit) override;
    void UnitEnded(const SeriesUnit &unit, qint64 milliseconds) override;
    void TurnEnded(DeviceOperation operation, const OperationResult &ended) override;
    void RowsLogged() override;
    bool Pause(const RoundPause &pause) override;
    void Complete() override;

private:
    // The next line of the input, trimmed; nothing at its end or after Ctrl+C.
    std::optional<QString> ReadAnswer();
    // Asks until first (true) or second is chosen, or Enter alone gives enter. Nothing at the end
    // of the input or after Ctrl+C.
    std::optional<bool> Choose(const QString &first, const QString &second, bool enter);

    Terminal &m_terminal;
    const Texts &m_texts;
    Interruption &m_interruption;
    int m_input;
    QByteArray m_pending;  // read from the input, beyond the last answer
    bool m_inputEnded = false;
    std::optional<DeviceTerminal> m_device;  // the waits of the current turn, each prompt shown once
    const WriteSeries *m_series = nullptr;
    bool m_planned = false;
    std::optional<int> m_limit;
    bool m_json = false;
    SeriesTally m_tally;
    bool m_finishRequested = false;
    bool m_finishedForQmv = false;
    int m_unlogged = 0;  // units whose rows wait for the site log
};
