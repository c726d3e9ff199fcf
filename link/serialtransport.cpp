#include "link/serialtransport.h"

#include <QSerialPortInfo>

#include <cerrno>

QString ChooseQmvPort(const QList<SerialPortCandidate> &candidates)
{
    for (const SerialPortCandidate &candidate : candidates) {
        if (candidate.description == QLatin1String(QmvUsbDescription))
            return candidate.name;
    }
    return QString();
}

QString FindQmvPort()
{
    const QString named = qEnvironmentVariable(QmvPortVariable);
    if (!named.isEmpty())
        return named;
    QList<SerialPortCandidate> candidates;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        candidates.append({info.systemLocation(), info.description()});
    return ChooseQmvPort(candidates);
}

SerialQmvTransport::SerialQmvTransport(const QString &portName)
    : m_portName(portName)
{
    connect(&m_port, &QSerialPort::readyRead, this, &QmvTransport::dataArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialQmvTransport::onError);
}

bool SerialQmvTransport::open()
{
    const QString name = m_portName.isEmpty() ? FindQmvPort() : m_portName;
    if (name.isEmpty())
        return false;
    m_port.setPortName(name);
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    // Bytes from before the open may still sit in the buffers.
    m_port.clear();
    return true;
}

int SerialQmvTransport::configure()
{
    int failures = 0;
    failures += m_port.setBaudRate(57600) ? 0 : 1;
    failures += m_port.setDataBits(QSerialPort::Data8) ? 0 : 1;
    failures += m_port.setStopBits(QSerialPort::TwoStop) ? 0 : 1;
    failures += m_port.setParity(QSerialPort::NoParity) ? 0 : 1;
    failures += m_port.setFlowControl(QSerialPort::NoFlowControl) ? 0 : 1;
    failures += clearDataTerminalReady() ? 0 : 1;
    return failures;
}

bool SerialQmvTransport::clearDataTerminalReady()
{
    errno = 0;
    if (m_port.setDataTerminalReady(false))
        return true;
    // A port without modem-control lines (a pseudo-terminal) has no DTR to clear.
    const bool noModemLines = errno == ENOTTY || errno == EINVAL;
    m_port.clearError();
    return noModemLines;
}

bool SerialQmvTransport::isOpen() const
{
    return m_port.isOpen();
}

void SerialQmvTransport::write(const char *data, qint64 size)
{
    if (!m_port.isOpen())
        return;
    m_port.write(data, size);
    m_port.flush();
}

qint64 SerialQmvTransport::bytesWaiting() const
{
    return m_port.isOpen() ? m_port.bytesAvailable() : 0;
}

qint64 SerialQmvTransport::read(char *data, qint64 maxSize)
{
    if (!m_port.isOpen() || maxSize <= 0)
        return 0;
    return std::max<qint64>(0, m_port.read(data, maxSize));
}

void SerialQmvTransport::clearInput()
{
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

void SerialQmvTransport::close()
{
    if (!m_port.isOpen())
        return;
    m_port.close();
    emit closed();
}

void SerialQmvTransport::onError(QSerialPort::SerialPortError error)
{
    // A vanished device floods ReadError; closing on the first one ends every wait at once.
    if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
        close();
}

std::unique_ptr<QmvTransport> MakeSerialQmvTransport()
{
    return std::make_unique<SerialQmvTransport>();
}
