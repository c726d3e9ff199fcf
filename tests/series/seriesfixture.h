#pragma once

// What the tests of the series' front ends share: transmitters of their own serial numbers, and a
// script that acts on the Write series dialog while its series runs.
#include "tests/device/devicefixture.h"
#include "ui/frmwriteseries.h"

#include <QList>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

// The default configuration of transmitter n: radio ID id and a serial number of its own.
inline QByteArray SeriesTransmitter(const QByteArray &id, int n)
{
    QByteArray image = DeviceFixture::transmitterImage(id, 25);
    const int serial = 100000 + n;
    image[MemoryMap::SerialNumber] = static_cast<char>(serial >> 16);
    image[MemoryMap::SerialNumber + 1] = static_cast<char>(serial >> 8);
    image[MemoryMap::SerialNumber + 2] = static_cast<char>(serial);
    return image;
}

// A series runs inside the Start button's click, so a test acts on it from steps: each runs once
// its condition holds, in order, checked every few milliseconds. A series that outlives the
// limit is finished and the script counts as failed.
class Script : public QObject
{
public:
    static constexpr std::chrono::milliseconds TickInterval{5};
    static constexpr std::chrono::seconds Limit{30};

    Script(TfrmWriteSeries &dialog) : m_dialog(dialog)
    {
        connect(&m_timer, &QTimer::timeout, this, &Script::tick);
        m_limit.setSingleShot(true);
        connect(&m_limit, &QTimer::timeout, this, [this] {
            limitReached = true;
            m_dialog.btnFinish->click();
        });
    }

    void when(std::function<bool()> condition, std::function<void()> action)
    {
        m_steps.append({std::move(condition), std::move(action)});
    }

    // Clicks Start and returns when the series has ended.
    void run()
    {
        m_timer.start(TickInterval);
        m_limit.start(Limit);
        m_dialog.btnStart->click();
        m_timer.stop();
        m_limit.stop();
    }

    bool done() const { return m_steps.isEmpty() && !limitReached; }
    bool limitReached = false;

private:
    void tick()
    {
        if (m_busy || m_steps.isEmpty() || !m_steps.constFirst().first())
            return;
        m_busy = true;
        m_steps.takeFirst().second();
        m_busy = false;
    }

    TfrmWriteSeries &m_dialog;
    QList<std::pair<std::function<bool()>, std::function<void()>>> m_steps;
    QTimer m_timer;
    QTimer m_limit;
    bool m_busy = false;
};
