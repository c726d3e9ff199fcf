#include "ui/keyfilter.h"

#include "model/progdata.h"
#include "model/radioid.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

bool ValidateRadioIdKeyPress(QChar &key)
{
    return RadioId::FilterTypedKey(key);
}

bool ValidateNumericKeyPress(QChar &key)
{
    return ProgData::IsDecimalKey(key);
}

KeyFilter::KeyFilter(KeyPressRule rule, QObject *parent) : QObject(parent), m_rule(rule) {}

void KeyFilter::install(QWidget *edit, KeyPressRule rule)
{
    edit->installEventFilter(new KeyFilter(rule, edit));
}

namespace {
// The character a key press types: Ctrl with a letter types that letter's control character,
// whatever text the platform attached to the event.
QChar typedCharacter(const QKeyEvent &event, QChar ch)
{
    const bool ctrlOnly = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                          == Qt::ControlModifier;
    const char16_t upper = ch.toUpper().unicode();
    if (ctrlOnly && upper >= u'A' && upper <= u'Z')
        return QChar(char16_t(upper - u'A' + 1));
    return ch;
}
} // namespace

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const QString text = keyEvent->text();
    switch (keyEvent->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (text.isEmpty())
        return false;

    QString accepted;
    for (const QChar original : text) {
        QChar ch = typedCharacter(*keyEvent, original);
        const QChar typed = ch;
        if (!m_rule(ch))
            return true;
        accepted += (ch == typed) ? original : ch;
    }
    if (accepted == text)
        return false;

    // The rule changed a character: deliver the key again with the changed text, so the edit
    // box inserts it under its own rules (maximum length, undo).
    QKeyEvent changed(QEvent::KeyPress, keyEvent->key(), keyEvent->modifiers(), keyEvent->nativeScanCode(),
                      keyEvent->nativeVirtualKey(), keyEvent->nativeModifiers(), accepted,
                      keyEvent->isAutoRepeat(), keyEvent->count());
    QCoreApplication::sendEvent(watched, &changed);
    return true;
}

WindowShortcutsFirst::WindowShortcutsFirst(QWidget &window) : QObject(&window), m_window(window) {}

void WindowShortcutsFirst::install(QWidget &window)
{
    // On the application, since the key goes to whichever field has the focus.
    QCoreApplication::instance()->installEventFilter(new WindowShortcutsFirst(window));
}

bool WindowShortcutsFirst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *field = qobject_cast<QWidget *>(watched);
    if (!field || field->window() != &m_window)
        return false;
    const QKeySequence pressed(static_cast<const QKeyEvent *>(event)->keyCombination());
    const QList<QAction *> actions = m_window.findChildren<QAction *>();
    // Left unaccepted, the override lets the shortcut fire.
    return std::any_of(actions.begin(), actions.end(), [&](const QAction *action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}
