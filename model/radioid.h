#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The rules for a radio ID code text, side by side: what may be typed into a radio ID field,
// which codes the editor refuses, which a write refuses and which the change-ID dialog takes as
// a new code. They differ on purpose: the editor refuses only the two complete reserved codes
// (three typed zeros are still on their way to a code), while a write also refuses the shorter
// spellings of zero and both refuse FFFF in any letter case, as pasted text is never upper-cased.
namespace RadioId {
// The bounds the editor's range message names.
inline const QString LowestText = QStringLiteral("0001");
inline const QString HighestText = QStringLiteral("FFFE");

// Typing filter: a hexadecimal digit (inserted upper-case) or an editing control character.
bool FilterTypedKey(QChar &key);

// The editor's check: exactly "0000" or exactly "FFFF" is out of range; every other text passes.
bool IsOutOfEditorRange(const QString &text);

// A write refuses zero written with one to four digits and FFFF in any letter case.
bool IsRefusedForWrite(const QString &text);

// The change-ID dialog's check of a new code.
enum class NewCodeCheck {
    Valid,
    NotFourCharacters,  // "the field must contain 4 hex digits"
    OutOfRange,         // "0000" or "FFFF" in any case: the range message with LowestText, HighestText
};
NewCodeCheck CheckNewCode(const QString &code);

// A transmitter's radio ID code as a number: four hexadecimal digits in any letter case from
// LowestText to HighestText; nothing for any other text. What a file or a start value names.
inline constexpr std::uint16_t Lowest = 0x0001;
inline constexpr std::uint16_t Highest = 0xFFFE;
std::optional<std::uint16_t> CodeOf(QStringView text);
constexpr bool IsCode(std::uint16_t value)
{
    return value >= Lowest && value <= Highest;
}
// Any four hexadecimal digits in any letter case as a number, 0000 and FFFF too: what a
// transmitter may answer with, though no code.
std::optional<std::uint16_t> ValueOf(QStringView text);
// The four upper-case hexadecimal digits of a code.
QString TextOf(std::uint16_t code);
} // namespace RadioId
