#pragma once

#include <QList>
#include <QString>
#include <QStringView>

inline constexpr const char *QmvUsbDescription = "Qelt QMV - Active USB Interface";
inline constexpr const char *QmvPortVariable = "VANTIRO_QMV_PORT";

struct SerialPortCandidate
{
    QString name;
    QString description;   // the USB description, empty when the system reports none
    bool chosen = false;   // the port OpenQmv opens
    // What else the system says of the device, for a listing; empty when unknown.
    QString manufacturer = {};
    QString usbIds = {};   // "0403:6001"
    QString serialNumber = {};
};

// Port names in order, runs of digits compared by value: ttyUSB2 before ttyUSB10.
bool PortNameLess(QStringView a, QStringView b);

// ports in name order, with the one the QMV is opened on marked chosen: namedPort when given
// (added when not among ports: pseudo-terminals are never listed), else the first whose USB
// description is the QMV's.
QList<SerialPortCandidate> RankSerialPorts(QList<SerialPortCandidate> ports, const QString &namedPort);

// Every serial port the system lists, ranked, VANTIRO_QMV_PORT naming the port.
QList<SerialPortCandidate> ListSerialPorts();

// The chosen port of ListSerialPorts(); empty when there is none. Further ports with the QMV's
// description go to the diagnostic log.
QString FindQmvPort();
