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
// character, so Ctrl+C, Ctrl+V, Ctrl+X and Backspace pass while Ctrl+A and Ctrl+Z are swallowed.
// Enter and Escape insert nothing either, and go on to the dialog (its default button, its close).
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

// The shortcuts of the window's actions (its menu commands) win over the keys an edit box would
// take for itself: Ctrl+E in a text field exports the sheet instead of moving to the line's end.
// Applies to every edit box of window, those added later included.
class WindowShortcutsFirst : public QObject
{
public:
    static void install(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowShortcutsFirst(QWidget &window);
    QWidget &m_window;
};
