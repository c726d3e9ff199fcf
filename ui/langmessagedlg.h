#pragma once

#include <QString>

class ListIni;
class QWidget;

// Dialog types, button-set bits and results of the localised message box.
namespace MsgDlg {
inline constexpr int mtWarning = 0;
inline constexpr int mtError = 1;
inline constexpr int mtInformation = 2;
inline constexpr int mtConfirmation = 3;
inline constexpr int mtCustom = 4;

inline constexpr int mbYes = 0x1;
inline constexpr int mbNo = 0x2;
inline constexpr int mbOK = 0x4;
inline constexpr int mbCancel = 0x8;
inline constexpr int mbAbort = 0x10;
inline constexpr int mbRetry = 0x20;
inline constexpr int mbIgnore = 0x40;
inline constexpr int mbAll = 0x80;
inline constexpr int mbNoToAll = 0x100;
inline constexpr int mbYesToAll = 0x200;
inline constexpr int mbHelp = 0x400;
inline constexpr int mbClose = 0x800;

inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;
inline constexpr int mrClose = 11;
} // namespace MsgDlg

// Shows text in a modal message box whose caption and button texts come from texts (section
// "COMMON"), centred over the window over, and returns the result of the pressed button;
// 2 when the box is closed from its title bar. Enter presses OK, else Yes, else Retry;
// Escape presses Cancel, else No, else OK.
int LangMessageDlg(const ListIni &texts, QWidget *over, const QString &text, int type, int buttons);
