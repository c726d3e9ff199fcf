/*
 * Presents a QmvSimulator as a transport. Writes go straight to the simulator's receive, and its
 * output signal appends to an input buffer that read drains. Data flows only while open, and a
 * vanished signal closes the transport. A simulator already destroyed, which QPointer tracks,
 * makes open report NotFound and write fail.
 */
#include "sim/simtransport.h"

#include "sim/qmvsimulator.h"

#include <algorithm>
#include <cstring>

SimTransport::SimTransport(QPointer<QmvSimulator> simulator)
    : m_simulator(std::move(simulator))
{
    if (m_simulator) {
        connect(m_simulator, &QmvSimulator::output, this, &SimTransport::deliver);
        connect(m_simulator, &QmvSimulator::vanished, this, &SimTransport::closeAsGone);
    }
}

QmvPortProblem SimTransport::open()
{
    const QmvPortProblem problem = m_simulator ? m_simulator->openProblem()
                                               : QmvPortProblem{QmvOpenFailure::NotFound, {}, {}};
    // Every open, failed or not, drops bytes left from before and passes the reason to
    // recordFailure.
    m_open = problem.kind == QmvOpenFailure::None;
    m_input.clear();
    recordFailure(problem.reason);
    return problem;
}

QmvPortProblem SimTransport::configure()
{
    // There are no port settings to apply, so configure returns an empty problem.
    return {};
}

bool SimTransport::isOpen() const
{
    return m_open;
}

bool SimTransport::write(const char *data, qint64 size)
{
    if (!m_open || !m_simulator)
        return false;
    m_simulator->receive(QByteArray(data, size));
    return true;
}

qint64 SimTransport::bytesWaiting() const
{
    return m_input.size();
}

qint64 SimTransport::read(char *data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, bytesWaiting());
    if (count <= 0)
        return 0;
    std::memcpy(data, m_input.constData(), static_cast<std::size_t>(count));
    m_input.remove(0, count);
    return count;
}

void SimTransport::clearInput()
{
    m_input.clear();
}

void SimTransport::close()
{
    // Closing an already closed transport emits closed only once.
    if (!m_open)
        return;
    m_open = false;
    m_input.clear();
    emit closed();
}

void SimTransport::deliver(const QByteArray &bytes)
{
    // Bytes arriving while closed are dropped, so output from before a close never shows up after
    // reopening.
    if (!m_open)
        return;
    m_input.append(bytes);
    emit dataArrived();
}
