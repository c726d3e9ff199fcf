#pragma once

#include "model/progdata.h"

#include <QString>

#include <functional>

class QWidget;

// What the device operations need of the window that shows the configuration.
class DeviceHost
{
public:
    // Localised message box; returns the pressed button's result.
    virtual int LangMessageDlg(const QString &text, int type, int buttons, int helpContext = 0) = 0;
    virtual void SetStatusText(const QString &text) = 0;
    virtual void UpdateFormCaption() = 0;

    // Editor <-> image; -1 means converted, 0 or more names the failing position.
    virtual int MemoryToForm(const ImageBytes &image) = 0;
    virtual int FormToMemory(ImageBytes &image) = 0;
    virtual void ResetWriteOptions() = 0;
    // Shows a MemoryToForm result of 0 or more; section holds the converting-data text.
    virtual void ReportConversionResult(int result, const ImageBytes &image, const QString &section) = 0;

    // Setting the radio ID text runs its change handler as typing does.
    virtual QString RadioIdCodeText() const = 0;
    virtual void SetRadioIdCodeText(const QString &text) = 0;
    virtual QString FirmwareTypeText() const = 0;
    virtual bool DeliveryDateWriteChecked() const = 0;
    virtual bool ProductBitsWriteChecked() const = 0;

    // The window the device dialogs are centred over.
    virtual QWidget &HostWindow() = 0;
    virtual void ProcessPendingEvents() = 0;
    // Runs a user command; an error it raises ends it and is shown in the general error box.
    virtual void RunCommand(const std::function<void()> &command) = 0;

protected:
    ~DeviceHost() = default;
};
