#pragma once

#include "device/deviceoutcome.h"

#include <QString>

// The person at the transmitter, as an operation meets them: the questions they must answer,
// and what they are told on the way (the final outcome is the operation's result). A front end
// that settles the questions beforehand (WriteRequest's policies) is never asked them; the
// answers it would give then are the careful ones: stop, no.
class DeviceOperator
{
public:
    enum class IdChange { Change, Keep, Stop };

    // A write found the transmitter with another radio ID than the configuration's: write it too?
    virtual IdChange ConfirmIdChange(const QString & /*present*/, const QString & /*wanted*/) { return IdChange::Stop; }
    // The transmitter is of another firmware type than the configuration: write anyway?
    virtual bool ConfirmFirmwareMismatch(const QString & /*configuration*/, const QString & /*transmitter*/)
    {
        return false;
    }
    // A change of ID is about to give the transmitter with present the code wanted: go ahead?
    virtual bool ConfirmNewId(const QString & /*present*/, const QString & /*wanted*/) { return false; }
    // The operation goes on with the transmitter of this radio code: the one that answered the
    // capture, or the one of an earlier capture when this one found the QMV missing or too old.
    virtual void TransmitterChosen(DeviceOperation operation, const QString &radioCode) = 0;
    // Go on with the transmitter just chosen? A round asks its technician this of a transmitter it
    // met before; no ends the operation (Stopped) before anything is sent to that transmitter. Any
    // other front end goes on with the transmitter its user pressed for the operation.
    virtual bool ConfirmTransmitter(DeviceOperation /*operation*/, const QString & /*radioCode*/) { return true; }
    // The capture failed in a way the user must hear of at once (the operation may go on with
    // the code of an earlier capture).
    virtual void CaptureFailed(const OperationResult &result) = 0;

protected:
    ~DeviceOperator() = default;
};
