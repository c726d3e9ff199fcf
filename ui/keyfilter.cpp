#include "ui/keyfilter.h"

#include "model/progdata.h"
#include "model/radioid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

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
