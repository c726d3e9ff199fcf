#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>

// Hands reply bytes to the PC side through the event loop, in order, with an optional delay
// before a reply and an optional gap between its bytes.
class SimReplyPacer : public QObject
{
    Q_OBJECT

public:
    explicit SimReplyPacer(QObject *parent = nullptr);

    void send(const QByteArray &bytes, std::chrono::milliseconds delay,
              std::chrono::milliseconds byteGap);
    void clear();
    bool isIdle() const { return m_chunks.isEmpty(); }

signals:
    void output(const QByteArray &bytes);

private:
    struct Chunk
    {
        QByteArray bytes;
        std::chrono::milliseconds delay;
    };

    void scheduleNext();
    void emitFront();

    QList<Chunk> m_chunks;
    QTimer m_timer;
};
