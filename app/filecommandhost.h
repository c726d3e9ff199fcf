#pragma once

#include "model/progdata.h"

#include <QString>

// What the file commands need of the window that shows the configuration.
class FileCommandHost
{
public:
    // Editor <-> image; results as the editor mapping defines them (-1: converted).
    virtual int ConvertMemoryToForm(const ImageBytes &image) = 0;
    virtual int ConvertFormToMemory(ImageBytes &image) = 0;
    // Shows a ConvertMemoryToForm result that is not -1; section names where the
    // converting-data text lives.
    virtual void ReportConversionResult(int result, const ImageBytes &image, const QString &section) = 0;
    virtual void ResetWriteOptions() = 0;
    virtual void UpdateFormCaption() = 0;
    virtual void SetStatusText(const QString &text) = 0;
    // Localised message box; returns the pressed button's result.
    virtual int LangMessageDlg(const QString &text, int type, int buttons, int helpContext = 0) = 0;
    // Lets the window handle what is waiting in its event queue, once.
    virtual void ProcessPendingEvents() = 0;

protected:
    ~FileCommandHost() = default;
};
