#pragma once

#include "ui/langmessagedlg.h"

#include <QString>

#include <functional>

// What the dialogs need of the main window to talk to the user: its localised message box, its
// status bar, and the general error report around a command.
class MessageHost
{
public:
    // Localised message box centred over the main window; returns the pressed button's result.
    virtual ModalResult LangMessageDlg(const QString &text, DialogType type, DialogButtons buttons,
                                       int helpContext = 0) = 0;
    virtual void SetStatusText(const QString &text) = 0;
    // Runs a user command; an error it raises ends it and is shown in the general error box.
    virtual void RunCommand(const std::function<void()> &command) = 0;

protected:
    ~MessageHost() = default;
};
