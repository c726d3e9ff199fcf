#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

// Hands reply bytes to the PC side through the event loop, in order, with an optional delay
// before a reply and an optional gap between its bytes.
class SimReplyPacer : public QObject
{
    Q_OBJECT

public:
    explicit SimReplyPacer(QObject *parent = nullptr);

    void send(const QByteArray &bytes, int delayMs, int byteGapMs);
    void clear();

signals:
    void output(const QByteArray &bytes);

private:
    struct Chunk
    {
        QByteArray bytes;
        int delayMs;
    };

    void scheduleNext();
    void emitFront();

    QList<Chunk> m_chunks;
    QTimer m_timer;
};
