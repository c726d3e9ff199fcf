#pragma once

#include "link/qmvports.h"
#include "link/qmvtransport.h"

#include <QSerialPort>
#include <QString>

#include <memory>

// What a failed QSerialPort::open means. QSerialPort reports a port we may not use and one that
// another program holds (EBUSY, or its lock file) alike as PermissionError; openErrno and
// whether we have read and write access to the port tell them apart.
QmvOpenFailure ClassifyOpenError(QSerialPort::SerialPortError error, int openErrno, bool accessible);

class SerialQmvTransport : public QmvTransport
{
    Q_OBJECT

public:
    // An empty name means: find the QMV when opening.
    explicit SerialQmvTransport(const QString &portName = QString());

    QmvPortProblem open() override;
    QmvPortProblem configure() override;
    bool isOpen() const override;
    bool write(const char *data, qint64 size) override;
    qint64 bytesWaiting() const override;
    qint64 read(char *data, qint64 maxSize) override;
    void clearInput() override;
    void close() override;

private:
    void onError(QSerialPort::SerialPortError error);
    bool clearDataTerminalReady();
    // Records the port's error and returns it as a problem of kind.
    QmvPortProblem portProblem(QmvOpenFailure kind);

    QString m_portName;
    QString m_openedName;
    QSerialPort m_port;
};

std::unique_ptr<QmvTransport> MakeSerialQmvTransport();
