#pragma once

#include "app/frmabout.h"
#include "app/frmedit.h"
#include "ui/frmchangecode.h"
#include "ui/frmreceiveradio.h"
#include "ui/frmwriteseries.h"

#include <QStringList>

#include <memory>

// The windows that live for the whole run, main window first; the dialogs stay hidden until
// shown modally. Destroyed in reverse order.
struct AppWindows
{
    std::unique_ptr<TfrmEdit> frmEdit;
    std::unique_ptr<TfrmAbout> frmAbout;
    std::unique_ptr<TfrmReceiveRadio> frmReceiveRadio;
    std::unique_ptr<TfrmChangeCode> frmChangeCode;
    std::unique_ptr<TfrmWriteSeries> frmWriteSeries;
};

// Creates and wires the windows; arguments: the command line without the program name.
AppWindows CreateAppWindows(const QStringList &arguments);
