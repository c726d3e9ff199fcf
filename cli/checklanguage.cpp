// check-language: what a language file lacks, adds or gets wrong compared with a reference.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/jsonoutput.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "lang/commanderror.h"
#include "lang/languageinventory.h"
#include "lang/listini.h"
#include "lang/mnemonics.h"
#include "lang/shortcuttext.h"
#include "lang/textdecoding.h"
#include "lang/textformat.h"


#include <QJsonArray>

#include <algorithm>
#include <set>

namespace {

using LanguageInventory::Use;

const QCommandLineOption ReferenceOption(QStringLiteral("reference"),
                                         QStringLiteral("Compares with REF (default: the shipped English file)."),
                                         QStringLiteral("REF"));

QList<QCommandLineOption> CheckOptions()
{
    return {ReferenceOption, JsonOption};
}

// What is wrong, where: kind is a stable word for scripts, text the sentence in the language in use.
struct Problem
{
    const char *kind;
    QString section;  // empty for the file as a whole
    QString key;
    QString text;
};

struct LanguageFile
{
    ListIni texts;
    TextEncoding encoding;
    QString encodingName;
};

QString EncodingName(TextEncoding encoding, const QByteArray &bytes)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8 with byte-order mark");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16 LE with byte-order mark");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16 BE with byte-order mark");
    case TextEncoding::Ansi: break;
    }
    return IsValidUtf8(bytes) ? QStringLiteral("UTF-8 without byte-order mark") : QStringLiteral("Windows-1252");
}

LanguageFile Read(const QString &path, const Texts &texts)
{
    const QByteArray bytes = ReadWholeFile(path, texts);
    LanguageFile file{{}, DetectEncoding(bytes), {}};
    file.encodingName = EncodingName(file.encoding, bytes);
    try {
        file.texts.LoadLanguageFile(path);
    } catch (const CommandError &error) {
        throw CommandFailure(ExitStatus::Failure, error.message());
    }
    texts.RequireLanguageFile(path, file.texts);
    return file;
}

bool HasKey(const ListIni &texts, const QString &section, const QString &key)
{
    return texts.Keys(section).contains(key, Qt::CaseInsensitive);
}

// The distinct values a pattern takes, as "count (indices)".
QString ValuesText(const QList<int> &indices)
{
    const std::set<int> distinct(indices.begin(), indices.end());
    QStringList shown;
    for (int index : distinct)
        shown.append(QString::number(index));
    return QString::number(distinct.size()) + QStringLiteral(" (") + shown.join(QStringLiteral(", ")) + u')';
}

class Checker
{
public:
    Checker(const LanguageFile &file, const LanguageFile &reference, const Texts &texts)
        : m_file(file.texts), m_reference(reference.texts), m_texts(texts)
    {
        if (file.encoding != reference.encoding)
            problem("encoding", "PROBLEM-ENCODING_NN_DIFFERS_FROM_NN", {}, {}, {file.encodingName, reference.encodingName});
    }

    void checkKeys()
    {
        std::vector<std::pair<QString, QString>> required;
        for (const QString &section : m_reference.SectionNames()) {
            for (const QString &key : m_reference.Keys(section))
                required.emplace_back(section, key);
        }
        for (const LanguageInventory::Text &text : LanguageInventory::everyText()) {
            if (!HasKey(m_reference, QLatin1String(text.section), QLatin1String(text.key)))
                required.emplace_back(QLatin1String(text.section), QLatin1String(text.key));
        }
        for (const auto &[section, key] : required) {
            if (!HasKey(m_file, section, key))
                problem("missing", "PROBLEM-NN_NN_MISSING", section, key);
            else if (!m_file.IsTextDefined(section, key))
                problem("empty", "PROBLEM-NN_NN_EMPTY", section, key);
        }
        for (const QString &section : m_file.SectionNames()) {
            for (const QString &key : m_file.Keys(section)) {
                if (!HasKey(m_reference, section, key))
                    problem("not-in-reference", "PROBLEM-NN_NN_NOT_IN_REFERENCE", section, key);
            }
        }
    }

    void checkTexts()
    {
        for (const LanguageInventory::Text &text : LanguageInventory::everyText()) {
            const QString section = QLatin1String(text.section);
            const QString key = QLatin1String(text.key);
            if (m_file.IsTextDefined(section, key))
                checkText(text, section, key, m_file.GetText(section, key));
        }
    }

    // Two controls of one window reached by the same Alt key.
    void checkAccessKeys()
    {
        for (const Mnemonics::Clash &clash : Mnemonics::FindClashes(m_file)) {
            QStringList others;
            for (const Mnemonics::TextKey &text : clash.texts.sliced(1))
                others.append(u'[' + QLatin1String(text.section) + QStringLiteral("] ") + QLatin1String(text.key));
            problem("access-key", "PROBLEM-NN_NN_ACCESS_KEY_NN_AS_NN_IN_NN", QLatin1String(clash.texts[0].section),
                    QLatin1String(clash.texts[0].key), {clash.key, others.join(QStringLiteral(", ")), clash.window});
        }
    }

