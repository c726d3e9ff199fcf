#pragma once

#include <QApplication>

class QWidget;

// The general error box: an error raised inside a user command (an unreadable language file,
// a malformed text pattern) ends that command and is shown here; the application stays up.
namespace ErrorReport {
void show(QWidget *parent, const QString &text);

// Runs one command and reports any error it raises. Returns false when the command failed.
template<typename F>
bool guarded(QWidget *parent, F &&command);
} // namespace ErrorReport

// Last line of defence for entry points that are not guarded themselves (event handlers of
// dialogs, timer ticks): an error that reaches the event dispatch is reported, not fatal.
class VantiroApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

#include "lang/commanderror.h"

template<typename F>
bool ErrorReport::guarded(QWidget *parent, F &&command)
{
    try {
        command();
        return true;
    } catch (const CommandError &e) {
        show(parent, e.message());
    } catch (const std::exception &e) {
        show(parent, QString::fromLocal8Bit(e.what()));
    }
    return false;
}
