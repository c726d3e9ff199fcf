#pragma once

#include "link/qmvcommands.h"
#include "sim/simtransmitter.h"

#include <QByteArray>
#include <QList>

// One of the QMV's job lists (get jobs or set jobs) with its status and, for get jobs, the data
// records the last run produced.
class SimJobQueue
{
public:
    enum Status : int {
        Idle = 0x00,
        Waiting = QmvJobStatus::Waiting,
        Done = QmvJobStatus::Done,
        Failed = QmvJobStatus::Failed,
        GaveUp = QmvJobStatus::GaveUp,
    };
    enum class AddResult { Added, Full, Malformed };
    enum class Kind { Get, Set };

    static constexpr int MaxBlock = 8;

    explicit SimJobQueue(Kind kind) : m_kind(kind) {}

    void setCapacity(int jobs) { m_capacity = jobs; }
    AddResult add(const QByteArray &job);
    void reset();
    bool isEmpty() const { return m_jobs.isEmpty(); }
    int size() const { return static_cast<int>(m_jobs.size()); }

    Status status() const { return m_status; }
    QByteArray statusText() const;
    // Waiting when jobs are queued; clears the records of an earlier run.
    void beginWait();
    // Ends a wait with status; does nothing when not waiting.
    void finish(Status status);

    // Runs the jobs on transmitter: get jobs produce records, set jobs write its memory.
    void run(SimTransmitter &transmitter);
    // Next data record, or empty when none is left.
    QByteArray takeRecord();

private:
    Kind m_kind;
    int m_capacity = 8;
    QList<QByteArray> m_jobs;
    QList<QByteArray> m_records;
    Status m_status = Idle;
};
