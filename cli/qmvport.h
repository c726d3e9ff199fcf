#pragma once

#include <QList>
#include <QString>

// The serial ports and the QMV's among them, as the programmer finds them today, and whether the
// current user may open a port. Kept apart from the commands, so that they follow the link
// layer's own port listing and open-failure reasons once it reports them.
struct SerialPortEntry
{
    QString location;     // /dev/ttyUSB0
    QString description;  // the USB product string, when the system reports one
    QString manufacturer;
    QString usbIds;       // "0403:6001", empty when unknown
    QString serialNumber;
};

// Every enumerated serial port, sorted by location.
QList<SerialPortEntry> ListSerialPorts();

// The port the QMV is used on: explicit (--port) when given, else VANTIRO_QMV_PORT, else the
// port with the QMV's USB description; empty when there is none.
QString QmvPortLocation(const QString &explicitPort = QString());

// Whether the current user may open a port for reading and writing, judged with access(2), and
// when not, who may: the port's owner, group and mode.
struct PortAccess
{
    enum Verdict { Allowed, Missing, Denied, Failed };
    Verdict verdict = Failed;
    QString reason;  // the system's error text
    QString owner;
    QString group;
    QString mode;    // "crw-rw----"
    bool inGroup = false;  // the user belongs to the port's group
};
PortAccess CheckPortAccess(const QString &location);
