#include "cli/command.h"

#include "cli/commands.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/buildinfo.h"
#include "lang/commanderror.h"

#include <array>

namespace {

const std::array<const Command *, 10> Commands = {&ShowCommand,  &DiffCommand, &SetCommand,
                                                 &CheckLanguageCommand, &PortsCommand, &QmvCommand,
                                                 &ReadCommand,  &WriteCommand, &ChangeIdCommand,
                                                 &SheetCommand};

const QString ToolName = QStringLiteral("vantiro-cli");

const char *const ToolDescription =
    "Inspects, compares and changes VANTIRO configuration files, checks language files,\n"
    "looks for the QMV USB radio interface and reads and writes transmitters through it.";

const char *const ExitStatusHelp =
    "Exit status: 0 success; 1 a negative answer (differences or problems found, a write refused);\n"
    "2 usage, file or language-file error; 3 device error (QMV missing or unopenable, job refused or\n"
    "failed, timed out); 130 interrupted (Ctrl+C).";

const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Shows this help."));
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
    QString help = QStringLiteral("Usage: ") + ToolName + QStringLiteral(" COMMAND [ARGUMENTS] [--language FILE]\n")
                   + QStringLiteral("       ") + ToolName + QStringLiteral(" COMMAND --help\n\n")
                   + QLatin1String(ToolDescription) + QStringLiteral("\n\nCommands:\n");
    for (const Command *command : Commands) {
        const QString usage = QLatin1String(command->name) + u' ' + QLatin1String(command->synopsis);
        help += QStringLiteral("  ") + Padded(usage, 40) + QLatin1String(command->summary) + u'\n';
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

int RunCommand(const Command &command, const QStringList &arguments, Terminal &terminal)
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

    Texts texts;
    if (parser.isSet(LanguageOption))
        texts.Load(parser.value(LanguageOption));
    const int status = command.run({positional, parser, texts, terminal});
    // A script reading the results must not take a full disk or a closed pipe for an answer.
    const QString lost = terminal.OutputFailure();
    if (!lost.isEmpty() && (status == ExitStatus::Success || status == ExitStatus::Negative)) {
        terminal.Err(texts.Cli(QStringLiteral("MESSAGE-OUTPUT_NOT_WRITTEN_NN"), {lost}));
        return ExitStatus::Failure;
    }
    return status;
}

} // namespace

void UsageError(const Command &command, const QString &problem)
{
    throw CommandFailure(ExitStatus::Failure, ToolName + u' ' + QLatin1String(command.name) + QStringLiteral(": ")
                                                  + problem + QStringLiteral("\nTry '") + ToolName + u' '
                                                  + QLatin1String(command.name) + QStringLiteral(" --help'."));
}

int RunCommandLine(const QStringList &arguments, Terminal &terminal)
{
    const QString first = arguments.value(1);
    if (first == u"--help" || first == u"-h" || first == u"help") {
        terminal.Out(ToolHelp());
        return ExitStatus::Success;
    }
    if (first == u"--version") {
        terminal.Out(ToolName + u' ' + BuildInfo::version());
        return ExitStatus::Success;
    }
    const Command *command = FindCommand(first);
    if (!command) {
        terminal.Err((first.isEmpty() ? QStringLiteral("No command given.")
                                      : QStringLiteral("Unknown command: ") + first)
                     + QStringLiteral("\n\n") + ToolHelp());
        return ExitStatus::Failure;
    }
    try {
        return RunCommand(*command, arguments.mid(2), terminal);
    } catch (const CommandFailure &failure) {
        terminal.Err(failure.message());
        return failure.status();
    } catch (const CommandError &error) {
        // A malformed text of the language file in use.
        terminal.Err(error.message());
        return ExitStatus::Failure;
    }
}
