// set: changes parameters of a configuration file under the editor's rules.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/jsonoutput.h"
#include "cli/terminal.h"
#include "cli/textcolumns.h"
#include "cli/texts.h"
#include "model/parametervalues.h"

#include <QJsonArray>

namespace {

using Parameters::Refusal;
using Parameters::Rule;

// Without --output, RunSet writes back to FILE.
const QCommandLineOption OutputOption(QStringLiteral("output"),
                                      QStringLiteral("Saves to OUT instead of changing FILE in place."),
                                      QStringLiteral("OUT"));

QList<QCommandLineOption> SetOptions()
{
    return {OutputOption, JsonOption};
}

// Never returns. Each refusal ends the command before anything is saved.
[[noreturn]] void Refuse(const QString &message)
{
    throw CommandFailure(ExitStatus::Failure, message);
}

// The sentence naming the rule a value broke; the range rules are the editor's own message.
QString RuleText(const Refusal &refusal, const Texts &texts)
{
    switch (refusal.rule) {
    // Both range rules use the editor's message, with refusal.values as its two bounds.
    case Rule::Range:
    case Rule::RadioIdRange:
        return texts.Format(QStringLiteral("COMMON"), QStringLiteral("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"),
                            refusal.values);
    case Rule::Digits: return texts.Cli(QStringLiteral("RULE-DIGITS_ONLY"));
    case Rule::HexDigits: return texts.Cli(QStringLiteral("RULE-N_HEX_DIGITS"), refusal.values);
    case Rule::Date: return texts.Cli(QStringLiteral("RULE-DATE_YYMMDD"));
    case Rule::Version: return texts.Cli(QStringLiteral("RULE-FIRMWARE_VERSION"));
    case Rule::ListEntry:
        // The allowed entries are joined into one sentence separated by ", ".
        return texts.Cli(QStringLiteral("RULE-ONE_OF_NN"), {refusal.values.join(QStringLiteral(", "))});
    case Rule::Flag: return texts.Cli(QStringLiteral("RULE-FLAG"));
    case Rule::BinaryDigits: return texts.Cli(QStringLiteral("RULE-N_BINARY_DIGITS"), refusal.values);
    }
    // A rule outside the cases above gives an empty sentence.
    return {};
}

void Assign(const QString &assignment, const CodedLists &lists, const Texts &texts, EditorFields &fields,
            QStringList &named, QStringList &notWritten)
{
    // The split is at the first '=', so the value may itself contain '='. A result of -1 (no '=')
    // or 0 (an empty name, as in "=5") is refused.
    const qsizetype equals = assignment.indexOf(u'=');
    if (equals <= 0) {
        throw CommandFailure(ExitStatus::Failure, QStringLiteral("vantiro-cli set: expected NAME=VALUE, not \"")
                                                      + assignment + QStringLiteral("\"."));
    }
    const QString name = assignment.first(equals);
    const QString value = assignment.sliced(equals + 1);
    // Unknown names are refused by name before their value is looked at.
    const Parameters::Parameter *parameter = Parameters::find(name);
    if (!parameter)
        Refuse(texts.Cli(QStringLiteral("MESSAGE-UNKNOWN_PARAMETER_NN"), {name}));
    // Which of two values was meant is anybody's guess.
    if (named.contains(name))
        Refuse(texts.Cli(QStringLiteral("MESSAGE-PARAMETER_NN_NAMED_TWICE"), {name}));
    // The name is recorded before the value is checked. A refused value throws anyway, so the
    // record is never used after a refusal.
    named.append(name);
    // The value is still assigned below; the name is only collected for the warning on stderr.
    if (!Parameters::IsWritten(*parameter))
        notWritten.append(name);
    // An empty value would leave a gap in the sentence where the value stands.
    if (const std::optional<Refusal> refusal = Parameters::Assign(*parameter, value, lists, fields))
        Refuse(value.isEmpty() ? texts.Cli(QStringLiteral("MESSAGE-EMPTY_VALUE_FOR_NN_REFUSED_NN"),
                                           {name, RuleText(*refusal, texts)})
                               : texts.Cli(QStringLiteral("MESSAGE-VALUE_NN_FOR_NN_REFUSED_NN"),
                                           {value, name, RuleText(*refusal, texts)}));
}

// {format, file, output, changed: [{name, address, width, before: {raw, value, text}, after}]}:
// every parameter whose value the command changed, and not its neighbours in a byte they share.
void PrintChanges(const QString &file, const QString &output, const std::vector<Parameters::Shown> &before,
                  const std::vector<Parameters::Shown> &after, Terminal &terminal)
{
    // before and after are indexed in step with Parameters::all(), so Show must give one entry per
    // parameter, in the same order. Only the value is compared.
    const auto parameters = Parameters::all();
    QJsonArray changed;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (before[i].value == after[i].value)
            continue;
        QJsonObject change = ParameterJson(parameters[i]);
        change.insert(QStringLiteral("before"), ShownJson(before[i]));
        change.insert(QStringLiteral("after"), ShownJson(after[i]));
        changed.append(change);
    }
    PrintJson(terminal, {{QStringLiteral("file"), file},
                         {QStringLiteral("output"), output},
                         {QStringLiteral("changed"), changed}});
}

