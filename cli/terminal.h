#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The tool's terminal: results on stdout, messages on stderr. The device commands wait for the
// transmitter through it (DeviceTerminal), with their prompts on stderr. Once stdout carries data
// (a configuration's bytes for "--output -"), what would be printed there goes to stderr instead.
class Terminal
{
public:
    void Out(const QString &line);
    // UTF-8 text as it is, its lines ended by the caller (ChunkedOutput).
    void OutText(QByteArrayView text);
    void Err(const QString &line);
    // From now on stdout carries OutData's bytes alone.
    void ReserveOutputForData() { m_outputForData = true; }
    // False when the bytes did not all reach stdout; OutputFailure then says why.
    bool OutData(QByteArrayView bytes);
    // The system's reason when a result could not be written to stdout (a full disk, a closed
    // pipe); empty while every one was.
    QString OutputFailure() const { return m_outputFailure; }
    // A report kept beside stdout (the trace file) broke off: message says so on stderr, and a
    // command that did its work does not end as if all were well.
    void ReportLost(const QString &message);
    bool ReportWasLost() const { return m_reportLost; }

private:
    bool m_outputForData = false;
    bool m_reportLost = false;
    QString m_outputFailure;
};

// Output that may run to a great many lines, gathered and printed a chunk at a time: one write for
// each, and no more of it kept. Flush prints the rest.
class ChunkedOutput
{
public:
    explicit ChunkedOutput(Terminal &terminal) : m_terminal(terminal) {}
    void Append(QByteArrayView utf8);
    void Flush();

private:
    static constexpr qsizetype ChunkSize = 64 * 1024;

    Terminal &m_terminal;
    QByteArray m_pending;
};
