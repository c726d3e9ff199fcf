#pragma once

#include "device/deviceoperations.h"

class EditorHost;
struct ProgrammerState;

// The Communication menu of the main window: runs the device core's operations on the
// configuration being edited, answers its questions with message boxes, and shows how each ended.
class DeviceCommands : public DeviceOperator
{
public:
    DeviceCommands(EditorHost &host, ProgrammerState &state, TransmitterWait &wait);

    DeviceOperations &Operations() { return m_operations; }
    bool Running() const { return m_operations.Running(); }

    void ReadFromDevice();
    void WriteToDevice();
    // The capture alone (the hidden GetCode button).
    void GetRadioCode();

    IdChange ConfirmIdChange(const QString &present, const QString &wanted) override;
    bool ConfirmFirmwareMismatch(const QString &configuration, const QString &transmitter) override;
    bool ConfirmNewId(const QString &present, const QString &wanted) override;
    void TransmitterChosen(DeviceOperation operation, const QString &radioCode) override;
    void CaptureFailed(const OperationResult &result) override;

private:
    void Show(DeviceOperation operation, const OperationResult &result);
    void RestoreRadioIdText(const QString &text);

    EditorHost &m_host;
    ProgrammerState &m_state;
    DeviceOperations m_operations;
};
