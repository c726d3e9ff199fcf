#pragma once

#include <QObject>
#include <QString>

#include <chrono>

enum class QmvOpenFailure { None, NotFound, AccessDenied, Busy, Other };

// Why a QMV port could not be opened: port is the port's name (empty when no port was found),
// reason the port's own error text.
struct QmvPortProblem
{
    QmvOpenFailure kind = QmvOpenFailure::None;
    QString port;
    QString reason;
};

// A byte channel to the QMV. Implementations announce arriving bytes with dataArrived() and a
// channel that ends (closed by us or lost, e.g. USB unplugged) with closed(); the wait step
// shared by all of them lives here.
class QmvTransport : public QObject
{
    Q_OBJECT

public:
    ~QmvTransport() override = default;

    // Kind None when the channel is open, else why it is not.
    virtual QmvPortProblem open() = 0;
    // Applies the fixed port settings; kind None when all of them took, else the first refusal.
    // Every setting is tried either way.
    virtual QmvPortProblem configure() = 0;
    virtual bool isOpen() const = 0;
    // False when the bytes could not be handed to the port.
    virtual bool write(const char *data, qint64 size) = 0;
    virtual qint64 bytesWaiting() const = 0;
    // Reads up to maxSize bytes into data; returns the number read (0 on failure).
    virtual qint64 read(char *data, qint64 maxSize) = 0;
    virtual void clearInput() = 0;
    virtual void close() = 0;

    // True when the channel ended by itself (device unplugged, read or resource error) rather
    // than by close().
    bool isGone() const { return m_gone; }
    // Why the last open, configure or write failed, with the port's error code where it has
    // one; for the diagnostic log.
    QString failureDetail() const { return m_failureDetail; }

    // Runs the event loop until bytes arrive, the channel ends or timeout passes. Returns true
    // when bytes are waiting to be read. Returns at once on a closed channel.
    bool waitForData(std::chrono::milliseconds timeout);

signals:
    void dataArrived();
    void closed();

protected:
    void recordFailure(const QString &detail) { m_failureDetail = detail; }
    // Closes a channel whose device has gone.
    void closeAsGone();

private:
    QString m_failureDetail;
    bool m_gone = false;
};