int RunSet(const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    const QString file = invocation.arguments.at(0);
    // Without --output, the target is FILE itself.
    const QString target = invocation.options.isSet(OutputOption) ? invocation.options.value(OutputOption) : file;
    if (file == StandardStream && !invocation.options.isSet(OutputOption))
        UsageError(SetCommand, QStringLiteral("standard input is not changed in place: give --output OUT, or --output - "
                                              "for standard output."));
    const bool json = invocation.options.isSet(JsonOption);
    // Both the configuration and the JSON would go to standard output.
    if (json && target == StandardStream)
        UsageError(SetCommand, QStringLiteral("--json and --output - cannot both have standard output."));
    // original is kept unchanged for the before and after comparison that --json prints.
    const ImageBytes original = ReadConfiguration(file, texts);
    ImageBytes image = original;

    // The editor does not take a configuration of another firmware type, so neither does set.
    RequireSupportedFirmware(file, original, texts);
    const CodedLists lists = texts.Lists();
    EditorFields fields;
    // Every assignment edits fields, and the image is rebuilt only after all of them have passed.
    // One refused value therefore leaves FILE as it was.
    EditorMapping::ImageToFields(image, lists, fields);
    QStringList named;
    QStringList notWritten;
    for (const QString &assignment : invocation.arguments.mid(1))
        Assign(assignment, lists, texts, fields, named, notWritten);
    // The refusal names max_short_tx and max_long_tx as both being 0.
    if (EditorMapping::FieldsToImage(fields, lists, image) != EditorMapping::Converted)
        Refuse(texts.Cli(QStringLiteral("MESSAGE-TX_COUNTS_NN_NN_BOTH_0"),
                         {QStringLiteral("max_short_tx"), QStringLiteral("max_long_tx")}));

    if (!json) {
        SaveConfiguration(target, image, texts, invocation.terminal);
    } else {
        // With --json, the changes are printed only after the configuration has been stored.
        StoreConfiguration(target, image, texts, invocation.terminal);
        // Each side is shown from its own image, so a parameter appears only when its shown value
        // differs.
        PrintChanges(file, target, Parameters::Show(original, lists), Parameters::Show(image, lists),
                     invocation.terminal);
    }
    // The file holds the value, but whoever writes it to a transmitter must know that the
    // transmitter keeps its own.
    if (!notWritten.isEmpty())
        invocation.terminal.Err(texts.Cli(QStringLiteral("TEXT-NOT_WRITTEN_NN"), {notWritten.join(QStringLiteral(", "))}));
    return ExitStatus::Success;
}

