/*
 * Carries out the series' side of WriteSeries on a terminal: it shows each turn, each bench
 * read-out and each question on stderr, and prints one line or JSON object per finished unit on
 * stdout. Answers come from the input descriptor one line at a time. ReadAnswer buffers raw bytes
 * and waits in a nested event loop that ends when input is readable or Ctrl+C is requested.
 * UnitEnded adds to the tally and the count of unlogged rows, and Finishing reads these to tell
 * the series when to stop. Follow must come before the series runs so that TurnBegins can name the
 * next new radio ID, and every turn gets a fresh DeviceTerminal.
 */
#include "cli/seriesterminal.h"

#include "cli/interruption.h"
#include "cli/jsonoutput.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "series/serieswording.h"
#include "series/sitelogformat.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QSocketNotifier>

#include <cerrno>

namespace {
// Section of the language file that the series' prompts, words and buttons come from.
const QString Series = QStringLiteral("WRITE_SERIES");

// A button's text as a word to type: without its accelerator mark.
QString Word(const Texts &texts, const QString &section, const char *key)
{
    // Every '&' is removed, so a button text such as "&Retry" becomes "Retry", the word the user
    // types.
    return texts.Get(section, QLatin1String(key)).remove(u'&');
}

// Whether answer chooses word: the word itself or its first letter, letter case ignored.
bool Chooses(const QString &answer, const QString &word)
{
    // An empty word chooses nothing. "r", "R" and "RETRY" all choose "Retry", but "re" does not.
    // When both words share a first letter, Choose tests the first word before the second, so the
    // first word wins.
    return !word.isEmpty()
           && (answer.compare(word, Qt::CaseInsensitive) == 0
               || (answer.size() == 1 && answer.compare(word.left(1), Qt::CaseInsensitive) == 0));
}

QJsonValue TextOrNull(const QString &text)
{
    // An empty text becomes JSON null rather than "", so scripts can test for absence.
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}
} // namespace

SeriesTerminal::SeriesTerminal(Terminal &terminal, const Texts &texts, Interruption &interruption, int input)
    : m_terminal(terminal), m_texts(texts), m_interruption(interruption), m_input(input)
{
}

void SeriesTerminal::Follow(const WriteSeries &series, bool planned)
{
    m_series = &series;
    m_planned = planned;
}

WaitEnd SeriesTerminal::WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller)
{
    // A wait that comes before any TurnBegins still needs a DeviceTerminal, so one is made here on
    // demand.
    if (!m_device)
        m_device.emplace(m_terminal, m_texts, m_interruption, std::nullopt);
    return m_device->WaitForTransmitter(prompt, poller);
}

bool SeriesTerminal::Finishing() const
{
    // The limit is compared with the units tallied by UnitEnded. With FinishAfter(3), the series
    // is finishing once the third unit has ended.
    return m_finishRequested || m_interruption.IsRequested() || (m_limit && m_tally.units >= *m_limit);
}

void SeriesTerminal::TurnBegins(int number)
{
    // Each turn's prompts are shown afresh, the same as the last turn's too.
    m_device.emplace(m_terminal, m_texts, m_interruption, std::nullopt);
    m_terminal.Err(m_texts.Format(Series, QStringLiteral("GROUP-TRANSMITTER_NN"), {QString::number(number)}));
    // Without Follow, m_series is null, and no next ID is shown.
    const std::optional<RadioIdAssignment> next = m_series ? m_series->Next() : std::nullopt;
    // An empty location means the ID comes from counting up. A plan gives a location with each ID.
    if (next && next->location.isEmpty())
        m_terminal.Err(m_texts.Format(Series, QStringLiteral("LABEL-NEXT_ID_NN"), {next->radioId}));
    else if (next)
        m_terminal.Err(m_texts.Format(Series, QStringLiteral("LABEL-NEXT_PLANNED_NN_NN"), {next->location, next->radioId}));
}

