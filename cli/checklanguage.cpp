// check-language: what a language file lacks, adds or gets wrong compared with a reference.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/jsonoutput.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/imagefile.h"
#include "lang/commanderror.h"
#include "lang/languageinventory.h"
#include "lang/listini.h"
#include "lang/mnemonics.h"
#include "lang/shortcuttext.h"
#include "lang/textdecoding.h"
#include "lang/textformat.h"


#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

using LanguageInventory::Use;

// Without this option, RunCheckLanguage compares with Texts::ShippedEnglishFile(); with it, the
// file REF names is read under the same size limit and checks as FILE.
const QCommandLineOption ReferenceOption(QStringLiteral("reference"),
                                         QStringLiteral("Compares with REF (default: the shipped English file)."),
                                         QStringLiteral("REF"));

// Handed to the Command as a function pointer; the tool's command line adds --language and --help
// to these two.
QList<QCommandLineOption> CheckOptions()
{
    return {ReferenceOption, JsonOption};
}

// Far beyond any translation (the shipped files hold about 40 KB): a file this size is read and
// checked in a few seconds, a larger one is refused rather than held in memory.
constexpr qint64 MaxLanguageFileBytes = qint64(16) << 20;

// Only what the checks need survives reading: the parsed texts, the encoding detected from the
// bytes, and the name shown for it. The raw bytes are not kept.
struct LanguageFile
{
    ListIni texts;
    TextEncoding encoding;
    QString encodingName;
};

// A byte-order mark settles the encoding. Without one, the name depends on whether the bytes are
// valid UTF-8: C3 A9 for "é" gives "UTF-8 without byte-order mark", while a lone E9 gives
// "Windows-1252". Both cases stay TextEncoding::Ansi.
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

// The file read once, its bytes let go as soon as they are parsed.
LanguageFile Read(const QString &path, const Texts &texts)
{
    RequireReadableFile(path, texts);
    // The size is checked on disk before anything is read, so an oversized file is refused without
    // its bytes ever being allocated. The limit, 16 << 20 = 16777216 bytes, is passed to the
    // message as a plain number.
    if (DiskFileSize(path) > MaxLanguageFileBytes) {
        throw CommandFailure(ExitStatus::Failure, texts.Cli(QStringLiteral("MESSAGE-FILE_NN_TOO_LONG_NN"),
                                                            {ShownName(path, texts),
                                                             QString::number(MaxLanguageFileBytes)}));
    }
    QByteArray bytes = ReadWholeFile(path, texts);
    // The encoding and its name must come from the bytes before they are handed to the parser
    // below.
    LanguageFile file{{}, DetectEncoding(bytes), {}};
    file.encodingName = EncodingName(file.encoding, bytes);
    // std::exchange moves the buffer into the parser and leaves bytes empty, so this function
    // keeps no second copy while the texts are built.
    file.texts.LoadLanguageData(std::exchange(bytes, {}), path);
    texts.RequireLanguageFile(path, file.texts);
    return file;
}

// The distinct values a pattern takes, as "count (indices)".
QString ValuesText(const QList<int> &indices)
{
    // The std::set removes repeats and sorts the indices. For example, indices {2, 0, 2} are shown
    // as "2 (0, 2)".
    const std::set<int> distinct(indices.begin(), indices.end());
    QStringList shown;
    for (int index : distinct)
        shown.append(QString::number(index));
    return QString::number(distinct.size()) + QStringLiteral(" (") + shown.join(QStringLiteral(", ")) + u')';
}

// The problems as they are found, printed a chunk at a time and then let go, so that a file with a
// great many keys costs no memory for them: one line each, or the items of the JSON object's
// "problems".
class ProblemReport
{
public:
    // The output mode is fixed here: with --json, the header object takes the file argument as
    // written and the reference path as resolved, and problems go into its "problems" array.
    ProblemReport(const Invocation &invocation, const QString &referencePath, const LanguageFile &file)
        : m_terminal(invocation.terminal), m_texts(invocation.texts), m_encodingName(file.encodingName),
          m_lines(invocation.terminal)
    {
        if (invocation.options.isSet(JsonOption)) {
            m_json.emplace(m_terminal,
                           QJsonObject{{QStringLiteral("file"), invocation.arguments.at(0)},
                                       {QStringLiteral("reference"), referencePath},
                                       {QStringLiteral("encoding"), file.encodingName}},
                           QStringLiteral("problems"));
        }
    }