// Every parameter set takes, with the entries of its code list where it has one: what a script or
// the shell's completion offers.
int RunParameters(const Invocation &invocation)
{
    // Code lists come from the language file in use, so the list texts follow --language.
    const CodedLists lists = invocation.texts.Lists();
    const bool json = invocation.options.isSet(JsonOption);
    QJsonArray listed;
    for (const Parameters::Parameter &parameter : Parameters::all()) {
        QJsonArray choices;
        if (!json)
            invocation.terminal.Out(Column(QLatin1String(parameter.name), 28) + Column(Address(parameter.address), 6)
                                    + QString::number(parameter.width));
        for (const QString &entry : Parameters::Choices(parameter, lists)) {
            // An entry is "code=text", split at its first '='. For "2=Text", code is "2" and text
            // is "Text". toInt gives 0 for a code that is not a number.
            const QString code = entry.section(u'=', 0, 0);
            const QString text = entry.section(u'=', 1);
            if (json)
                choices.append(QJsonObject{{QStringLiteral("code"), code.toInt()}, {QStringLiteral("text"), text}});
            else
                invocation.terminal.Out(QStringLiteral("    ") + Column(code, 4) + text);
        }
        QJsonObject item = ParameterJson(parameter);
        // Parameters without a code list get null rather than an empty array.
        item.insert(QStringLiteral("choices"), choices.isEmpty() ? QJsonValue() : QJsonValue(choices));
        listed.append(item);
    }
    if (json)
        PrintJson(invocation.terminal, {{QStringLiteral("parameters"), listed}});
    return ExitStatus::Success;
}

QList<QCommandLineOption> ParametersOptions()
{
    return {JsonOption};
}

} // namespace

// No arguments are allowed, and it only reports.
const Command ParametersCommand{
    "parameters", "[--json]", "the parameters set takes, with their list texts",
    "Lists every parameter by the name show prints and set takes, with its address and width. A\n"
    "parameter whose value is picked from a code list is followed by the list's entries, one a\n"
    "line: its code, then its text in the language in use (--language); set takes either.\n"
    "With --json: one object {format, parameters: [{name, address, width, choices: [{code, text}]\n"
    "or null}]}.",
    0, 0, ParametersOptions, RunParameters, Effect::Reports};

// FILE comes first, followed by at least one NAME=VALUE; -1 sets no upper limit.
const Command SetCommand{
    "set", "FILE NAME=VALUE... [--output OUT] [--json]", "changes parameters under the editor's rules",
    "Changes the named parameters of the configuration in FILE and saves it atomically, in place or\n"
    "to OUT. Names are those show prints. Every value must pass the editor's rule for its field,\n"
    "else nothing is written:\n"
    "  decimal fields       digits only; 0-255, max_short_tx and max_long_tx 0-15 (not both 0),\n"
    "                       battery_low_threshold 0-65535, serial_number 0-16777215\n"
    "  radio_id_code        four hex digits, not 0000 or FFFF\n"
    "  group_code           eight hex digits\n"
    "  delivery_date, production_date   six digits YYMMDD\n"
    "  firmware_version     vX.Y, X and Y 0-15\n"
    "  coded fields         the text of a code list entry (letter case ignored) or its code,\n"
    "                       from the language file in use\n"
    "  individual_group_mode   0, 1, false or true\n"
    "  product_bits, reserved_misc_bits   8 and 6 binary digits, the highest bit first\n"
    "A configuration of a firmware type the editor does not support is refused. A parameter may be\n"
    "named once. A parameter that no write sends to a transmitter (group_code, and what identifies\n"
    "the transmitter) is set in the file all the same and named on standard error. FILE \"-\" is\n"
    "standard input (then --output is needed), OUT \"-\" standard output, which then carries the\n"
    "configuration's 256 bytes alone. OUT may not be FILE: without --output, FILE is changed in\n"
    "place.\n"
    "With --json, once saved: one object {format, file, output, changed: [{name, address, width,\n"
    "before: {raw, value, text}, after: {...}}]} with every parameter whose value changed.",
    2, -1, SetOptions, RunSet, Effect::Changes};
