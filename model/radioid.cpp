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

} // namespace RadioId
