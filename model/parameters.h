#pragma once

#include "model/editorfields.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// Every parameter of the memory map without widgets: a stable snake_case name, where it lies,
// how the editor shows it and the rule the editor holds a typed value to. Decoding goes through
// the editor's own conversion (EditorMapping::ImageToFields) and changing a value goes into the
// editor's fields, so a value reads and stores exactly as in the window.
namespace Parameters {

enum class Format {
    Decimal,   // decimal digits from EditorRange::Lowest to limit
    RadioId,   // four hex digits (letters upper-cased), not 0000 or FFFF
    Hex,       // limit hex digits (letters upper-cased)
    Date,      // six decimal digits, YYMMDD
    Version,   // "vX.Y", X and Y from 0 to 15
    Choice,    // an entry of a coded list picked from a drop-down list: the field is its index
    TypeName,  // an entry of a coded list shown by its text: the field is that text
    Flag,      // one check box
    Bits,      // limit check boxes, the highest bit first
};

enum class List { None, RadioBand, YesNo, AlarmType, LinkMode, ProductType, FirmwareType };

using Field = std::variant<QString EditorFields::*, int EditorFields::*, bool EditorFields::*,
                           std::array<bool, 6> EditorFields::*, std::array<bool, 8> EditorFields::*>;

struct Parameter
{
    const char *name;
    int address;
    int width;          // bytes
    std::uint8_t mask;  // the bits of its byte that a one-byte parameter holds
    Format format;
    int limit;          // Decimal: the highest value; Hex and Bits: the number of digits
    List list;          // Choice, TypeName: the list of its codes; Hex: the list its text comes from
    Field field;
};

std::span<const Parameter> all();
// Names compare exactly; nullptr for an unknown name.
const Parameter *find(QStringView name);
// True when a parameter holds the byte at address.
bool IsCovered(int address);
// The entries ("code=text") of the code list a parameter's value is picked from, which Assign takes
// by text or by code; empty for a value that is typed.
QStringList Choices(const Parameter &parameter, const CodedLists &lists);

struct Shown
{
    QString raw;     // the parameter's bytes, two upper-case hex digits each
    QVariant value;  // int for numbers and codes, bool for a flag, else the text the editor shows
    QString text;    // the list text that applies; empty when none applies or the code has none
};
// One entry per parameter, in the order of all().
std::vector<Shown> Show(const ImageBytes &image, const CodedLists &lists);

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
