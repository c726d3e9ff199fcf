#pragma once

#include "app/frmabout.h"
#include "app/frmedit.h"
#include "ui/frmchangecode.h"
#include "ui/frmreceiveradio.h"

#include <QStringList>

#include <memory>

// The windows that live for the whole run, main window first; the dialogs stay hidden until
// shown modally. Destroyed in reverse order. (The main window makes its Write series dialog when
// the command is first given.)
struct AppWindows
{
    std::unique_ptr<TfrmEdit> frmEdit;
    std::unique_ptr<TfrmAbout> frmAbout;
    std::unique_ptr<TfrmReceiveRadio> frmReceiveRadio;
    std::unique_ptr<TfrmChangeCode> frmChangeCode;
};

// Creates and wires the windows; arguments: the command line without the program name.
AppWindows CreateAppWindows(const QStringList &arguments);
