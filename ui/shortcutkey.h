#pragma once

#include <QKeySequence>
#include <QString>

// The shortcut that a language file's shortcut text names: a text that ParseShortcutText reads,
// else any single key, with modifiers, in Qt's portable key-sequence text ("Ctrl+,",
// "Ctrl+Num++", "Ctrl+PgDown", "Ctrl+Pause"). Any other text, the empty one included, gives none.
QKeySequence ShortcutOfText(const QString &text);
