/*
 * Tests the radio-code capture that btnGetRadioCodeClick starts, against the DeviceFixture's
 * simulated QMV. Most tests queue transmitter images in the simulator and may set onWait to act
 * while a wait dialog is shown, such as injecting a fault or aborting. They then check the
 * commands the simulator received, the messages and waits shown, the last captured code, and that
 * the link is closed and polling stopped. The last two tests drive the JobPoller directly to pin
 * down what a single tick does when nothing is running and when the link is busy.
 */
#include "devicefixture.h"

#include "device/jobpoller.h"
#include "link/qmvcommands.h"
#include "ui/centreover.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

using Payloads = QList<QByteArray>;

class RadioCodeCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void transmitterOfAnotherTypeIsAskedAgain();
    void waitIsCentredWithItsTexts();
    void endsWithoutCode_data();
    void endsWithoutCode();
    void missingOrOldQmvKeepsTheLastCode_data();
    void missingOrOldQmvKeepsTheLastCode();
    void spoiltVersionReplyIsAskedOnceMore_data();
    void spoiltVersionReplyIsAskedOnceMore();
    void thirtyFirstWaitingStatusAsksAgain();
    void unpluggedQmvEndsTheWait();
    void tickInIdleStateOnlyStopsTheTimer();
    void tickWaitsForARunningTransaction();
};

// The type-17 transmitter answers first and is not taken, so the capture asks again and takes the
// type-25 one: two waits, two "m0828" and two "iFFFF" commands, code "2525", and the firmware-type
// byte marked 2 as read.
void RadioCodeCaptureTest::transmitterOfAnotherTypeIsAskedAgain()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("1717", 17));
    f.addTransmitter(DeviceFixture::transmitterImage("2525", 25));

    f.edit().btnGetRadioCodeClick();

    QCOMPARE(f.waits, 2);
    QCOMPARE(f.lastRadioCode(), QStringLiteral("2525"));
    QCOMPARE(f.edit().State().CurrentData.Image[MemoryMap::FirmwareType], 25);
    QCOMPARE(f.edit().State().CurrentData.Received[MemoryMap::FirmwareType], 2);
    QCOMPARE(f.sim.payloads().count("m0828"), 2);
    QCOMPARE(f.sim.payloads().count("iFFFF"), 2);
    QCOMPARE(f.sim.payloads().last(), QByteArray("s0"));
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.linkClosedAndPollingStopped());
}

void RadioCodeCaptureTest::waitIsCentredWithItsTexts()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    f.edit().move(40, 30);
    QPoint shownAt;
    QPoint centred;
    QStringList texts;
    // The index passed to onWait counts the waits from 0, so this hook runs for every wait shown.
    f.onWait = [&](int) {
        TfrmReceiveRadio &wait = f.wait();
        shownAt = wait.pos();
        // Example: if the main frame's left edge is at 40 and the client's at 48, the left margin
        // is 8. The dialog's own size grown by these margins is the outer size that must sit
        // centred on the main frame.
        const QRect main = f.edit().frameGeometry();
        // Never shown, the dialog has no frame yet: the one drawn around the main window stands in.
        const QRect client = f.edit().geometry();
        const QMargins frame(client.left() - main.left(), client.top() - main.top(), main.right() - client.right(),
                             main.bottom() - client.bottom());
        centred = CentredFramePosition(main, wait.size().grownBy(frame));
        // The texts are read while the dialog is up, because after the capture the dialog has
        // nothing to check.
        texts = QStringList{wait.gbReceiveRadio->title(), wait.lblAction->text(), wait.btbtnAbort->text()};
    };

    f.edit().btnGetRadioCodeClick();

    QCOMPARE(shownAt, centred);
    QCOMPARE(texts, QStringList({f.text("DEVICE", "LABEL-WAIT_FOR_TRANSMITTER_ACTIVATION"),
                                 f.text("DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE"), f.text("COMMON", "BUTTON-ABORT")}));
}

void RadioCodeCaptureTest::endsWithoutCode_data()
{
    // "status 04" has the QMV report failed jobs through JobsFail; "abort" has the user cancel the
    // wait 100 ms after it opens.
    QTest::addColumn<bool>("userAborts");
    QTest::newRow("status 04") << false;
    QTest::newRow("abort") << true;
}

