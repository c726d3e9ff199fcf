/*
 * Drives QmvTransact, which sends one command payload and waits for its reply, against a simulated
 * QMV that can be told faults. The faults cover late, split, trickling, stray and corrupt replies,
 * silence, a vanishing port and refused opens. For each test, init makes a fresh SimulatedQmv and
 * an open QmvLink, the transact helper sends with QmvFirstWait, and the checks read m_reply and
 * the payloads the simulator recorded. Timings matter as much as results: a complete reply returns
 * at once, silence costs the full first wait, and a spoilt reply must never pass as the next
 * command's answer. The trace hook, the reentry guard, closing during a wait and open-failure
 * reports are checked on the same link.
 */
#include "link/qmvcommands.h"
#include "link/qmvlink.h"
#include "simulatedqmv.h"
#include "tests/common/debugcapture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <unistd.h>

// Every test runs once in-process and once over a pseudo-terminal served by qmv-sim.
class QmvTransactionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void bareByteEndsTheWaitWhenItArrives();
    void frameIsReturnedWithItsDataAndTerminator();
    void replyIsCompleteWhen_data();
    void replyIsCompleteWhen();
    void silenceYieldsNothingAfterTheFirstWait();
    void untrustedReplyIsRejected_data();
    void untrustedReplyIsRejected();
    void lateReplyIsDrainedBeforeTheNextCommand();
    void nextCommandAfterASpoiltReplyGetsItsOwn_data();
    void nextCommandAfterASpoiltReplyGetsItsOwn();
    void emptyCommandSendsNothing();
    void commandTooLongForTheFrameBufferIsNotSent();
    void transactionIsNotReentered();
    void vanishingPortEndsTheWaitAtOnce();
    void qmvVanishesWhereTold_data();
    void qmvVanishesWhereTold();
    void closingDuringAWaitEndsIt();
    void closedLinkFailsAtOnce();
    void openFailureSaysWhy_data();
    void openFailureSaysWhy();
    void traceSeesEveryPayloadAndReply();

private:
    // expected is the reply length that counts as complete (1 for a bare byte); the result is
    // QmvTransact's, with 0 meaning nothing usable arrived.
    int transact(const QByteArray &command, int expected);

    std::unique_ptr<SimulatedQmv> m_qmv;
    QmvLink m_link;
    // Value-initialised to zeros; init then fills it with '#' so bytes a reply did not write can
    // be seen.
    QmvReply m_reply{};
};

void QmvTransactionTest::initTestCase_data()
{
    SimulatedQmv::addTransportRows();
}

void QmvTransactionTest::init()
{
    // The global rows from initTestCase_data name the transport; each row runs the whole test
    // once.
    QFETCH_GLOBAL(SimulatedQmv::Transport, transport);
    m_qmv = std::make_unique<SimulatedQmv>(transport);
    QVERIFY2(m_qmv->start(), qPrintable(m_qmv->error()));
    // The link is reset before the new factory is set, so nothing from the previous test's link
    // carries over.
    m_link = QmvLink();
    m_link.factory = m_qmv->factory();
    QCOMPARE(OpenQmv(m_link), QMV_OK);
    m_reply.fill('#');
}

void QmvTransactionTest::cleanup()
{
    CloseQmv(m_link);
    m_qmv.reset();
}

int QmvTransactionTest::transact(const QByteArray &command, int expected)
{
    return QmvTransact(m_link, command, m_reply, QmvFirstWait, expected);
}

void QmvTransactionTest::bareByteEndsTheWaitWhenItArrives()
{
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("s0", 1), 1);
    QCOMPARE(m_reply[0], QmvByte::Ack);
    // A bare byte is written alone: the byte after it keeps the '#' from init.
    QCOMPARE(m_reply[1], '#');
    QVERIFY2(clock.elapsed() < QmvChunkWait.count(), "a complete reply must not wait for a time-out");
    QCOMPARE(m_qmv->payloads(), QList<QByteArray>{"s0"});
}

void QmvTransactionTest::frameIsReturnedWithItsDataAndTerminator()
{
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("v", QmvVersionLength), QmvVersionLength);
    // The data reads as a C string, so a zero follows the version text.
    QCOMPARE(QByteArray(m_reply.data()), QByteArray("17-1.04.023"));
    QVERIFY(clock.elapsed() < QmvChunkWait.count());
}