    const QList<Problem> &problems() const { return m_problems; }

private:
    void checkText(const LanguageInventory::Text &text, const QString &section, const QString &key,
                   const QString &value)
    {
        if (text.use == Use::Shortcut && ParseShortcutText(value) == QKeyCombination())
            problem("shortcut", "PROBLEM-NN_NN_SHORTCUT_NN", section, key, {value});
        if (text.use != Use::MultiLine && value.contains(u'~'))
            problem("line-break", "PROBLEM-NN_NN_LINE_BREAK", section, key);
        QList<int> indices;
        try {
            indices = PatternValueIndices(value);
        } catch (const CommandError &error) {
            problem("malformed", "PROBLEM-NN_NN_MALFORMED_NN", section, key, {error.message()});
            return;
        }
        const int highest = indices.isEmpty() ? -1 : *std::max_element(indices.begin(), indices.end());
        if (highest >= text.values)
            problem("value-not-passed", "PROBLEM-NN_NN_VALUE_NN_OF_NN", section, key,
                    {QString::number(highest), QString::number(text.values)});
        if (!m_reference.IsTextDefined(section, key))
            return;
        QList<int> referenceIndices;
        try {
            referenceIndices = PatternValueIndices(m_reference.GetText(section, key));
        } catch (const CommandError &) {
            return;  // nothing to compare with
        }
        const std::set<int> own(indices.begin(), indices.end());
        const std::set<int> theirs(referenceIndices.begin(), referenceIndices.end());
        if (own != theirs)
            problem("values-differ", "PROBLEM-NN_NN_VALUES_NN_REFERENCE_NN", section, key,
                    {ValuesText(indices), ValuesText(referenceIndices)});
    }

    // textKey's values: section and key where there are, then more.
    void problem(const char *kind, const char *textKey, const QString &section, const QString &key,
                 const QStringList &more = {})
    {
        const QStringList values = section.isEmpty() ? more : QStringList{section, key} + more;
        m_problems.append({kind, section, key, m_texts.Cli(QLatin1String(textKey), values)});
    }

    const ListIni &m_file;
    const ListIni &m_reference;
    const Texts &m_texts;
    QList<Problem> m_problems;
};

int RunCheckLanguage(const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    const QString referencePath = invocation.options.isSet(ReferenceOption) ? invocation.options.value(ReferenceOption)
                                                                            : Texts::ShippedEnglishFile();
    const LanguageFile file = Read(invocation.arguments.at(0), texts);
    const LanguageFile reference = Read(referencePath, texts);

    Checker checker(file, reference, texts);
    checker.checkKeys();
    checker.checkTexts();
    checker.checkAccessKeys();
    const int status = checker.problems().isEmpty() ? ExitStatus::Success : ExitStatus::Negative;
    if (invocation.options.isSet(JsonOption)) {
        QJsonArray problems;
        for (const Problem &problem : checker.problems()) {
            const auto orNull = [](const QString &text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); };
            problems.append(QJsonObject{{QStringLiteral("kind"), QLatin1String(problem.kind)},
                                        {QStringLiteral("section"), orNull(problem.section)},
                                        {QStringLiteral("key"), orNull(problem.key)},
                                        {QStringLiteral("text"), problem.text}});
        }
        PrintJson(invocation.terminal, {{QStringLiteral("file"), invocation.arguments.at(0)},
                                        {QStringLiteral("reference"), referencePath},
                                        {QStringLiteral("encoding"), file.encodingName},
                                        {QStringLiteral("problems"), problems}});
        return status;
    }
    for (const Problem &problem : checker.problems())
        invocation.terminal.Out(problem.text);
    invocation.terminal.Out(texts.Cli(QStringLiteral("INFO-ENCODING_NN"), {file.encodingName}));
    invocation.terminal.Out(checker.problems().isEmpty()
                                ? texts.Cli(QStringLiteral("OUTCOME-NO_PROBLEMS"))
                                : texts.Cli(QStringLiteral("OUTCOME-PROBLEMS_FOUND_NN"),
                                            {QString::number(checker.problems().size())}));
    return status;
}

} // namespace

const Command CheckLanguageCommand{
    "check-language", "FILE [--reference REF] [--json]", "what a language file lacks or gets wrong",
    "Compares the language file FILE with a reference (default: the shipped English file) and the\n"
    "texts the program looks up: missing and empty keys, keys the reference lacks, texts whose\n"
    "values (%0:s, %s ...) differ from the reference's in count or indices or exceed what the\n"
    "program passes, malformed patterns, shortcut texts that name no key combination, line breaks\n"
    "(~) outside multi-line texts, and an encoding other than the reference's (the program reads\n"
    "every language file in the encoding of the first one it reads). Prints the encoding found.\n"
    "Two controls of one window with the same access key (the letter after &) are a problem too.\n"
    "Exit status 1 when any problem is found.\n"
    "With --json: one object {format, file, reference, encoding, problems: [{kind, section, key,\n"
    "text}]}; kind is one of missing, empty, not-in-reference, shortcut, line-break, malformed,\n"
    "value-not-passed, values-differ, access-key, encoding (this one without section and key).",
    1, 1, CheckOptions, RunCheckLanguage, Effect::Reports};
