#include "cli/command.h"

#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/buildinfo.h"
#include "config/filename.h"
#include "lang/commanderror.h"
#include "lang/textdecoding.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

const std::array<const Command *, 13> Commands = {&ShowCommand,       &DiffCommand,          &SetCommand,
                                                  &ParametersCommand, &CheckLanguageCommand, &PortsCommand,
                                                  &QmvCommand,        &ReadCommand,          &WriteCommand,
                                                  &ChangeIdCommand,   &SheetCommand,         &ReportCommand,
                                                  &SeriesCommand};

const QString ToolName = QStringLiteral("vantiro-cli");

const char *const ToolDescription =
    "Inspects, compares and changes VANTIRO configuration files, checks language files,\n"
    "looks for the QMV USB radio interface and reads and writes transmitters through it.\n"
    "A command's options (COMMAND --help) may come before the command as well as after it.";

const char *const ExitStatusHelp =
    "Exit status: 0 success; 1 a negative answer (differences or problems found, a write refused);\n"
    "2 usage, file or language-file error; 3 device error (QMV missing or unopenable, job refused or\n"
    "failed, timed out); 4 the work was done but a report of it was lost: stdout after a change (a\n"
    "file saved, a transmitter written), or the --trace file; 5 a write or change of ID failed after\n"
    "the QMV had taken it, so the transmitter may have been changed (read it to check); 130\n"
    "interrupted (Ctrl+C).";

const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Shows this help."));
// A command writes its result to the file named with --output; the files it reads are its
// arguments, the language files and the values of these options.
const QString OutputOptionName = QStringLiteral("output");
const QStringList InputOptionNames = {QStringLiteral("base"), QStringLiteral("reference")};

const QCommandLineOption LanguageOption(QStringLiteral("language"),
                                        QStringLiteral("Takes the texts from this language file (default: the "
                                                       "shipped English file)."),
                                        QStringLiteral("FILE"));

const Command *FindCommand(const QString &name)
{
    for (const Command *command : Commands) {
        if (name == QLatin1String(command->name))
            return command;
    }
    return nullptr;
}

QString Padded(const QString &text, qsizetype width)
{
    return text.size() < width ? text.leftJustified(width) : text + QStringLiteral("  ");
}

QString ToolHelp()
{
    QString help = QStringLiteral("Usage: ") + ToolName + QStringLiteral(" [OPTIONS] COMMAND [ARGUMENTS] [OPTIONS]\n")
                   + QStringLiteral("       ") + ToolName + QStringLiteral(" COMMAND --help\n\n")
                   + QLatin1String(ToolDescription) + QStringLiteral("\n\nCommands:\n");
    for (const Command *command : Commands) {
        const QString usage = QLatin1String(command->name) + u' ' + QLatin1String(command->synopsis);
        // A long usage gets a line of its own.
        help += QStringLiteral("  ") + (usage.size() < 40 ? usage.leftJustified(40) : usage + u'\n' + QString(42, u' '))
                + QLatin1String(command->summary) + u'\n';
    }
    help += u'\n' + QLatin1String(ExitStatusHelp);
    return help;
}

QList<QCommandLineOption> OptionsOf(const Command &command)
{
    QList<QCommandLineOption> options = command.options();
    options << LanguageOption << HelpOption;
    return options;
}

// Whether an option, as written, takes the next word for its value in the commands that have it.
bool TakesValue(const QString &word)
{
    const QString name = word.sliced(word.startsWith(u"--") ? 2 : 1);
    for (const Command *command : Commands) {
        for (const QCommandLineOption &option : OptionsOf(*command)) {
            if (option.names().contains(name))
                return !option.valueName().isEmpty();
        }
    }
    return false;
}

// The words the tool answers itself when they come before any command.
bool IsToolOption(const QString &word)
{
    return word == u"--help" || word == u"-h" || word == u"--version";
}

QString CommandHelp(const Command &command)
{
    QString help = QStringLiteral("Usage: ") + ToolName + u' ' + QLatin1String(command.name) + u' '
                   + QLatin1String(command.synopsis) + QStringLiteral("\n\n") + QLatin1String(command.description)
                   + QStringLiteral("\n\nOptions:\n");
    for (const QCommandLineOption &option : OptionsOf(command)) {
        QStringList names;
        for (const QString &name : option.names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString shown = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            shown += u' ' + option.valueName();
        help += QStringLiteral("  ") + Padded(shown, 24) + option.description() + u'\n';
    }
    help += u'\n' + QLatin1String(ExitStatusHelp);
    return help;
}

// An argument whose bytes are not valid in the system's encoding: as Qt made it text, and its
// bytes shown as they are, UTF-8 as text and every other byte as \xHH.
struct UnrepresentableArgument
{
    QString text;
    QString shown;
};
using Unrepresentable = QList<UnrepresentableArgument>;

QString ShownBytes(QByteArrayView bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const QByteArrayView sequence = bytes.sliced(i, std::min(length, bytes.size() - i));
        if (lead >= 0x20 && lead != 0x7F && IsValidUtf8(sequence)) {
            shown += QString::fromUtf8(sequence);
            i += sequence.size();
        } else {
            shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, u'0');
            ++i;
        }
    }
    return shown;
}

// A paper or a configuration written over the file it is made from would leave neither.
void RequireOutputApartFromInputs(const Command &command, const QCommandLineParser &parser, const Texts &texts)
{
    const auto takes = [&command](const QString &name) {
        const QList<QCommandLineOption> options = command.options();
        return std::any_of(options.begin(), options.end(),
                           [&name](const QCommandLineOption &option) { return option.names().contains(name); });
    };
    if (!takes(OutputOptionName) || !parser.isSet(OutputOptionName))
        return;
    QStringList inputs = parser.positionalArguments() + texts.Files();
    for (const QString &name : InputOptionNames) {
        if (takes(name) && parser.isSet(name))
            inputs.append(parser.value(name));
    }
    RequireOutputApart(parser.value(OutputOptionName), inputs, texts);
}