void QmvTransactionTest::replyIsCompleteWhen_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("atOnce");
    // atOnce: the transaction must end within TrickleGap; frameFollows: a frame still arrives
    // after the answer and must not spoil the next one.
    QTest::addColumn<bool>("frameFollows");
    // A reply that does not begin with STX never becomes a frame.
    QTest::newRow("bare byte where a frame is expected")
        << "bare-byte" << QByteArray("M") << 2 << 1 << true << false;
    QTest::newRow("stray bytes, then a frame")
        << "stray-first" << QByteArray("v") << QmvVersionLength << 0 << true << true;
    QTest::newRow("frame split across chunks")
        << "split" << QByteArray("v") << QmvVersionLength << QmvVersionLength << false << false;
    // Gaps shorter than TrickleGap keep the wait going until the whole frame is in.
    QTest::newRow("STX first, then a trickle under 200 ms")
        << "trickle" << QByteArray("v") << QmvVersionLength << QmvVersionLength << false << false;
    // The wait ends at the first long gap, with the STX alone.
    QTest::newRow("STX first, then gaps over 200 ms")
        << "trickle-slow" << QByteArray("v") << QmvVersionLength << 1 << false << false;
}

void QmvTransactionTest::replyIsCompleteWhen()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, command);
    QFETCH(int, expected);
    QFETCH(int, result);
    QFETCH(bool, atOnce);
    QFETCH(bool, frameFollows);
    // The simulator takes text commands; "fault " plus a name sets how it misbehaves.
    m_qmv->command(QStringLiteral("fault ") + fault);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact(command, expected), result);
    if (atOnce)
        QVERIFY2(clock.elapsed() < QmvSimulator::TrickleGap.count(), "the reply cannot become a frame");
    if (result == QmvVersionLength)
        QCOMPARE(QByteArray(m_reply.data()), QByteArray("17-1.04.023"));
    else if (result == 1)
        QCOMPARE(m_reply[0], fault == QLatin1String("bare-byte") ? QmvByte::Ack : QmvFrame::Stx);
    if (frameFollows) {
        // The frame that comes after the answer is drained before the next command.
        QTRY_VERIFY(m_link.transport->bytesWaiting() > 0);
        QCOMPARE(transact("M", 2), 2);
        QCOMPARE(QByteArray(m_reply.data()), QByteArray("00"));
    }
}

void QmvTransactionTest::silenceYieldsNothingAfterTheFirstWait()
{
    m_qmv->command(QStringLiteral("fault no-reply"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("s0", 1), 0);
    // Silence is waited out for the whole QmvFirstWait, less 10 ms of slack.
    QVERIFY(clock.elapsed() >= QmvFirstWait.count() - 10);
}

void QmvTransactionTest::untrustedReplyIsRejected_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("wrong checksum") << "bad-checksum";
    QTest::newRow("garbage before STX") << "garbage";
    // overlong sends more than the 250 bytes a reply may take.
    QTest::newRow("longer than 250 bytes") << "overlong";
}

void QmvTransactionTest::untrustedReplyIsRejected()
{
    QFETCH(QString, fault);
    m_qmv->command(QStringLiteral("fault ") + fault);
    QCOMPARE(transact("v", QmvVersionLength), 0);
    // Whatever is left over never spoils the next reply.
    QCOMPARE(transact("v", QmvVersionLength), QmvVersionLength);
}

void QmvTransactionTest::lateReplyIsDrainedBeforeTheNextCommand()
{
    m_qmv->command(QStringLiteral("fault late"));
    QCOMPARE(transact("v", QmvVersionLength), 0);
    // Waiting until the late bytes are really there makes the next transaction prove it drains
    // them, and not merely miss them.
    QTRY_VERIFY(m_link.transport->bytesWaiting() > 0);
    QCOMPARE(transact("M", 2), 2);
    QCOMPARE(QByteArray(m_reply.data()), QByteArray("00"));
}

void QmvTransactionTest::nextCommandAfterASpoiltReplyGetsItsOwn_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("reply later than the first wait") << "late";
    QTest::newRow("stray bytes, the frame behind them") << "stray-first";
    QTest::newRow("no reply") << "no-reply";
}

// The next command goes out at once, while the spoilt reply's bytes are still on their way: they
// must not pose as its reply, nor shift every reply after it by one.
void QmvTransactionTest::nextCommandAfterASpoiltReplyGetsItsOwn()
{
    QFETCH(QString, fault);
    m_qmv->command(QStringLiteral("fault ") + fault);
    QCOMPARE(transact("v", QmvVersionLength), 0);
    QCOMPARE(transact("M", 2), 2);
    QCOMPARE(QByteArray(m_reply.data()), QByteArray("00"));
    QCOMPARE(transact("s0", 1), 1);
    QCOMPARE(m_reply[0], QmvByte::Ack);
}

void QmvTransactionTest::emptyCommandSendsNothing()
{
    // An empty payload is refused before anything is written.
    QCOMPARE(transact(QByteArray(), 1), 0);
    QVERIFY(m_qmv->payloads().isEmpty());
    // The payload ends at its first zero byte.
    QCOMPARE(transact(QByteArray("s0\0junk", 7), 1), 1);
    QCOMPARE(m_qmv->payloads(), QList<QByteArray>{"s0"});
}

