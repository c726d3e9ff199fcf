#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

class QmvSimulator;

void PrintLine(const QString &line);

// Reads operator commands from standard input: press [RADIOID], fault NAME, status, quit.
class SimConsole : public QObject
{
    Q_OBJECT

public:
    explicit SimConsole(QmvSimulator &simulator, QObject *parent = nullptr);

    void execute(const QString &line);

signals:
    void quitRequested();

private:
    void readInput();

    QmvSimulator &m_simulator;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};