    // kind: a stable word for scripts; textKey's values: section and key where there are, then more.
    void Add(const char *kind, const char *textKey, const QString &section, const QString &key,
             const QStringList &more = {})
    {
        // The count is kept in both modes because Finish bases the exit status on it.
        ++m_count;
        const QString text
            = m_texts.Cli(QLatin1String(textKey), section.isEmpty() ? more : QStringList{section, key} + more);
        if (m_json) {
            const auto orNull = [](const QString &value) { return value.isEmpty() ? QString() : value; };
            m_json->Add({{"key", orNull(key)}, {"kind", QLatin1String(kind)}, {"section", orNull(section)}, {"text", text}});
            return;
        }
        // In text mode each problem becomes one UTF-8 line, buffered in ChunkedOutput rather than
        // written at once.
        m_lines.Append((text + u'\n').toUtf8());
    }

    // Prints what is left and the outcome; returns the exit status.
    int Finish()
    {
        // In JSON mode the encoding is already in the header, so only the stream is closed. In
        // text mode the buffered lines are flushed first, then the encoding and the outcome follow
        // them.
        if (m_json) {
            m_json->Finish();
        } else {
            m_lines.Flush();
            m_terminal.Out(m_texts.Cli(QStringLiteral("INFO-ENCODING_NN"), {m_encodingName}));
            m_terminal.Out(m_count == 0 ? m_texts.Cli(QStringLiteral("OUTCOME-NO_PROBLEMS"))
                                        : m_texts.Cli(QStringLiteral("OUTCOME-PROBLEMS_FOUND_NN"),
                                                      {QString::number(m_count)}));
        }
        // The exit status is the same in both modes: Success with no problems, Negative with any.
        return m_count == 0 ? ExitStatus::Success : ExitStatus::Negative;
    }

private:
    Terminal &m_terminal;
    const Texts &m_texts;
    QString m_encodingName;
    // This is engaged only with --json, and whether it is engaged is what Add and Finish branch
    // on.
    std::optional<JsonArrayStream> m_json;
    ChunkedOutput m_lines;
    qsizetype m_count = 0;
};

// The checks of a file against its reference and the program's texts, each reporting what it
// finds as it goes. Every look-up is hashed, so a check costs time in proportion to the keys.
class Checker
{
public:
    // The checker holds only references, so file, reference and report must outlive it.
    // RunCheckLanguage keeps all three on its stack for the whole check.
    Checker(const LanguageFile &file, const LanguageFile &reference, ProblemReport &report)
        : m_file(file), m_reference(reference), m_report(report)
    {
    }

    void checkEncoding()
    {
        // This compares the enum, not the names, so two files without a byte-order mark never
        // differ here, even when one is named UTF-8 and the other Windows-1252.
        if (m_file.encoding != m_reference.encoding)
            m_report.Add("encoding", "PROBLEM-ENCODING_NN_DIFFERS_FROM_NN", {}, {},
                         {m_file.encodingName, m_reference.encodingName});
    }

    // Every key of the reference and every text the program looks up must be there and not
    // empty; a key the reference lacks is named.
    void checkKeys()
    {
        const ListIni &file = m_file.texts;
        const ListIni &reference = m_reference.texts;
        // There are three passes. The reference's own keys come first.
        for (const QString &section : reference.SectionNames()) {
            for (const QString &key : reference.Keys(section))
                requireKey(section, key);
        }
        // Next come the texts the program looks up. Those the reference already has were required
        // by the first pass, so they are skipped here to avoid reporting a key twice.
        for (const LanguageInventory::Text &text : LanguageInventory::everyText()) {
            const QString section = QLatin1String(text.section);
            const QString key = QLatin1String(text.key);
            if (!reference.HasKey(section, key))
                requireKey(section, key);
        }
        // Last come the keys only the file has, which the reference cannot vouch for.
        for (const QString &section : file.SectionNames()) {
            for (const QString &key : file.Keys(section)) {
                if (!reference.HasKey(section, key))
                    m_report.Add("not-in-reference", "PROBLEM-NN_NN_NOT_IN_REFERENCE", section, key);
            }
        }
    }

    void checkTexts()
    {
        for (const LanguageInventory::Text &text : LanguageInventory::everyText()) {
            const QString section = QLatin1String(text.section);
            const QString key = QLatin1String(text.key);
            // Only texts that are defined get checked. Missing and empty ones were already
            // reported by checkKeys.
            if (m_file.texts.IsTextDefined(section, key))
                checkText(text, section, key, m_file.texts.GetText(section, key));
        }
    }

