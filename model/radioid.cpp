/*
 * Implements the radio ID text checks declared beside it, each comparing against the two reserved
 * four-character spellings kept here, and the conversions between four hexadecimal digits and a
 * 16-bit number. CodeOf narrows ValueOf's result to the code range, and TextOf pads and
 * upper-cases so that its text scans back through ValueOf.
 */
#include "model/radioid.h"

#include "model/progdata.h"

namespace {
const QString AnyTransmitter = QStringLiteral("FFFF");
const QString Zero = QStringLiteral("0000");

// The upper-case form, as the checks have always compared it (a pasted "\uFB00FF" counts too).
bool IsAnyTransmitter(const QString &text)
{
    return text.toUpper() == AnyTransmitter;
}
} // namespace

namespace RadioId {

bool FilterTypedKey(QChar &key)
{
    if (!ProgData::IsHexKey(key))
        return false;
    key = key.toUpper();
    return true;
}

bool IsOutOfEditorRange(const QString &text)
{
    return text == Zero || text == AnyTransmitter;
}

bool IsRefusedForWrite(const QString &text)
{
    // Zero counts in any length from one to four digits: "0", "00", "000" and "0000" are refused,
    // while an empty text and "00000" are not.
    const bool zero = !text.isEmpty() && text.size() <= Zero.size() && text.count(u'0') == text.size();
    return zero || IsAnyTransmitter(text);
}

NewCodeCheck CheckNewCode(const QString &code)
{
    if (code.size() != Zero.size())
        return NewCodeCheck::NotFourCharacters;
    if (code == Zero || IsAnyTransmitter(code))
        return NewCodeCheck::OutOfRange;
    return NewCodeCheck::Valid;
}

std::optional<std::uint16_t> CodeOf(QStringView text)
{
    const std::optional<std::uint16_t> value = ValueOf(text);
    return value && IsCode(*value) ? value : std::nullopt;
}

std::optional<std::uint16_t> ValueOf(QStringView text)
{
    if (text.size() != Zero.size())
        return std::nullopt;
    std::uint16_t code = 0;
    for (QChar c : text) {
        const int digit = QStringView(u"0123456789ABCDEF").indexOf(c.toUpper());
        if (digit < 0)
            return std::nullopt;
        // Four digits of at most 15 make at most 0xFFFF, so the cast loses nothing; "a1B2" gives
        // 0xA1B2.
        code = static_cast<std::uint16_t>(code * 16 + digit);
    }
    return code;
}

QString TextOf(std::uint16_t code)
{
    return QString::number(code, 16).rightJustified(Zero.size(), u'0').toUpper();
}

} // namespace RadioId
