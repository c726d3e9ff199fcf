#pragma once

#include <QChar>
#include <QObject>

class QWidget;

// A key-press rule judges one typed character: false discards it, and it may change the
// character before it is inserted.
using KeyPressRule = bool (*)(QChar &key);

// Hexadecimal digits (inserted upper-case) and the editing control characters.
bool ValidateRadioIdKeyPress(QChar &key);
// Decimal digits and the editing control characters.
bool ValidateNumericKeyPress(QChar &key);

// Applies a rule to the keys that would insert a character into an edit box. Keys without text
// (arrows, Home, End) and Delete and Tab keep working; Ctrl+letter counts as its control
// character, so Ctrl+C, Ctrl+V, Ctrl+X and Backspace pass while Ctrl+A, Ctrl+Z, Enter and
// Escape are swallowed.
class KeyFilter : public QObject
{
public:
    KeyFilter(KeyPressRule rule, QObject *parent);

    // Filters the key presses of edit with a filter owned by edit.
    static void install(QWidget *edit, KeyPressRule rule);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyPressRule m_rule;
};
