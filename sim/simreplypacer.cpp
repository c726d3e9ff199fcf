#include "sim/simreplypacer.h"

SimReplyPacer::SimReplyPacer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SimReplyPacer::emitFront);
}

void SimReplyPacer::send(const QByteArray &bytes, int delayMs, int byteGapMs)
{
    if (bytes.isEmpty())
        return;
    if (byteGapMs <= 0) {
        m_chunks.append({bytes, delayMs});
    } else {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            m_chunks.append({bytes.mid(i, 1), i == 0 ? delayMs : byteGapMs});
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
        m_timer.start(m_chunks.constFirst().delayMs);
}

void SimReplyPacer::emitFront()
{
    if (m_chunks.isEmpty())
        return;
    const QByteArray bytes = m_chunks.takeFirst().bytes;
    scheduleNext();
    emit output(bytes);
}
