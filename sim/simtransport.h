#pragma once

#include "link/qmvtransport.h"

#include <QByteArray>
#include <QPointer>

class QmvSimulator;

// The in-process channel to a QmvSimulator. Replies arrive through the event loop, so a
// transaction's wait really waits.
class SimTransport : public QmvTransport
{
    Q_OBJECT

public:
    explicit SimTransport(QPointer<QmvSimulator> simulator);

    QmvPortProblem open() override;
    QmvPortProblem configure() override;
    bool isOpen() const override;
    bool write(const char *data, qint64 size) override;
    qint64 bytesWaiting() const override;
    qint64 read(char *data, qint64 maxSize) override;
    void clearInput() override;
    void close() override;

private:
    void deliver(const QByteArray &bytes);

    QPointer<QmvSimulator> m_simulator;
    QByteArray m_input;
    bool m_open = false;
};
