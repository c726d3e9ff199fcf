#pragma once

#include <QString>

// The tool's terminal: results on stdout, messages on stderr. The device commands will wait for
// the transmitter through it, with their prompts on stderr, as the window waits in its dialog.
class Terminal
{
public:
    void Out(const QString &line);
    void Err(const QString &line);
};
