#pragma once

#include "model/editorfields.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// A parameter's value as text, for the command line and papers: what the editor shows, and a
// value typed as text held to the editor's rule for its field. Decoding goes through the editor's
// own conversion (EditorMapping::ImageToFields) and changing a value goes into the editor's
// fields, so a value reads and stores exactly as in the window.
namespace Parameters {

struct Shown
{
    QString raw;     // the parameter's bytes, two upper-case hex digits each
    QVariant value;  // int for numbers and codes, bool for a flag, else the text the editor shows
    QString text;    // the list text that applies; empty when none applies or the code has none
};
// One entry per parameter, in the order of all().
std::vector<Shown> Show(const ImageBytes &image, const CodedLists &lists);

// The entries ("code=text") of the coded list a parameter's value is picked from, which Assign
// takes by text or by code; empty for a value that is typed.
QStringList Choices(const Parameter &parameter, const CodedLists &lists);

// The rule a refused value broke.
enum class Rule {
    Digits,        // decimal digits only
    Range,         // values: lowest, highest
    HexDigits,     // values: the number of digits
    RadioIdRange,  // values: RadioId::LowestText, RadioId::HighestText
    Date,
    Version,
    ListEntry,     // values: the list's entries, "code=text"
    Flag,
    BinaryDigits,  // values: the number of digits
};

struct Refusal
{
    Rule rule;
    QStringList values;
};

// Checks text against the parameter's rule; when it passes, sets the parameter's field as typing
// or picking the value in the editor would. A list entry is named by its text (letter case
// ignored) or by its code; a flag by 0, 1, false or true.
std::optional<Refusal> Assign(const Parameter &parameter, const QString &text, const CodedLists &lists,
                              EditorFields &fields);

} // namespace Parameters