void QmvTransactionTest::commandTooLongForTheFrameBufferIsNotSent()
{
    // "n" plus MaxPayload characters is one byte over the frame limit and is never sent; one
    // character fewer goes out whole.
    QCOMPARE(transact("n" + QByteArray(QmvFrame::MaxPayload, '0'), 1), 0);
    QVERIFY(m_qmv->payloads().isEmpty());
    const QByteArray longest = "n" + QByteArray(QmvFrame::MaxPayload - 1, '0');
    QCOMPARE(transact(longest, 1), 1);
    QCOMPARE(m_qmv->payloads(), QList<QByteArray>{longest});
}

void QmvTransactionTest::transactionIsNotReentered()
{
    m_qmv->command(QStringLiteral("fault trickle"));
    int nestedResult = -1;
    bool runningDuringWait = false;
    // The timer fires halfway into a trickling reply, while transact is waiting and letting events
    // run.
    QTimer::singleShot(QmvSimulator::TrickleGap / 2, [&] {
        runningDuringWait = IsTransactionRunning(m_link);
        QmvReply nested{};
        // The nested call must return 0 without sending, because a transaction is already running
        // on this link.
        nestedResult = QmvTransact(m_link, "s0", nested, QmvFirstWait, 1);
    });
    QCOMPARE(transact("M", 2), 2);
    QVERIFY(runningDuringWait);
    QCOMPARE(nestedResult, 0);
    QVERIFY(!IsTransactionRunning(m_link));
    // Only the outer "M" reached the simulator, so the nested "s0" was never written.
    QCOMPARE(m_qmv->payloads(), QList<QByteArray>{"M"});
}

void QmvTransactionTest::vanishingPortEndsTheWaitAtOnce()
{
    QVERIFY(!IsQmvGone(m_link));
    // vanish makes the simulated port disappear during the reply.
    m_qmv->command(QStringLiteral("fault vanish"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("v", QmvVersionLength), 0);
    QVERIFY2(clock.elapsed() < QmvFirstWait.count() - 50, "the wait must end with the port");
    // IsQmvGone stays set, and further transactions fail quickly, until CloseQmv clears it.
    QVERIFY(IsQmvGone(m_link));

    clock.restart();
    QCOMPARE(transact("v", QmvVersionLength), 0);
    QVERIFY(clock.elapsed() < QmvFirstWait.count() - 50);
    QVERIFY(IsQmvGone(m_link));
    CloseQmv(m_link);
    QVERIFY(!IsQmvGone(m_link));

    // replug brings back a port that the same link can open again.
    QVERIFY(m_qmv->replug());
    QCOMPARE(OpenQmv(m_link), QMV_OK);
    QVERIFY(!IsQmvGone(m_link));
    QCOMPARE(transact("v", QmvVersionLength), QmvVersionLength);
}

void QmvTransactionTest::qmvVanishesWhereTold_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("records");   // delivered before the QMV vanishes; -1: at DefineSource_X
    QTest::newRow("at DefineSource_X") << "vanish-at-source" << -1;
    QTest::newRow("before the first record") << "vanish-after-records 0" << 0;
    QTest::newRow("after two records") << "vanish-after-records 2" << 2;
}

void QmvTransactionTest::qmvVanishesWhereTold()
{
    QFETCH(QString, fault);
    QFETCH(int, records);
    m_qmv->command(QStringLiteral("fault ") + fault);
    // Three GetParameter_X calls succeed first; the fault strikes later, at DefineSource_X or
    // after the given number of records.
    for (const char *job : {"0808", "0810", "0818"})
        QCOMPARE(GetParameter_X(m_link, job), QMV_OK);
    if (records < 0) {
        QCOMPARE(DefineSource_X(m_link, "FFFF"), QMV_NO_ACK);
        QVERIFY(IsQmvGone(m_link));
        return;
    }
    QCOMPARE(DefineSource_X(m_link, "FFFF"), QMV_OK);
    m_qmv->command(QStringLiteral("press"));
    QByteArray record;
    for (int i = 0; i < records; ++i) {
        QCOMPARE(GetData_X(m_link, record), QMV_OK);
        QVERIFY(!IsQmvGone(m_link));
    }
    // Once the QMV has vanished, GetData_X reports QMV_NO_DATA and the link is marked gone.
    QCOMPARE(GetData_X(m_link, record), QMV_NO_DATA);
    QVERIFY(IsQmvGone(m_link));
}

