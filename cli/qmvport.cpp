/*
 * Picks the QMV's port for a command and hands it to a link as a transport factory.
 */
#include "cli/qmvport.h"

#include "link/qmvlink.h"
#include "link/qmvports.h"
#include "link/serialtransport.h"

const QCommandLineOption QmvPortOption(QStringLiteral("port"),
                                       QStringLiteral("The QMV's port (default: VANTIRO_QMV_PORT, else the port "
                                                      "with the QMV's USB description)."),
                                       QStringLiteral("PORT"));

QString QmvPortLocation(const QString &explicitPort)
{
    // An empty --port value falls back to FindQmvPort.
    return explicitPort.isEmpty() ? FindQmvPort() : explicitPort;
}

void UseQmvPort(QmvLink &link, const QString &location)
{
    // location is captured by value, and each call of the factory makes a new transport for it.
    link.factory = [location] { return std::make_unique<SerialQmvTransport>(location); };
}
