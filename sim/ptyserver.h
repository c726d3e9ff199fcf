#pragma once

#include "link/qmvtransport.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QString>

#include <memory>
#include <sys/types.h>

class QmvSimulator;

// Serves a QmvSimulator on a pseudo-terminal. The server keeps the slave side open itself, so a
// client may close and reopen the port as often as it likes. When the simulator unplugs, the
// terminal is torn down (the client sees its port vanish) and a fresh one is served. The
// simulator's open failures become real ones: busy holds the port the way another program
// would, access denied takes every permission off it (which does not stop root).
class PtyServer : public QObject
{
    Q_OBJECT

public:
    // linkPath, when not empty, becomes a symbolic link to the slave side.
    PtyServer(QmvSimulator &simulator, const QString &linkPath, QObject *parent = nullptr);
    ~PtyServer() override;

    bool start(QString &error);
    QString slavePath() const;

signals:
    void serving(const QString &slavePath);

private:
    bool openTerminal(QString &error);
    void closeTerminal();
    bool updateLink(QString &error);
    void removeLink();
    void readMaster();
    void writeMaster(const QByteArray &bytes);
    void replug();
    void applyOpenFailure(QmvOpenFailure kind);
    void releasePort();

    QmvSimulator &m_simulator;
    QString m_linkPath;
    QString m_slavePath;
    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QSerialPort> m_holder;
    mode_t m_slaveMode = 0;
    bool m_denied = false;
};
