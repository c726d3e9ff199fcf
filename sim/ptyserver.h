#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

class QmvSimulator;

// Serves a QmvSimulator on a pseudo-terminal. The server keeps the slave side open itself, so a
// client may close and reopen the port as often as it likes. When the simulator unplugs, the
// terminal is torn down (the client sees its port vanish) and a fresh one is served.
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

    QmvSimulator &m_simulator;
    QString m_linkPath;
    QString m_slavePath;
    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
