/*
 * Turns a language file's shortcut text into a key combination. ParseShortcutText strips the
 * modifier prefixes, then keyOfName resolves the remaining name through the single-character rule,
 * kNamedKeys and functionKey.
 */
#include "lang/shortcuttext.h"

#include <QStringView>

#include <array>
#include <optional>

namespace {

struct Name {
    QStringView text;
    int value;
};

constexpr std::array<Name, 4> kModifiers = {{
    {u"Shift+", Qt::ShiftModifier},
    {u"Ctrl+", Qt::ControlModifier},
    {u"^", Qt::ControlModifier},
    {u"Alt+", Qt::AltModifier},
}};

constexpr std::array<Name, 15> kNamedKeys = {{
    {u"BkSp", Qt::Key_Backspace}, {u"Tab", Qt::Key_Tab},     {u"Enter", Qt::Key_Return},
    {u"Esc", Qt::Key_Escape},     {u"Space", Qt::Key_Space}, {u"PgUp", Qt::Key_PageUp},
    {u"PgDn", Qt::Key_PageDown},  {u"End", Qt::Key_End},     {u"Home", Qt::Key_Home},
    {u"Left", Qt::Key_Left},      {u"Up", Qt::Key_Up},       {u"Right", Qt::Key_Right},
    {u"Down", Qt::Key_Down},      {u"Ins", Qt::Key_Insert},  {u"Del", Qt::Key_Delete},
}};

// "F1" to "F24", without leading zeros.
std::optional<Qt::Key> functionKey(QStringView name)
{
    // A leading zero is rejected, so "F0" and "F05" are not keys. A bare "F" never gets here,
    // because the single-character rule takes it.
    if (name.size() < 2 || name.size() > 3 || name[0].toUpper() != u'F' || name[1] == u'0')
        return std::nullopt;
    int number = 0;
    for (QChar c : name.sliced(1)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    if (number > 24)
        return std::nullopt;
    // Qt's function-key codes are consecutive: "F12" gives Key_F1 plus 11.
    return Qt::Key(Qt::Key_F1 + number - 1);
}

std::optional<Qt::Key> keyOfName(QStringView name)
{
    if (name.size() == 1) {
        const char16_t c = name[0].toUpper().unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return Qt::Key(c);  // Qt's codes for letters and digits are their upper-case characters
        return std::nullopt;
    }
    for (const Name &key : kNamedKeys) {
        if (name.compare(key.text, Qt::CaseInsensitive) == 0)
            return Qt::Key(key.value);
    }
    return functionKey(name);
}

} // namespace

QKeyCombination ParseShortcutText(const QString &text)
{
    QStringView rest(text);
    Qt::KeyboardModifiers modifiers;
    // Passes repeat until no prefix matches, so prefixes may come in any order or repeat. Example:
    // "Ctrl+Shift+F5" gives Ctrl, then Shift, then the name "F5".
    for (bool found = true; found;) {
        found = false;
        for (const Name &modifier : kModifiers) {
            if (rest.startsWith(modifier.text, Qt::CaseInsensitive)) {
                modifiers |= Qt::KeyboardModifier(modifier.value);
                rest = rest.sliced(modifier.text.size());
                found = true;
                break;
            }
        }
    }
    // A leftover that names no key, such as "" after a bare "Ctrl+", gives an empty combination
    // even when modifiers were found.
    const std::optional<Qt::Key> key = keyOfName(rest);
    return key ? QKeyCombination(modifiers, *key) : QKeyCombination();
}
