#include "link/qmvcommands.h"
#include "link/qmvlink.h"
#include "simlinkfixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using Fault = QmvSimulator::Fault;

class QmvTransactionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bareByteEndsTheWaitWhenItArrives();
    void frameIsReturnedWithItsDataAndTerminator();
    void bareByteWhereFrameIsExpectedNeedsOneMoreWait();
    void silenceYieldsNothingAfterTheFirstWait();
    void trickledReply_data();
    void trickledReply();
    void untrustedReplyIsRejected_data();
    void untrustedReplyIsRejected();
    void lateReplyIsDrainedBeforeTheNextCommand();
    void emptyCommandSendsNothing();
    void commandTooLongForTheFrameBufferIsNotSent();
    void transactionIsNotReentered();
    void vanishingPortEndsTheWaitAtOnce();
    void closingDuringAWaitEndsIt();
    void closedLinkFailsAtOnce();

private:
    int transact(const QByteArray &command, int expected);

    std::unique_ptr<SimLink> m_sim;
    QmvReply m_reply{};
};

void QmvTransactionTest::init()
{
    m_sim = std::make_unique<SimLink>();
    QCOMPARE(OpenQmv(m_sim->link), QMV_OK);
    m_reply.fill('#');
}

void QmvTransactionTest::cleanup()
{
    m_sim.reset();
}

int QmvTransactionTest::transact(const QByteArray &command, int expected)
{
    return QmvTransact(m_sim->link, command, m_reply, QmvFirstWait, expected);
}

void QmvTransactionTest::bareByteEndsTheWaitWhenItArrives()
{
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("s0", 1), 1);
    QCOMPARE(m_reply[0], QmvByte::Ack);
    QCOMPARE(m_reply[1], '#');
    QVERIFY2(clock.elapsed() < QmvChunkWait.count(), "a complete reply must not wait for a time-out");
    QCOMPARE(m_sim->sim.payloads(), QList<QByteArray>{"s0"});
}

void QmvTransactionTest::frameIsReturnedWithItsDataAndTerminator()
{
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("v", QmvVersionLength), QmvVersionLength);
    QCOMPARE(QByteArray(m_reply.data()), QByteArray("17-1.04.023"));
    QVERIFY(clock.elapsed() < QmvChunkWait.count());
}

void QmvTransactionTest::bareByteWhereFrameIsExpectedNeedsOneMoreWait()
{
    m_sim->sim.replaceNextReply("\x06");
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("M", 2), 1);
    QCOMPARE(m_reply[0], QmvByte::Ack);
    QVERIFY(clock.elapsed() >= QmvChunkWait.count() - 10);
}

void QmvTransactionTest::silenceYieldsNothingAfterTheFirstWait()
{
    m_sim->sim.injectFault(Fault::NoReply);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("s0", 1), 0);
    QVERIFY(clock.elapsed() >= QmvFirstWait.count() - 10);
}

void QmvTransactionTest::trickledReply_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("result");
    QTest::newRow("gaps under 200 ms") << Fault::Trickle << QmvVersionLength;
    // The wait ends at the first long gap, with the STX alone.
    QTest::newRow("gaps over 200 ms") << Fault::TrickleSlow << 1;
}

void QmvTransactionTest::trickledReply()
{
    QFETCH(Fault, fault);
    QFETCH(int, result);
    m_sim->sim.injectFault(fault);
    QCOMPARE(transact("v", QmvVersionLength), result);
    if (result == QmvVersionLength)
        QCOMPARE(QByteArray(m_reply.data()), QByteArray("17-1.04.023"));
    else
        QCOMPARE(m_reply[0], QmvFrame::Stx);
}

void QmvTransactionTest::untrustedReplyIsRejected_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("wrong checksum") << Fault::WrongChecksum;
    QTest::newRow("garbage before STX") << Fault::GarbageBeforeStx;
    QTest::newRow("longer than 250 bytes") << Fault::OverLong;
}