bool SeriesTerminal::Again(const SeriesUnit &unit, const LoggedUnit &earlier)
{
    m_terminal.Err(m_texts.Format(Series, QStringLiteral("MESSAGE-PROGRAM_AGAIN_NN_NN_NN_NN"),
                                  {unit.serialNumber, unit.radioIdBefore, earlier.radioId, earlier.location}));
    const QString common = QStringLiteral("COMMON");
    // Enter alone answers No. The end of input or Ctrl+C gives nothing, which value_or also turns
    // into No.
    return Choose(Word(m_texts, common, "BUTTON-YES"), Word(m_texts, common, "BUTTON-NO"), false).value_or(false);
}

void SeriesTerminal::UnitAnswered(const SeriesUnit &unit)
{
    m_terminal.Err(BenchWords(m_texts.Language(), unit));
}

void SeriesTerminal::UnitEnded(const SeriesUnit &unit, qint64 milliseconds)
{
    m_tally.Count(unit, milliseconds);
    // A bool adds 0 or 1. The count is what RowsLogged later reports and clears.
    m_unlogged += !unit.logged;
    if (!m_json) {
        const UnitResultWords words = ResultWordsOf(m_texts.Language(), unit);
        // The columns are the unit's number in the tally, the ID change, the serial number and the
        // outcome. The outcome is the write's words, followed by "; " and the verification's words
        // when there are any.
        QStringList values{QString::number(m_tally.units), RadioIdChange(unit.radioIdBefore, unit.radioIdAfter),
                           unit.serialNumber,
                           words.verification.isEmpty() ? words.write : words.write + QStringLiteral("; ") + words.verification};
        if (unit.location.isEmpty()) {
            m_terminal.Out(m_texts.Cli(QStringLiteral("SERIES-UNIT_NN_NN_NN_NN"), values));
        } else {
            // The location goes at index 3, ahead of the outcome, to match the _AT_ message's
            // extra placeholder.
            values.insert(3, unit.location);
            m_terminal.Out(m_texts.Cli(QStringLiteral("SERIES-UNIT_AT_NN_NN_NN_NN_NN"), values));
        }
        return;
    }
    // The outcomes in the site log's words, which scripts can rely on whatever the language.
    const QStringList row = SiteLogFormat::RowOf(unit);
    PrintJsonLine(m_terminal, {{QStringLiteral("unit"), m_tally.units},
                               {QStringLiteral("time"), unit.time.toOffsetFromUtc(unit.time.offsetFromUtc()).toString(Qt::ISODate)},
                               {QStringLiteral("radio_id_before"), unit.radioIdBefore},
                               {QStringLiteral("radio_id_given"), TextOrNull(unit.radioIdGiven)},
                               {QStringLiteral("radio_id_after"), TextOrNull(unit.radioIdAfter)},
                               {QStringLiteral("serial_number"), unit.serialNumber},
                               {QStringLiteral("product_type"), unit.productType},
                               {QStringLiteral("firmware_type"), unit.firmwareType},
                               {QStringLiteral("firmware_version"), unit.firmwareVersion},
                               {QStringLiteral("location"), unit.location},
                               {QStringLiteral("write"), row.at(SiteLogFormat::ColWrite)},
                               {QStringLiteral("verification"), TextOrNull(row.at(SiteLogFormat::ColVerification))},
                               {QStringLiteral("crc32"), TextOrNull(row.at(SiteLogFormat::ColChecksum))},
                               {QStringLiteral("logged"), unit.logged},
                               {QStringLiteral("seconds"), double(milliseconds) / 1000.0}});
}

void SeriesTerminal::TurnEnded(DeviceOperation operation, const OperationResult &ended)
{
    m_terminal.Err(TurnWords(m_texts.Language(), operation, ended));
}

void SeriesTerminal::RowsLogged()
{
    // Nothing is said when no rows were waiting. After the message the count starts again from
    // zero.
    if (m_unlogged == 0)
        return;
    m_terminal.Err(m_texts.Cli(QStringLiteral("SERIES-ROWS_ADDED_NN"), {QString::number(m_unlogged)}));
    m_unlogged = 0;
}

