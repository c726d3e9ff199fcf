#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

class Terminal;
class Texts;
struct QmvTraceEvent;

// --trace FILE: every payload sent to the QMV and every reply received, one line each with a
// local time stamp in milliseconds, for a technician to send to support:
//
//   2026-12-14T09:12:03.481 > m0808
//   2026-12-14T09:12:03.497 < \x06 (1)
//   2026-12-14T09:12:03.750 < (0)
//
// ">" is a payload as sent ("(not sent)" after it when the QMV's port was closed or gone), "<"
// the bytes received for it as they came (frame included, none when nothing came) with the
// transaction's result in parentheses. Printable ASCII stands as
// it is, a backslash as "\\", every other byte as "\xHH". Each line reaches the file at once.
// "-" is standard error, where the prompts go too, since stdout may carry data.
class WireTrace
{
public:
    // Opens path, emptying it; throws CommandFailure (exit status 2) when it cannot, or when it
    // is one of the files the command reads or writes, which the trace would overwrite.
    WireTrace(const QString &path, const QStringList &commandFiles, const Texts &texts, Terminal &terminal);

    // A line that cannot be written ends the trace, which the terminal is told as a lost report.
    void Record(const QmvTraceEvent &event);

private:
    QFile m_file;
    QString m_shownName;
    const Texts &m_texts;
    Terminal &m_terminal;
    bool m_brokenOff = false;
};
