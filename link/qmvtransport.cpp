/*
 * Holds the wait step every QMV transport shares: a local event loop that stops at the first of a
 * timer, arriving bytes or the channel ending. It also marks a channel that ended by itself before
 * closing it.
 */
#include "link/qmvtransport.h"

#include <QEventLoop>
#include <QTimer>

bool QmvTransport::waitForData(std::chrono::milliseconds timeout)
{
    if (!isOpen())
        return false;
    if (bytesWaiting() > 0)
        return true;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);   // a coarse timer may end the wait up to 5 % early
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &QmvTransport::dataArrived, &loop, &QEventLoop::quit);
    connect(this, &QmvTransport::closed, &loop, &QEventLoop::quit);
    timer.start(timeout);
    loop.exec();
    // The loop quits on any of three signals, so the outcome is checked again rather than taken
    // from which one fired.
    return isOpen() && bytesWaiting() > 0;
}

void QmvTransport::closeAsGone()
{
    if (!isOpen())
        return;
    // m_gone is set before close() so that receivers of closed(), which SerialQmvTransport::close
    // emits, already see isGone() true.
    m_gone = true;
    close();
}
