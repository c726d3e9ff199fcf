/*
 * Drives the QMV over a Linux serial port through QSerialPort. open() takes the given port name or
 * searches for the QMV, opens the port and sorts a failure into a QmvOpenFailure. configure() must
 * follow a successful open: it sets 57600 baud, 8 data bits, two stop bits, no parity and no flow
 * control, drops DTR and asks the driver for low latency. readyRead is forwarded as dataArrived,
 * and a read or resource error closes the port as gone so that waits end at once.
 */
#include "link/serialtransport.h"

#include "link/debuglog.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QString PortError(const QSerialPort &port)
{
    return port.errorString() + QStringLiteral(" (QSerialPort error ")
        + QString::number(port.error()) + QLatin1Char(')');
}

// ftdi_sio holds short replies until its latency timer (16 ms) runs out; in low-latency mode
// the timer is 1 ms. Returns why the driver refused, or an empty text.
QString RequestLowLatency(int descriptor)
{
    serial_struct serial{};
    // Reads the driver's current serial settings and writes them back with only the low-latency
    // flag added; a failure of either ioctl leaves errno for the returned text.
    if (::ioctl(descriptor, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        if (::ioctl(descriptor, TIOCSSERIAL, &serial) == 0)
            return QString();
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QmvOpenFailure ClassifyOpenError(QSerialPort::SerialPortError error, int openErrno, bool accessible)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QmvOpenFailure::NotFound;
    case QSerialPort::PermissionError:
        // Only an inaccessible port without EBUSY is AccessDenied; errno EBUSY, or a port we may
        // read and write, means another holder, e.g. errno 0 with accessible true gives Busy.
        if (openErrno != EBUSY && !accessible)
            return QmvOpenFailure::AccessDenied;
        return QmvOpenFailure::Busy;
    default:
        return QmvOpenFailure::Other;
    }
}

SerialQmvTransport::SerialQmvTransport(const QString &portName)
    : m_portName(portName)
{
    connect(&m_port, &QSerialPort::readyRead, this, &QmvTransport::dataArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialQmvTransport::onError);
}

QmvPortProblem SerialQmvTransport::open()
{
    // With an empty constructor name the search runs again on each open; m_openedName keeps the
    // name used, so problems and log lines can report it.
    m_openedName = m_portName.isEmpty() ? FindQmvPort() : m_portName;
    if (m_openedName.isEmpty()) {
        recordFailure(QStringLiteral("no serial port has the USB description \"")
                      + QLatin1String(QmvUsbDescription) + QLatin1Char('"'));
        return {QmvOpenFailure::NotFound, QString(), QString()};
    }
    m_port.setPortName(m_openedName);
    // Cleared so that a value left by earlier calls is not taken as the open's cause.
    errno = 0;
    if (!m_port.open(QIODevice::ReadWrite)) {
        const int openErrno = errno;
        // Read and write permission on the device path tells a port we may not use from one
        // another program holds.
        const bool accessible = ::access(QFile::encodeName(m_openedName).constData(), R_OK | W_OK) == 0;
        return portProblem(ClassifyOpenError(m_port.error(), openErrno, accessible));
    }
    // Bytes from before the open may still sit in the buffers.
    m_port.clear();
    return {};
}

QmvPortProblem SerialQmvTransport::configure()
{
    QmvPortProblem problem;
    // Only the first refusal becomes the problem and is recorded; later settings are still tried,
    // but their refusals record nothing.
    const auto apply = [this, &problem](bool applied) {
        if (!applied && problem.kind == QmvOpenFailure::None)
            problem = portProblem(QmvOpenFailure::Other);
    };
    apply(m_port.setBaudRate(57600));
    apply(m_port.setDataBits(QSerialPort::Data8));
    apply(m_port.setStopBits(QSerialPort::TwoStop));
    apply(m_port.setParity(QSerialPort::NoParity));
    apply(m_port.setFlowControl(QSerialPort::NoFlowControl));
    apply(clearDataTerminalReady());
    // Other drivers and pseudo-terminals have no such mode; the port works all the same.
    const QString refusal = RequestLowLatency(m_port.handle());
    if (!refusal.isEmpty())
        DebugOutput(QStringLiteral("QMV port ") + m_openedName + QStringLiteral(" without low latency: ") + refusal);
    return problem;
}

bool SerialQmvTransport::clearDataTerminalReady()
{
    // Cleared so that the errno checked after a refusal comes from this call.
    errno = 0;
    if (m_port.setDataTerminalReady(false))
        return true;
    // A port without modem-control lines (a pseudo-terminal) has no DTR to clear; the refusal
    // leaves an error behind.
    if (errno != ENOTTY && errno != EINVAL)
        return false;
    // Removes the error the refusal left, so it does not show in later error reports.
    m_port.clearError();
    return true;
}

QmvPortProblem SerialQmvTransport::portProblem(QmvOpenFailure kind)
{
    recordFailure(PortError(m_port));
    return {kind, m_openedName, m_port.errorString()};
}

bool SerialQmvTransport::isOpen() const
{
    return m_port.isOpen();
}

bool SerialQmvTransport::write(const char *data, qint64 size)
{
    // A short write or a failed flush counts as failure; flush hands the buffered bytes to the
    // port before returning.
    if (m_port.isOpen() && m_port.write(data, size) == size && m_port.flush())
        return true;
    recordFailure(PortError(m_port));
    return false;
}

qint64 SerialQmvTransport::bytesWaiting() const
{
    return m_port.isOpen() ? m_port.bytesAvailable() : 0;
}

qint64 SerialQmvTransport::read(char *data, qint64 maxSize)
{
    if (!m_port.isOpen() || maxSize <= 0)
        return 0;
    // A failed read of -1 comes back as 0.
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
    // closed() is emitted only when the port was open, so closing twice signals once.
    emit closed();
}

void SerialQmvTransport::onError(QSerialPort::SerialPortError error)
{
    // A vanished device floods ReadError; closing on the first one ends every wait at once.
    if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
        // Recorded before closing, so failureDetail names the error that ended the channel; other
        // errors leave the port open.
        recordFailure(PortError(m_port));
        closeAsGone();
    }
}

std::unique_ptr<QmvTransport> MakeSerialQmvTransport()
{
    // No port name is passed, so each open searches for the QMV.
    return std::make_unique<SerialQmvTransport>();
}
