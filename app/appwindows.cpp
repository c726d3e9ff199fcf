/*
 * Builds the windows in dependency order: the main window first, because every dialog takes it as
 * parent, then each dialog is created and attached to it.
 */
#include "app/appwindows.h"

AppWindows CreateAppWindows(const QStringList &arguments)
{
    AppWindows windows;
    windows.frmEdit = std::make_unique<TfrmEdit>(arguments);
    TfrmEdit &frmEdit = *windows.frmEdit;
    windows.frmAbout = std::make_unique<TfrmAbout>(&frmEdit);
    frmEdit.AttachAboutBox(*windows.frmAbout);
    windows.frmReceiveRadio = std::make_unique<TfrmReceiveRadio>(frmEdit.JobPollTimer(), frmEdit.State().LangIni, &frmEdit);
    // The change-code dialog works through these operations, so the receive dialog is attached
    // before it is made.
    DeviceOperations &operations = frmEdit.AttachWaitDialog(*windows.frmReceiveRadio);
    windows.frmChangeCode = std::make_unique<TfrmChangeCode>(operations, frmEdit, &frmEdit);
    frmEdit.AttachChangeCodeDialog(*windows.frmChangeCode);
    return windows;
}
