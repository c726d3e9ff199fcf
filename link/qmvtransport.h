#pragma once

#include <QObject>

#include <chrono>

// A byte channel to the QMV. Implementations announce arriving bytes with dataArrived() and a
// channel that ends (closed by us or lost, e.g. USB unplugged) with closed(); the wait step
// shared by all of them lives here.
class QmvTransport : public QObject
{
    Q_OBJECT

public:
    ~QmvTransport() override = default;

    virtual bool open() = 0;
    // Applies the fixed port settings; returns how many of them failed.
    virtual int configure() = 0;
    virtual bool isOpen() const = 0;
    virtual void write(const char *data, qint64 size) = 0;
    virtual qint64 bytesWaiting() const = 0;
    // Reads up to maxSize bytes into data; returns the number read (0 on failure).
    virtual qint64 read(char *data, qint64 maxSize) = 0;
    virtual void clearInput() = 0;
    virtual void close() = 0;

    // Runs the event loop until bytes arrive, the channel ends or timeout passes. Returns true
    // when bytes are waiting to be read. Returns at once on a closed channel.
    bool waitForData(std::chrono::milliseconds timeout);

signals:
    void dataArrived();
    void closed();
};
