#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// Ctrl+C (SIGINT) and SIGTERM while a device command runs. The signal handler only writes a byte
// into a pipe; the event loop reads it and reports requested() once, so the command can end its
// wait as the user's abort and still reset the QMV's job list and close the link. A second
// signal ends the program at once with the status of an interrupted program.
// One instance at a time; the previous handlers return when it goes.
class Interruption : public QObject
{
    Q_OBJECT

public:
    Interruption();
    ~Interruption() override;
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    bool IsRequested() const { return m_requested; }

signals:
    void requested();

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_requested = false;
};
