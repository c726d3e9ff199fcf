#pragma once

#include <QString>

// The tool's terminal: results on stdout, messages on stderr. The device commands wait for the
// transmitter through it (DeviceTerminal), with their prompts on stderr.
class Terminal
{
public:
    void Out(const QString &line);
    void Err(const QString &line);
    // The system's reason when a result could not be written to stdout (a full disk, a closed
    // pipe); empty while every one was.
    QString OutputFailure() const { return m_outputFailure; }

private:
    QString m_outputFailure;
};