    // Two controls of one window reached by the same Alt key.
    void checkAccessKeys()
    {
        // The first text of a clash is reported as the problem's section and key. The others are
        // listed after it as "[section] key", joined by commas.
        for (const Mnemonics::Clash &clash : Mnemonics::FindClashes(m_file.texts)) {
            QStringList others;
            for (const Mnemonics::TextKey &text : clash.texts.sliced(1))
                others.append(u'[' + QLatin1String(text.section) + QStringLiteral("] ") + QLatin1String(text.key));
            m_report.Add("access-key", "PROBLEM-NN_NN_ACCESS_KEY_NN_AS_NN_IN_NN", QLatin1String(clash.texts[0].section),
                         QLatin1String(clash.texts[0].key), {clash.key, others.join(QStringLiteral(", ")), clash.window});
        }
    }

private:
    void requireKey(const QString &section, const QString &key)
    {
        // A key that is present but has no text counts as empty, not missing, so each key gets at
        // most one of the two problems.
        if (!m_file.texts.HasKey(section, key))
            m_report.Add("missing", "PROBLEM-NN_NN_MISSING", section, key);
        else if (!m_file.texts.IsTextDefined(section, key))
            m_report.Add("empty", "PROBLEM-NN_NN_EMPTY", section, key);
    }

    void checkText(const LanguageInventory::Text &text, const QString &section, const QString &key,
                   const QString &value)
    {
        // A shortcut text counts as bad when parsing it yields an empty QKeyCombination.
        if (text.use == Use::Shortcut && ParseShortcutText(value) == QKeyCombination())
            m_report.Add("shortcut", "PROBLEM-NN_NN_SHORTCUT_NN", section, key, {value});
        // "~" marks a line break, which only multi-line texts may hold.
        if (text.use != Use::MultiLine && value.contains(u'~'))
            m_report.Add("line-break", "PROBLEM-NN_NN_LINE_BREAK", section, key);
        QList<int> indices;
        // A malformed pattern is reported once, and the value and reference checks below are
        // skipped for it, since its indices are unknown.
        try {
            indices = PatternValueIndices(value);
        } catch (const CommandError &error) {
            m_report.Add("malformed", "PROBLEM-NN_NN_MALFORMED_NN", section, key, {error.message()});
            return;
        }
        // Indices start at zero, and highest is -1 when a text has no values, so such a text can
        // never exceed. For example, with text.values = 2, a "%2:s" gives highest = 2 >= 2, which
        // is reported.
        const int highest = indices.isEmpty() ? -1 : *std::max_element(indices.begin(), indices.end());
        if (highest >= text.values)
            m_report.Add("value-not-passed", "PROBLEM-NN_NN_VALUE_NN_OF_NN", section, key,
                         {QString::number(highest), QString::number(text.values)});
        // The comparison with the reference happens only where the reference defines this text.
        if (!m_reference.texts.IsTextDefined(section, key))
            return;
        QList<int> referenceIndices;
        try {
            referenceIndices = PatternValueIndices(m_reference.texts.GetText(section, key));
        } catch (const CommandError &) {
            return;  // nothing to compare with
        }
        // The indices are compared as sets, so order and repetition don't matter: "%1:s %0:s %0:s"
        // matches "%0:s %1:s", but "%0:s" does not match "%0:s %1:s".
        const std::set<int> own(indices.begin(), indices.end());
        const std::set<int> theirs(referenceIndices.begin(), referenceIndices.end());
        if (own != theirs)
            m_report.Add("values-differ", "PROBLEM-NN_NN_VALUES_NN_REFERENCE_NN", section, key,
                         {ValuesText(indices), ValuesText(referenceIndices)});
    }

    const LanguageFile &m_file;
    const LanguageFile &m_reference;
    ProblemReport &m_report;
};

int RunCheckLanguage(const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    const QString referencePath = invocation.options.isSet(ReferenceOption) ? invocation.options.value(ReferenceOption)
                                                                            : Texts::ShippedEnglishFile();
    // FILE is read before the reference. A failure in either throws before any report exists, so
    // nothing is printed but the error.
    const LanguageFile file = Read(invocation.arguments.at(0), texts);
    const LanguageFile reference = Read(referencePath, texts);

    ProblemReport report(invocation, referencePath, file);
    Checker checker(file, reference, report);
    // The checks run in a fixed order, which is also the order the problems appear in the output:
    // encoding, keys, texts, then access keys.
    checker.checkEncoding();
    checker.checkKeys();
    checker.checkTexts();
    checker.checkAccessKeys();
    return report.Finish();
}

} // namespace

// The command takes exactly one argument (minimum and maximum are both 1). As Effect::Reports, a
// lost stdout turns its Success or Negative status into Failure in CheckedOutput.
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