void RadioCodeCaptureTest::endsWithoutCode()
{
    QFETCH(bool, userAborts);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    // A first capture sets the last code to "0042". The empty code checked after the failure then
    // proves that the failed capture cleared it.
    f.captureFirst(QmvSimulator::Never);
    QCOMPARE(f.lastRadioCode(), QStringLiteral("0042"));
    f.onWait = [&](int) {
        if (userAborts)
            f.abortWaitAfter(std::chrono::milliseconds(100));
        else
            f.sim.injectFault(QmvSimulator::Fault::JobsFail);
    };

    f.edit().btnGetRadioCodeClick();

    QCOMPARE(f.waits, 1);
    QCOMPARE(f.lastRadioCode(), QString());
    // The QMV's failure is named; the user's own abort needs no words.
    QCOMPARE(f.messageTexts(), userAborts ? QStringList()
                                          : QStringList{f.text("DEVICE", "MESSAGE-QMV_COULD_NOT_READ_RADIO_ID_CODE")});
    // Even after a failure or an abort, the last command sent is "s0".
    QCOMPARE(f.sim.payloads().last(), QByteArray("s0"));
    QVERIFY(f.linkClosedAndPollingStopped());
}

void RadioCodeCaptureTest::missingOrOldQmvKeepsTheLastCode_data()
{
    QTest::addColumn<QByteArray>("version");  // empty: no QMV at all
    QTest::addColumn<QString>("messageKey");
    // With no QMV, nothing is sent at all. With versions 16-1 and 17-2, only the version query "v"
    // is sent before the upgrade message, and no wait opens.
    QTest::newRow("missing") << QByteArray() << "MESSAGE-QMV_NOT_FOUND";
    QTest::newRow("16-1") << QByteArray("16-1.04.023") << "MESSAGE-PLEASE_UPGRADE_QMV_FIRMWARE";
    QTest::newRow("17-2") << QByteArray("17-2.04.023") << "MESSAGE-PLEASE_UPGRADE_QMV_FIRMWARE";
}

void RadioCodeCaptureTest::missingOrOldQmvKeepsTheLastCode()
{
    QFETCH(QByteArray, version);
    QFETCH(QString, messageKey);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("ABCD", 25));
    f.captureFirst(DeviceFixture::autoPressDelay);
    if (version.isEmpty())
        f.edit().State().Link.factory = [] { return std::unique_ptr<QmvTransport>(); };
    else
        f.sim.setVersion(version);

    f.edit().btnGetRadioCodeClick();

    QCOMPARE(f.messageTexts(), QStringList{f.text("COMMON", qPrintable(messageKey))});
    QCOMPARE(f.lastRadioCode(), QStringLiteral("ABCD"));
    QCOMPARE(f.sim.payloads(), version.isEmpty() ? Payloads() : Payloads{"v"});
    QCOMPARE(f.waits, 0);
    QVERIFY(f.linkClosedAndPollingStopped());
}

void RadioCodeCaptureTest::spoiltVersionReplyIsAskedOnceMore_data()
{
    using Fault = QmvSimulator::Fault;
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("spoilt");  // replies in a row that meet the fault
    // With one spoilt reply, the second "v" succeeds and the capture goes on to one wait. With
    // two, the capture ends with "did not answer" and no wait.
    QTest::newRow("no reply once") << QByteArray("17-1.04.023") << int(Fault::NoReply) << 1;
    QTest::newRow("wrong checksum once") << QByteArray("17-1.04.023") << int(Fault::WrongChecksum) << 1;
    QTest::newRow("garbage once") << QByteArray("17-1.04.023") << int(Fault::GarbageBeforeStx) << 1;
    QTest::newRow("bare byte once") << QByteArray("17-1.04.023") << int(Fault::BareByte) << 1;
    QTest::newRow("no reply twice") << QByteArray("17-1.04.023") << int(Fault::NoReply) << 2;
    QTest::newRow("wrong checksum twice") << QByteArray("17-1.04.023") << int(Fault::WrongChecksum) << 2;
    QTest::newRow("over-long twice") << QByteArray("17-1.04.023") << int(Fault::OverLong) << 2;
    // A version text of another length is not one the QMV can mean.
    QTest::newRow("ten characters") << QByteArray("17-1.04.02") << -1 << 2;
}

// A missing or spoilt version reply proves nothing about the QMV's firmware: it is asked once
// more, and a second failure is told as what it is.
void RadioCodeCaptureTest::spoiltVersionReplyIsAskedOnceMore()
{
    QFETCH(QByteArray, version);
    QFETCH(int, fault);
    QFETCH(int, spoilt);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("ABCD", 25));
    f.captureFirst(DeviceFixture::autoPressDelay);
    f.sim.setVersion(version);
    // Each injectFaultAt call spoils one more reply to "v", so the faults hit the replies in a
    // row.
    for (int i = 0; i < spoilt && fault >= 0; ++i)
        f.sim.injectFaultAt("v", QmvSimulator::Fault(fault));

    f.edit().btnGetRadioCodeClick();

    // Exactly two "v" queries in every row: the retry happens once, and a good second reply is not
    // asked again.
    QCOMPARE(f.sim.payloads().count("v"), 2);
    if (spoilt == 1) {
        QCOMPARE(f.messageTexts(), QStringList());
        QCOMPARE(f.waits, 1);
    } else {
        QCOMPARE(f.messageTexts(), QStringList{f.text("COMMON", "MESSAGE-QMV_DID_NOT_ANSWER")});
        QCOMPARE(f.waits, 0);
    }
    QCOMPARE(f.lastRadioCode(), QStringLiteral("ABCD"));
    QVERIFY(f.linkClosedAndPollingStopped());
}

