#include "app/appwindows.h"

AppWindows CreateAppWindows(const QStringList &arguments)
{
    AppWindows windows;
    windows.frmEdit = std::make_unique<TfrmEdit>(arguments);
    TfrmEdit &frmEdit = *windows.frmEdit;
    windows.frmAbout = std::make_unique<TfrmAbout>(&frmEdit);
    frmEdit.AttachAboutBox(*windows.frmAbout);
    windows.frmReceiveRadio = std::make_unique<TfrmReceiveRadio>(*frmEdit.tmrPollQmvInfo, frmEdit.LangIni, &frmEdit);
    DeviceOperations &operations = frmEdit.AttachWaitDialog(*windows.frmReceiveRadio);
    windows.frmChangeCode = std::make_unique<TfrmChangeCode>(operations, frmEdit.CurrentData, frmEdit, &frmEdit);
    frmEdit.AttachChangeCodeDialog(*windows.frmChangeCode);
    windows.frmWriteSeries = std::make_unique<TfrmWriteSeries>(
        TfrmWriteSeries::Sources{frmEdit.Link, frmEdit.LangIni, frmEdit.ProductTypeList,
                                 frmEdit.FirmwareTypeList, frmEdit.CurrentData, frmEdit,
                                 [&frmEdit](ImageBytes &image) { return frmEdit.FormToMemory(image); },
                                 [&frmEdit] { return frmEdit.FirmwareTypeText(); }},
        &frmEdit);
    frmEdit.AttachWriteSeriesDialog(*windows.frmWriteSeries);
    return windows;
}