void QmvTransactionTest::closingDuringAWaitEndsIt()
{
    m_qmv->command(QStringLiteral("fault no-reply"));
    // The timer closes the link 20 ms into a wait that would otherwise last QmvFirstWait; the wait
    // must notice and stop.
    QTimer::singleShot(20, [&] { CloseQmv(m_link); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(transact("s0", 1), 0);
    QVERIFY(clock.elapsed() < QmvFirstWait.count() - 50);
    QVERIFY(!m_link.transport);
    // A close by the program is not a vanish, so IsQmvGone stays false.
    QVERIFY(!IsQmvGone(m_link));
}

void QmvTransactionTest::closedLinkFailsAtOnce()
{
    CloseQmv(m_link);
    CloseQmv(m_link);
    QElapsedTimer clock;
    clock.start();
    // With no transport nothing is written and the failure is immediate.
    QCOMPARE(transact("s0", 1), 0);
    QVERIFY(clock.elapsed() < QmvFirstWait.count() - 50);
    QVERIFY(m_qmv->payloads().isEmpty());
}

void QmvTransactionTest::openFailureSaysWhy_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QmvOpenFailure>("kind");
    QTest::addColumn<QString>("kindName");
    QTest::newRow("held by another program") << "busy" << QmvOpenFailure::Busy << "busy";
    QTest::newRow("no permission") << "denied" << QmvOpenFailure::AccessDenied << "access denied";
}

void QmvTransactionTest::openFailureSaysWhy()
{
    QFETCH(QString, fault);
    QFETCH(QmvOpenFailure, kind);
    QFETCH(QString, kindName);
    // Running as root on the pseudo-terminal, permissions do not stop the open, so the
    // access-denied row cannot occur there.
    if (kind == QmvOpenFailure::AccessDenied && m_qmv->transport() == SimulatedQmv::Transport::PseudoTerminal
        && ::geteuid() == 0)
        QSKIP("root opens a port without permissions");
    QCOMPARE(LastOpenProblem(m_link).kind, QmvOpenFailure::None);
    // Closing first lets the fault act on a fresh open.
    CloseQmv(m_link);
    m_qmv->command(QStringLiteral("fault ") + fault);

    const DebugCapture capture;
    QCOMPARE(OpenQmv(m_link), QMV_OPEN_FAILED);
    const QmvPortProblem problem = LastOpenProblem(m_link);
    QCOMPARE(problem.kind, kind);
    QVERIFY(!problem.port.isEmpty());
    QVERIFY(!problem.reason.isEmpty());
    QCOMPARE(capture.lines().size(), 1);
    const QString line = capture.lines().constFirst();
    // The log line names the port, the kind in words, then the reason.
    QVERIFY2(line.startsWith(QStringLiteral("OpenQmv(") + problem.port + QStringLiteral(") --> QMV_OPEN_FAILED (")
                             + kindName + QStringLiteral("): ") + problem.reason),
             qPrintable(line));
    CloseQmv(m_link);
    // Closing after a failed open clears the problem, and once the fault is lifted the open
    // succeeds with none kept.
    QCOMPARE(LastOpenProblem(m_link).kind, QmvOpenFailure::None);

    m_qmv->command(QStringLiteral("fault none"));
    QCOMPARE(OpenQmv(m_link), QMV_OK);
    QCOMPARE(LastOpenProblem(m_link).kind, QmvOpenFailure::None);
}

void QmvTransactionTest::traceSeesEveryPayloadAndReply()
{
    QStringList events;
    // Sent events carry the payload and 1 when it was written, 0 when not; Received events carry
    // the raw reply and the transaction's result.
    m_link.trace = [&events](const QmvTraceEvent &event) {
        events.append((event.kind == QmvTraceEvent::Kind::Sent ? QStringLiteral("sent ") : QStringLiteral("received "))
                      + QString::fromLatin1(event.bytes.toHex(' ')) + QStringLiteral(" -> ") + QString::number(event.result));
    };
    QCOMPARE(transact("s0", 1), 1);
    QCOMPARE(transact("M", 2), 2);
    m_qmv->command(QStringLiteral("fault bad-checksum"));
    QCOMPARE(transact("M", 2), 0);
    // An empty payload yields no Sent event, only an empty Received one with 0.
    QCOMPARE(transact(QByteArray(), 1), 0);
    // A payload for a link that is closed (or whose QMV is gone) is still told, as not sent.
    CloseQmv(m_link);
    QCOMPARE(transact("M", 2), 0);
    // The bad-checksum reply differs from the good one in a single byte, and its Received event
    // carries 0.
    QCOMPARE(events, (QStringList{
        "sent 73 30 -> 1", "received 06 -> 1",
        "sent 4d -> 1", "received 02 30 30 36 30 03 -> 2",
        "sent 4d -> 1", "received 02 30 30 36 31 03 -> 0",
        "received  -> 0",
        "sent 4d -> 0", "received  -> 0"}));
}

QTEST_GUILESS_MAIN(QmvTransactionTest)
#include "tst_qmvtransaction.moc"
