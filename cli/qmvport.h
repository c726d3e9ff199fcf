#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

struct QmvLink;

// Where the QMV is for a command, and whether the current user may open a port.

// --port PORT, taken by every command that talks to the QMV.
extern const QCommandLineOption QmvPortOption;

// The port the QMV is used on: explicit (--port) when given, else VANTIRO_QMV_PORT, else the
// port with the QMV's USB description; empty when there is none.
QString QmvPortLocation(const QString &explicitPort = QString());

// Makes link open the serial port at location; an empty location is looked for when the link
// opens, and not finding it is then the open's failure.
void UseQmvPort(QmvLink &link, const QString &location);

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
    bool groupMayOpen = false;  // the group may read and write it
};
PortAccess CheckPortAccess(const QString &location);
