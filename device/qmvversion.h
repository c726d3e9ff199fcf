#pragma once

#include "device/deviceoutcome.h"

#include <QString>

struct QmvLink;

// The QMV's version text, as the About box and the command line show it.
struct QmvVersionAnswer
{
    // Done, or why there is no version text: the QMV missing, unopenable (the values name the
    // port) or gone, or not answering properly.
    OperationResult result;
    // Printable ASCII only (a reply of other bytes is asked again, as a spoilt one), and no longer
    // than a version text is.
    QString text;
};

// Opens the QMV behind link, asks for its version text and closes the link again.
QmvVersionAnswer AskQmvVersion(QmvLink &link);

// The version check that begins every capture, on the open link: Done; QmvTooOld when the QMV
// reports a firmware older than the programmer needs; QmvNoAnswer when it gave no proper reply;
// QmvNotFound when it vanished.
DeviceOutcome CheckVersionBeforeCapture(QmvLink &link);
