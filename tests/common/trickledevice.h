#pragma once

// A stream that gives its bytes a few at a time, as a pipe may, so that every boundary a reader
// meets between two reads falls somewhere else; or that never ends, repeating a piece after its
// bytes, and counts what was read of it:
//
//   TrickleDevice pipe(bytes, 1);                 // one byte a read
//   TrickleDevice endless("Time,...\r\n", 4096, "x");
//   LogReader reader(schema, pipe);
//   ... pipe.served() ...

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(QByteArray bytes, qint64 perRead, QByteArray repeated = {})
        : m_bytes(std::move(bytes)), m_perRead(perRead), m_repeated(std::move(repeated))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 served() const { return m_served; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 given = 0;
        while (given < std::min(maxSize, m_perRead)) {
            if (m_position == m_bytes.size()) {
                if (m_repeated.isEmpty())
                    break;
                m_bytes = m_repeated;
                m_position = 0;
            }
            data[given++] = m_bytes.at(m_position++);
        }
        m_served += given;
        return given;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_perRead;
    QByteArray m_repeated;
    qsizetype m_position = 0;
    qint64 m_served = 0;
};
