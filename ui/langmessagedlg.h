#pragma once

#include "ui/modal.h"

#include <QFlags>
#include <QString>

class ListIni;
class QWidget;

// The dialog types and buttons of the localised message box, with the numbers they have always
// had; a button set is an or-combination of the button bits.
enum class DialogType { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

enum class DialogButton {
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
    Close = 0x800,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// Shows text in a modal message box whose caption and button texts come from texts (section
// "COMMON"), centred over the window over, and returns the result of the pressed button;
// Cancel when the box is closed from its title bar. Enter presses OK, else Yes, else Retry;
// Escape presses Cancel, else No, else OK.
ModalResult LangMessageDlg(const ListIni &texts, QWidget *over, const QString &text, DialogType type,
                           DialogButtons buttons);