void QmvTransactionTest::untrustedReplyIsRejected()
{
    QFETCH(Fault, fault);
    m_sim->sim.injectFault(fault);
    QCOMPARE(transact("v", QmvVersionLength), 0);
    // Whatever is left over never spoils the next reply.
    QCOMPARE(transact("v", QmvVersionLength), QmvVersionLength);
}

void QmvTransactionTest::lateReplyIsDrainedBeforeTheNextCommand()
{
    m_sim->sim.injectFault(Fault::LateReply);
    QCOMPARE(transact("v", QmvVersionLength), 0);
    QTRY_VERIFY(m_sim->link.transport->bytesWaiting() > 0);
    QCOMPARE(transact("M", 2), 2);
    QCOMPARE(QByteArray(m_reply.data()), QByteArray("00"));
}

void QmvTransactionTest::emptyCommandSendsNothing()
{
    QCOMPARE(transact(QByteArray(), 1), 0);
    QVERIFY(m_sim->sim.payloads().isEmpty());
    // The payload ends at its first zero byte.
    QCOMPARE(transact(QByteArray("s0\0junk", 7), 1), 1);
    QCOMPARE(m_sim->sim.payloads(), QList<QByteArray>{"s0"});
}

void QmvTransactionTest::commandTooLongForTheFrameBufferIsNotSent()
{
    QCOMPARE(transact("n" + QByteArray(QmvFrame::MaxPayload, '0'), 1), 0);
    QVERIFY(m_sim->sim.payloads().isEmpty());
    const QByteArray longest = "n" + QByteArray(QmvFrame::MaxPayload - 1, '0');
    QCOMPARE(transact(longest, 1), 1);
    QCOMPARE(m_sim->sim.payloads(), QList<QByteArray>{longest});
}

void QmvTransactionTest::transactionIsNotReentered()
{
    m_sim->sim.injectFault(Fault::Trickle);
    int nestedResult = -1;
    bool runningDuringWait = false;
    QTimer::singleShot(QmvSimulator::TrickleGap / 2, [&] {
        runningDuringWait = IsTransactionRunning(m_sim->link);
        QmvReply nested{};
        nestedResult = QmvTransact(m_sim->link, "s0", nested, QmvFirstWait, 1);
    });
    QCOMPARE(transact("M", 2), 2);
    QVERIFY(runningDuringWait);
    QCOMPARE(nestedResult, 0);
    QVERIFY(!IsTransactionRunning(m_sim->link));
    QCOMPARE(m_sim->sim.payloads(), QList<QByteArray>{"M"});
}

void QmvTransactionTest::vanishingPortEndsTheWaitAtOnce()
{
    m_sim->sim.injectFault(Fault::Vanish);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("v", QmvVersionLength), 0);
    QVERIFY2(clock.elapsed() < QmvFirstWait.count() - 50, "the wait must end with the port");
    QVERIFY(!m_sim->link.transport->isOpen());

    clock.restart();
    QCOMPARE(transact("v", QmvVersionLength), 0);
    QVERIFY(clock.elapsed() < QmvFirstWait.count() - 50);
    QCOMPARE(OpenQmv(m_sim->link), QMV_OPEN_FAILED);
    m_sim->sim.plugIn();
    QCOMPARE(OpenQmv(m_sim->link), QMV_OK);
    QCOMPARE(transact("v", QmvVersionLength), QmvVersionLength);
}

void QmvTransactionTest::closingDuringAWaitEndsIt()
{
    m_sim->sim.injectFault(Fault::NoReply);
    QTimer::singleShot(20, [&] { CloseQmv(m_sim->link); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("s0", 1), 0);
    QVERIFY(clock.elapsed() < QmvFirstWait.count() - 50);
    QVERIFY(!m_sim->link.transport);
}

void QmvTransactionTest::closedLinkFailsAtOnce()
{
    CloseQmv(m_sim->link);
    CloseQmv(m_sim->link);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("s0", 1), 0);
    QVERIFY(clock.elapsed() < QmvFirstWait.count() - 50);
    QVERIFY(m_sim->sim.payloads().isEmpty());
}

QTEST_GUILESS_MAIN(QmvTransactionTest)
#include "tst_qmvtransaction.moc"
