#pragma once

#include "model/progdata.h"
#include "ui/messagehost.h"

#include <QString>
#include <QStringList>

class QWidget;

// What the File and Communication commands need of the window that shows the configuration.
class EditorHost : public MessageHost
{
public:
    virtual void UpdateFormCaption() = 0;
    // Lets the window handle what is waiting in its event queue, once.
    virtual void ProcessPendingEvents() = 0;

    // Editor <-> image; -1 means converted, anything else names the failing position (as the
    // editor mapping defines it). The Convert forms first check the image's firmware type.
    virtual int ConvertMemoryToForm(const ImageBytes &image) = 0;
    virtual int MemoryToForm(const ImageBytes &image) = 0;
    virtual int ConvertFormToMemory(ImageBytes &image) = 0;
    virtual int FormToMemory(ImageBytes &image) = 0;
    virtual void ResetWriteOptions() = 0;
    // Shows a MemoryToForm or ConvertMemoryToForm result that is not -1; section holds the
    // converting-data text ("COMMON" or "DEVICE").
    virtual void ReportConversionResult(int result, const ImageBytes &image, const QString &section) = 0;

    // Setting the radio ID text runs its change handler as typing does.
    virtual QString RadioIdCodeText() const = 0;
    virtual void SetRadioIdCodeText(const QString &text) = 0;
    virtual QString FirmwareTypeText() const = 0;
    // The unlock boxes of the write (Parameters::UnlockBoxes) that are checked, by objectName.
    virtual QStringList CheckedWriteOptions() const = 0;

    // Whether the fields hold changes that data's last load or save does not, as the check before
    // leaving compares them; changes nothing.
    bool HoldsUnsavedChanges(const ProgData &data)
    {
        ImageBytes check = data.CheckImage;
        ConvertFormToMemory(check);
        return check != data.SavedImage;
    }

protected:
    ~EditorHost() = default;
};
