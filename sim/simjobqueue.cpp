/*
 * Holds one list of hex-text jobs, checks each one as it is added, and runs them all against a
 * SimTransmitter in one pass. run acts only after beginWait has set Waiting. It then sets Done
 * itself unless finish has already replaced Waiting with another status.
 */
#include "sim/simjobqueue.h"

namespace {

bool IsUpperHex(const QByteArray &text)
{
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

int HexValue(const QByteArray &text, int position)
{
    return text.mid(position, 2).toInt(nullptr, 16);
}

} // namespace

SimJobQueue::AddResult SimJobQueue::add(const QByteArray &job)
{
    // A job is uppercase hex: two digits of count, two of address, then for set jobs two digits
    // per data byte. Example: set job 0230ABCD has count 2, address 0x30 and size 4 + 2·2 = 8. The
    // count must lie between 1 and MaxBlock.
    if (job.size() < 4 || !IsUpperHex(job))
        return AddResult::Malformed;
    const int count = HexValue(job, 0);
    const int expectedSize = m_kind == Kind::Get ? 4 : 4 + 2 * count;
    if (count < 1 || count > MaxBlock || job.size() != expectedSize)
        return AddResult::Malformed;
    if (m_jobs.size() >= m_capacity)
        return AddResult::Full;
    m_jobs.append(job);
    return AddResult::Added;
}

void SimJobQueue::reset()
{
    m_jobs.clear();
    m_records.clear();
    m_status = Idle;
}

QByteArray SimJobQueue::statusText() const
{
    // Example: a status value of 10 gives "0A", and Idle gives "00".
    return QByteArray::number(m_status, 16).rightJustified(2, '0').toUpper();
}

void SimJobQueue::beginWait()
{
    m_records.clear();
    m_status = m_jobs.isEmpty() ? Idle : Waiting;
}

void SimJobQueue::finish(Status status)
{
    if (m_status == Waiting)
        m_status = status;
}

void SimJobQueue::run(SimTransmitter &transmitter)
{
    if (m_status != Waiting)
        return;
    for (const QByteArray &job : std::as_const(m_jobs)) {
        const int count = HexValue(job, 0);
        const int address = HexValue(job, 2);
        if (m_kind == Kind::Set)
            transmitter.write(address, QByteArray::fromHex(job.mid(4)));
        else
            m_records.append(transmitter.radioId() + job + transmitter.read(address, count).toHex().toUpper());
    }
    m_status = Done;
}

QByteArray SimJobQueue::takeRecord()
{
    return m_records.isEmpty() ? QByteArray() : m_records.takeFirst();
}
