/*
 * Queues reply bytes as timed chunks and releases one chunk per single-shot timer firing, so each
 * reply follows the earlier ones in order and reaches the PC side through the event loop.
 */
#include "sim/simreplypacer.h"

SimReplyPacer::SimReplyPacer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SimReplyPacer::emitFront);
}

void SimReplyPacer::send(const QByteArray &bytes, std::chrono::milliseconds delay,
                         std::chrono::milliseconds byteGap)
{
    if (bytes.isEmpty())
        return;
    if (byteGap <= std::chrono::milliseconds::zero()) {
        m_chunks.append({bytes, delay});
    } else {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            m_chunks.append({bytes.mid(i, 1), i == 0 ? delay : byteGap});
    }
    scheduleNext();
}

void SimReplyPacer::clear()
{
    m_chunks.clear();
    m_timer.stop();
}

void SimReplyPacer::scheduleNext()
{
    if (!m_timer.isActive() && !m_chunks.isEmpty())
        m_timer.start(m_chunks.constFirst().delay);
}

void SimReplyPacer::emitFront()
{
    if (m_chunks.isEmpty())
        return;
    const QByteArray bytes = m_chunks.takeFirst().bytes;
    // The next chunk is scheduled before emitting, so a send made from a slot on output queues
    // behind it instead of starting a second timer.
    scheduleNext();
    emit output(bytes);
}