bool SeriesTerminal::Pause(const RoundPause &pause)
{
    // There are two kinds of pause. A missing QMV shows the turn's outcome followed by the QMV
    // message; any other pause names the site log and its error.
    const bool forQmv = pause.kind == RoundPause::Kind::QmvUnavailable;
    m_terminal.Err(forQmv ? TurnWords(m_texts.Language(), pause.operation, pause.ended) + u' '
                                + m_texts.Cli(QStringLiteral("SERIES-QMV_UNAVAILABLE"))
                          : m_texts.Cli(QStringLiteral("SERIES-LOG_NOT_WRITTEN_NN_NN"), {pause.logPath, pause.logError}));
    // Once Ctrl+C is requested, no prompt is shown and the pause is answered Finish. Enter alone
    // is Retry, and the end of input gives nothing, which becomes Finish.
    const bool retry = !m_interruption.IsRequested()
                       && Choose(Word(m_texts, Series, "BUTTON-RETRY"), Word(m_texts, Series, "BUTTON-FINISH"), true)
                              .value_or(false);
    if (!retry) {
        // Finishing() reads m_finishRequested, and ExitStatusOf reads FinishedForQmv to choose the
        // QMV exit status.
        m_finishRequested = true;
        m_finishedForQmv = forQmv;
    }
    return retry;
}

void SeriesTerminal::Complete()
{
    m_terminal.Err(CompleteWords(m_texts.Language(), m_planned));
}

std::optional<bool> SeriesTerminal::Choose(const QString &first, const QString &second, bool enter)
{
    for (;;) {
        // The third value names the default, the word that Enter alone gives.
        m_terminal.Err(m_texts.Cli(QStringLiteral("SERIES-CHOOSE_NN_NN_NN"), {first, second, enter ? first : second}));
        const std::optional<QString> answer = ReadAnswer();
        if (!answer)
            return std::nullopt;
        // ReadAnswer trims the line, so a line of only spaces also counts as Enter.
        if (answer->isEmpty())
            return enter;
        // An answer that matches neither word falls through, and the loop asks again.
        if (Chooses(*answer, first))
            return true;
        if (Chooses(*answer, second))
            return false;
    }
}

std::optional<QString> SeriesTerminal::ReadAnswer()
{
    for (;;) {
        // Complete lines already buffered are answered first, without reading. After end of input,
        // a last line without a newline is returned once.
        const qsizetype end = m_pending.indexOf('\n');
        if (end >= 0 || (m_inputEnded && !m_pending.isEmpty())) {
            const QByteArray line = end >= 0 ? m_pending.left(end) : m_pending;
            // The newline is removed along with the line. Without a newline, the whole rest of the
            // buffer is taken.
            m_pending.remove(0, end >= 0 ? end + 1 : m_pending.size());
            return QString::fromUtf8(line).trimmed();
        }
        // At end of input with an empty buffer, or after Ctrl+C, there is nothing more to give.
        if (m_inputEnded || m_interruption.IsRequested())
            return std::nullopt;
        // The loop ends on the first readable-input signal or Ctrl+C request. The notifier and the
        // loop are made anew for each wait.
        QEventLoop readable;
        QSocketNotifier notifier(m_input, QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, &readable, &QEventLoop::quit);
        connect(&m_interruption, &Interruption::requested, &readable, &QEventLoop::quit);
        readable.exec();
        // Ctrl+C wins even when input arrived at the same moment.
        if (m_interruption.IsRequested())
            return std::nullopt;
        char bytes[256];
        // At most 256 bytes are read at a time, and a line may span several reads. A read of 0
        // bytes, or an error other than EINTR or EAGAIN, ends the input. EINTR and EAGAIN just
        // wait again.
        const ssize_t got = ::read(m_input, bytes, sizeof bytes);
        if (got > 0)
            m_pending.append(bytes, got);
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            m_inputEnded = true;
    }
}
