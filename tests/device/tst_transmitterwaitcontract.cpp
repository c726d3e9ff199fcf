// Every way of waiting for the transmitter keeps one contract: it polls the QMV until a poll ends
// the wait and returns that end, or returns the user's abort, and leaves no timer behind. The
// device core relies on nothing else, whichever front end waits.
#include "cli/deviceterminal.h"
#include "cli/interruption.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "link/qmvcommands.h"
#include "sim/qmvsimulator.h"
#include "tests/device/devicefixture.h"
#include "ui/frmreceiveradio.h"
#include "ui/frmwriteseries.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

namespace {

// A front end's wait, and how its user aborts it.
class WaitUnderTest
{
public:
    virtual ~WaitUnderTest() = default;
    virtual TransmitterWait &Wait() = 0;
    virtual void Abort() = 0;
    // Nothing of the wait still runs.
    virtual bool Finished() const = 0;
};

class WaitDialog : public WaitUnderTest
{
public:
    TransmitterWait &Wait() override { return m_dialog; }
    void Abort() override { m_dialog.btbtnAbort->click(); }
    bool Finished() const override { return !m_dialog.isVisible() && !m_timer.isActive(); }

private:
    QTimer m_timer;
    const ListIni m_texts;
    TfrmReceiveRadio m_dialog{m_timer, m_texts};
};

class CommandLineWait : public WaitUnderTest
{
public:
    TransmitterWait &Wait() override { return m_front; }
    void Abort() override { std::raise(SIGINT); }  // Ctrl+C
    bool Finished() const override { return true; }

private:
    Terminal m_terminal;
    Texts m_texts;
    Interruption m_interruption;
    DeviceTerminal m_front{m_terminal, m_texts, m_interruption, std::nullopt};
};

// The series dialog waits in its own status area, with the main window behind it.
class SeriesDialogWait : public WaitUnderTest
{
public:
    TransmitterWait &Wait() override { return m_dialog; }
    void Abort() override { m_dialog.btnAbortUnitClick(); }  // Escape and the abort button
    bool Finished() const override { return m_dialog.btnAbortUnit && !m_dialog.btnAbortUnit->isEnabled(); }

private:
    DeviceFixture m_windows;
    TfrmWriteSeries &m_dialog = m_windows.edit().WriteSeriesDialog();
};

std::unique_ptr<WaitUnderTest> Create(const QString &kind)
{
    if (kind == u"wait dialog")
        return std::make_unique<WaitDialog>();
    if (kind == u"series dialog")
        return std::make_unique<SeriesDialogWait>();
    return std::make_unique<CommandLineWait>();
}

} // namespace

class TransmitterWaitContract : public QObject
{
    Q_OBJECT

private slots:
    void endsAsThePollsSay_data();
    void endsAsThePollsSay();
};

void TransmitterWaitContract::endsAsThePollsSay_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<WaitEnd>("end");
    for (const char *kind : {"wait dialog", "series dialog", "command line"}) {
        const QByteArray name(kind);
        QTest::newRow(name + ", pressed") << kind << "press" << WaitEnd::JobsDone;
        QTest::newRow(name + ", jobs failed") << kind << "fail" << WaitEnd::JobsFailed;
        QTest::newRow(name + ", QMV gave up") << kind << "give up" << WaitEnd::GaveUp;
        QTest::newRow(name + ", QMV unplugged") << kind << "vanish" << WaitEnd::QmvGone;
        QTest::newRow(name + ", user aborted") << kind << "abort" << WaitEnd::UserAborted;
    }
}

void TransmitterWaitContract::endsAsThePollsSay()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QFETCH(WaitEnd, end);
    QmvSimulator sim;
    sim.addTransmitter(SimTransmitter::builtInImage());
    sim.setAutoPressDelay(QmvSimulator::Never);
    QmvLink link;
    link.factory = sim.transportFactory();
    QCOMPARE(OpenQmv(link), QMV_OK);
    GetParameter_X(link, QByteArray());
    GetParameter_X(link, "0808");
    QCOMPARE(DefineSource_X(link, "FFFF"), QMV_OK);
    const std::unique_ptr<WaitUnderTest> front = Create(kind);

    QTimer::singleShot(std::chrono::milliseconds(100), &sim, [&] {
        if (cause == u"press")
            sim.press();
        else if (cause == u"fail")
            sim.injectFault(QmvSimulator::Fault::JobsFail);
        else if (cause == u"give up")
            sim.injectFault(QmvSimulator::Fault::GiveUp);
        else if (cause == u"vanish")
            sim.injectFault(QmvSimulator::Fault::Vanish);
        else
            front->Abort();
    });
    JobPoller poller(link);
    const ActivePolling polling(poller, JobPoller::State::PollGetJobsStart);

    QCOMPARE(front->Wait().WaitForTransmitter({DeviceOperation::Read, true, {}, false}, poller), end);
    QVERIFY(front->Finished());
    CloseQmv(link);
}

QTEST_MAIN(TransmitterWaitContract)
#include "tst_transmitterwaitcontract.moc"
