#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

class QmvSimulator;

void PrintLine(const QString &line);

// Reads operator commands from standard input (see RunSimCommand) and prints their answers;
// quit ends the program.
class SimConsole : public QObject
{
    Q_OBJECT

public:
    explicit SimConsole(QmvSimulator &simulator, QObject *parent = nullptr);

signals:
    void quitRequested();

private:
    void readInput();
    void execute(const QString &line);

    QmvSimulator &m_simulator;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};
