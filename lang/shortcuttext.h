#pragma once

#include <QKeyCombination>
#include <QString>

// Reads a shortcut text of a language file: modifier prefixes "Shift+", "Ctrl+" (or "^") and
// "Alt+" in any order, then one key name (A-Z, 0-9, F1-F24, BkSp, Tab, Enter, Esc, Space,
// PgUp, PgDn, End, Home, Left, Up, Right, Down, Ins, Del), all without regard to letter case.
// Any other text, the empty text included, gives QKeyCombination(): no shortcut.
QKeyCombination ParseShortcutText(const QString &text);