int RunCommand(const Command &command, const QStringList &arguments, const Unrepresentable &unrepresentable,
               Texts &texts, Terminal &terminal)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(OptionsOf(command));
    if (!parser.parse(QStringList{ToolName} + arguments))
        UsageError(command, parser.errorText());
    if (parser.isSet(HelpOption)) {
        terminal.Out(CommandHelp(command));
        return ExitStatus::Success;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < command.minArguments)
        UsageError(command, QStringLiteral("missing arguments."));
    if (command.maxArguments >= 0 && positional.size() > command.maxArguments)
        UsageError(command, QStringLiteral("too many arguments: ") + positional.join(u' '));

    // Such an argument names no file that could be opened or written, and had better not be taken
    // for a value either; the tool refuses it before it does anything, in the language asked for
    // where that file's own name can be read.
    const auto isUnrepresentable = [&unrepresentable](const QString &value) {
        return std::any_of(unrepresentable.begin(), unrepresentable.end(), [&value](const auto &argument) {
            return argument.text == value || argument.text.endsWith(u'=' + value);
        });
    };
    if (parser.isSet(LanguageOption) && !isUnrepresentable(parser.value(LanguageOption)))
        texts.Load(parser.value(LanguageOption));
    if (!unrepresentable.isEmpty()) {
        throw CommandFailure(ExitStatus::Failure, texts.Cli(QStringLiteral("MESSAGE-ARGUMENT_NN_NOT_IN_ENCODING"),
                                                            {unrepresentable.first().shown}));
    }
    RequireOutputApartFromInputs(command, parser, texts);
    return command.run({positional, parser, texts, terminal});
}

int Dispatch(const QByteArrayList &rawArguments, Texts &texts, Terminal &terminal, const Command *&command)
{
    QStringList arguments;
    Unrepresentable unrepresentable;
    for (const QByteArray &raw : rawArguments) {
        arguments.append(QFile::decodeName(raw));
        if (!IsRepresentableFileName(raw))
            unrepresentable.append({arguments.last(), ShownBytes(raw)});
    }
    // A command's options may come before it too; it gets them as its own, and one it does not
    // take is refused by it as anywhere else.
    QStringList leading;
    qsizetype at = 1;
    for (; at < arguments.size(); ++at) {
        const QString &word = arguments[at];
        if (!word.startsWith(u'-') || word == u"-" || word == u"--" || IsToolOption(word))
            break;
        leading << word;
        if (!word.contains(u'=') && TakesValue(word) && at + 1 < arguments.size())
            leading << arguments[++at];
    }
    // "help COMMAND" is "COMMAND --help".
    const bool helpOnCommand = arguments.value(at) == u"help" && at + 1 < arguments.size();
    if (helpOnCommand)
        ++at;
    const QString first = arguments.value(at);
    if (first == u"--help" || first == u"-h" || first == u"help") {
        terminal.Out(ToolHelp());
        return ExitStatus::Success;
    }
    if (first == u"--version") {
        terminal.Out(ToolName + u' ' + BuildInfo::version());
        return ExitStatus::Success;
    }
    command = FindCommand(first);
    if (!command) {
        terminal.Err((first.isEmpty() ? QStringLiteral("No command given.")
                                      : QStringLiteral("Unknown command: ") + first)
                     + QStringLiteral("\n\n") + ToolHelp());
        return ExitStatus::Failure;
    }
    const QStringList commandArguments = helpOnCommand ? QStringList{QStringLiteral("--help")}
                                                       : leading + arguments.mid(at + 1);
    return RunCommand(*command, commandArguments, unrepresentable, texts, terminal);
}

// A script reading the results must not take a full disk or a closed pipe for an answer, nor
// for a sign that a change it asked for was not made; nor a trace that broke off for a whole one.
int CheckedOutput(int status, const Command *command, const Texts &texts, Terminal &terminal)
{
    const QString lost = terminal.OutputFailure();
    if (lost.isEmpty() || (status != ExitStatus::Success && status != ExitStatus::Negative))
        return status == ExitStatus::Success && terminal.ReportWasLost() ? ExitStatus::ReportLost : status;
    if (command && command->effect == Effect::Changes && status == ExitStatus::Success) {
        terminal.Err(texts.Cli(QStringLiteral("MESSAGE-DONE_BUT_REPORT_NOT_WRITTEN_NN"), {lost}));
        return ExitStatus::ReportLost;
    }
    terminal.Err(texts.Cli(QStringLiteral("MESSAGE-OUTPUT_NOT_WRITTEN_NN"), {lost}));
    return ExitStatus::Failure;
}

} // namespace

void UsageError(const Command &command, const QString &problem)
{
    throw CommandFailure(ExitStatus::Failure, ToolName + u' ' + QLatin1String(command.name) + QStringLiteral(": ")
                                                  + problem + QStringLiteral("\nTry '") + ToolName + u' '
                                                  + QLatin1String(command.name) + QStringLiteral(" --help'."));
}

int RunCommandLine(const QByteArrayList &arguments, Terminal &terminal)
{
    Texts texts;
    const Command *command = nullptr;
    try {
        const int status = Dispatch(arguments, texts, terminal, command);
        return CheckedOutput(status, command, texts, terminal);
    } catch (const CommandFailure &failure) {
        terminal.Err(failure.message());
        return failure.status();
    } catch (const CommandError &error) {
        // A malformed text of the language file in use.
        terminal.Err(error.message());
        return ExitStatus::Failure;
    }
}