// About 16 s: the QMV answers "still waiting" to every poll until the wait gives up.
void RadioCodeCaptureTest::thirtyFirstWaitingStatusAsksAgain()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    // No button press ever comes, so the QMV answers every poll with "still waiting".
    f.sim.setAutoPressDelay(QmvSimulator::Never);
    f.onWait = [&](int index) {
        // Only the second wait is aborted. The first one ends by itself when the waiting statuses
        // run out, and the capture then starts over.
        if (index == 1)
            f.abortWaitAfter(std::chrono::milliseconds(100));
    };

    f.edit().btnGetRadioCodeClick();

    QCOMPARE(f.waits, 2);
    // The fixture's own wait limit is never reached, so the wait ended through the code's status
    // count.
    QVERIFY(!f.waitLimitReached);
    const Payloads payloads = f.sim.payloads();
    const qsizetype firstWait = payloads.indexOf("iFFFF");
    const qsizetype secondBatch = payloads.indexOf("m", firstWait);
    QVERIFY(secondBatch > firstWait);
    // Between the first "iFFFF" and the next batch of "m" commands come exactly MaxWaitingStatuses
    // + 1 polls "M". The poll one past the limit ends the wait and starts the next batch.
    QCOMPARE(payloads.mid(firstWait + 1, secondBatch - firstWait - 1), Payloads(JobPoller::MaxWaitingStatuses + 1, "M"));
    QCOMPARE(f.lastRadioCode(), QString());
    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.linkClosedAndPollingStopped());
}

// An unplugged QMV answers no poll again: the wait ends at the next poll and says so, instead of
// asking for a button press that can no longer be heard.
void RadioCodeCaptureTest::unpluggedQmvEndsTheWait()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    f.sim.setAutoPressDelay(QmvSimulator::Never);
    // The QMV vanishes as soon as the wait is shown, so the wait's next poll gets no answer.
    f.onWait = [&](int) { f.sim.injectFault(QmvSimulator::Fault::Vanish); };

    f.edit().btnGetRadioCodeClick();

    QVERIFY(!f.sim.isPlugged());
    QCOMPARE(f.waits, 1);
    QVERIFY(!f.waitLimitReached);
    QCOMPARE(f.messageTexts(), QStringList{f.text("COMMON", "MESSAGE-QMV_NOT_FOUND")});
    // A vanished QMV is reported with a critical icon, not a warning.
    QCOMPARE(f.messages.first().icon, QMessageBox::Critical);
    QCOMPARE(f.lastRadioCode(), QString());
    QVERIFY(f.linkClosedAndPollingStopped());
}

void RadioCodeCaptureTest::tickInIdleStateOnlyStopsTheTimer()
{
    DeviceFixture f;
    // The timer runs with no operation in progress. One tick must stop the timer and send nothing.
    f.edit().JobPollTimer().start();
    f.wait().tmrPollQmvInfoTimer();
    QVERIFY(!f.edit().JobPollTimer().isActive());
    QVERIFY(f.sim.payloads().isEmpty());
}

void RadioCodeCaptureTest::tickWaitsForARunningTransaction()
{
    DeviceFixture f;
    JobPoller &poller = f.edit().Device().Operations().Poller();
    // The link is opened and the poller started by hand, because no device operation owns them in
    // this test.
    QCOMPARE(OpenQmv(f.edit().State().Link), QMV_OK);
    poller.Start(JobPoller::State::PollGetJobsStart);
    // While the link is busy, a tick sends nothing and keeps the state. After busy is cleared, one
    // tick sends "M" and moves on to PollGetJobs.
    f.edit().State().Link.busy = true;
    poller.Tick();
    QVERIFY(f.sim.payloads().isEmpty());
    QCOMPARE(poller.CurrentState(), JobPoller::State::PollGetJobsStart);
    f.edit().State().Link.busy = false;
    poller.Tick();
    QCOMPARE(f.sim.payloads(), Payloads{"M"});
    QCOMPARE(poller.CurrentState(), JobPoller::State::PollGetJobs);
    // Both are undone by hand, because no operation will close the link or stop the poller.
    CloseQmv(f.edit().State().Link);
    poller.Stop();
}

QTEST_MAIN(RadioCodeCaptureTest)
#include "tst_radiocodecapture.moc"
