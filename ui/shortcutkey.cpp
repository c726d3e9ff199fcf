/*
 * ParseShortcutText is tried first; Qt's portable parsing applies only when it gives an empty
 * combination, and is accepted only for exactly one known key.
 */
#include "ui/shortcutkey.h"

#include "lang/shortcuttext.h"

QKeySequence ShortcutOfText(const QString &text)
{
    if (const QKeyCombination key = ParseShortcutText(text); key != QKeyCombination())
        return QKeySequence(key);
    const QKeySequence portable = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (portable.count() != 1 || portable[0].key() == Qt::Key_unknown)
        return {};
    return portable;
}
