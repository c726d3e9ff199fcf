#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

struct QmvLink;

// Where the QMV is for a command.

// --port PORT, taken by every command that talks to the QMV.
extern const QCommandLineOption QmvPortOption;

// The port the QMV is used on: explicit (--port) when given, else VANTIRO_QMV_PORT, else the
// port with the QMV's USB description; empty when there is none.
QString QmvPortLocation(const QString &explicitPort = QString());

// Makes link open the serial port at location; an empty location is looked for when the link
// opens, and not finding it is then the open's failure.
void UseQmvPort(QmvLink &link, const QString &location);
