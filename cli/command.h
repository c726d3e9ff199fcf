#pragma once

#include <QByteArrayList>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

class Terminal;
class Texts;

// The tool's exit statuses.
namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int Negative = 1;     // differences or problems found
inline constexpr int Failure = 2;      // usage, file or language-file error
inline constexpr int DeviceError = 3;  // QMV missing or unopenable, job refused or failed, timed out
inline constexpr int ReportLost = 4;   // the work was done, but stdout or the trace file did not take its report
// A write or change of ID failed after the QMV had taken it (unanswered, unplugged, failed jobs):
// the transmitter may have been changed, wholly or in part.
inline constexpr int MaybeChanged = 5;
inline constexpr int Interrupted = 130;  // Ctrl+C
} // namespace ExitStatus

// Ends a command: the message goes to stderr and the tool exits with status.
class CommandFailure : public std::exception
{
public:
    CommandFailure(int status, QString message) : m_status(status), m_message(std::move(message)) {}
    int status() const { return m_status; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "command failed"; }

private:
    int m_status;
    QString m_message;
};

// What a command gets: its positional arguments, its parsed options, the language texts and the
// terminal it talks through.
struct Invocation
{
    QStringList arguments;
    const QCommandLineParser &options;
    const Texts &texts;
    Terminal &terminal;
};

// What a command is for: what it prints, or a change to a file or a transmitter, which stands
// even when the report of it cannot be written.
enum class Effect { Reports, Changes };

// One command of the tool. Help texts stay English; what a command reports comes from texts.
struct Command
{
    const char *name;
    const char *synopsis;     // the arguments, as the usage line shows them
    const char *summary;      // one line in the tool's help
    const char *description;  // the command's help, before its options
    int minArguments;
    int maxArguments;         // -1: any number
    QList<QCommandLineOption> (*options)();
    int (*run)(const Invocation &invocation);
    Effect effect;
};

// Ends a command for a usage error: names the problem and points at the command's help.
[[noreturn]] void UsageError(const Command &command, const QString &problem);

// Runs the tool on its arguments as the system gave them (the program name first) and returns the
// exit status.
int RunCommandLine(const QByteArrayList &arguments, Terminal &terminal);
