/*
 * Exercises QmvSimulator through the SimLink fixture by calling the same QMV link commands a
 * program would use, then checking both their return codes and the simulator's recorded state.
 * Each test gets a fresh fixture from init, queues get or set jobs, names a source with
 * DefineSource_X, and ends the wait with a manual or automatic press, an injected fault or the
 * give-up timer. The tests expect poll status "02" while waiting, "03" when the jobs are done,
 * "04" on failure, "05" on give-up and "00" when idle.
 */
#include "link/qmvcommands.h"
#include "model/progdata.h"
#include "sim/qmvsimulator.h"
#include "sim/simcommands.h"
#include "../link/simlinkfixture.h"

#include <QSignalSpy>
#include <QTest>

using Fault = QmvSimulator::Fault;

namespace {

// Builds a full-size transmitter image whose bytes hold their own index, truncated to a char, so
// reads at any offset are predictable. It then overwrites the two radio ID bytes and the firmware
// type byte.
QByteArray ImageWithId(char high, char low)
{
    QByteArray image(MemoryMap::ImageSize, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i);
    image[MemoryMap::RadioId] = high;
    image[MemoryMap::RadioId + 1] = low;
    image[MemoryMap::FirmwareType] = 29;
    return image;
}

} // namespace

class QmvSimulatorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captureForAnyTransmitterAfterAutomaticPress();
    void onlyTheNamedTransmitterWakes();
    void setJobsWriteMemoryAndChangeTheId();
    void fullJobListIsRefused();
    void malformedJobIsRefused_data();
    void malformedJobIsRefused();
    void waitEndsWithFailureOrGiveUp_data();
    void waitEndsWithFailureOrGiveUp();
    void dataIsGivenOnlyAfterTheJobsAreDone();
    void bareByteWhereFrameIsExpectedIsNoData();
    void faultNoneTakesEveryFaultBack();
    void transmitterIsLoadedFromFile();

private:
    QByteArray pollGet();
    QByteArray pollSet();

    std::unique_ptr<SimLink> m_sim;
};

// Every test runs on a new, already opened simulated link, so no jobs, faults or transmitters
// carry over between tests.
void QmvSimulatorTest::init()
{
    m_sim = std::make_unique<SimLink>();
    QCOMPARE(OpenQmv(m_sim->link), QMV_OK);
}

void QmvSimulatorTest::cleanup()
{
    m_sim.reset();
}

// Turns a failed poll into the marker "no data", so one QCOMPARE covers both a status string and a
// failed poll.
QByteArray QmvSimulatorTest::pollGet()
{
    QByteArray status;
    return PollGetStatus_X(m_sim->link, status) == QMV_OK ? status : QByteArray("no data");
}

QByteArray QmvSimulatorTest::pollSet()
{
    QByteArray status;
    return PollSetParameter_X(m_sim->link, status) == QMV_OK ? status : QByteArray("no data");
}

void QmvSimulatorTest::captureForAnyTransmitterAfterAutomaticPress()
{
    QmvSimulator &sim = m_sim->sim;
    QmvLink &link = m_sim->link;
    sim.addTransmitter(ImageWithId(0x56, 0x78));
    sim.setAutoPressDelay(std::chrono::milliseconds(100));
    QSignalSpy pressed(&sim, &QmvSimulator::buttonPressed);
    // Each job is two hex digits of byte count and then two of address, so "0820" asks for 8 bytes
    // at 0x20.
    const QList<QByteArray> jobs = {"0808", "0810", "0818", "0820", "0828"};
    SetRadioSyncWordMode(link, '1');
    GetParameter_X(link, "");
    for (const QByteArray &job : jobs)
        QCOMPARE(GetParameter_X(link, job), QMV_OK);
    QCOMPARE(DefineSource_X(link, "FFFF"), QMV_OK);
    QCOMPARE(pollGet(), QByteArray("02"));
    // The payloads appear in call order: "h1" from the sync word mode, a bare "m" from the empty
    // get that clears jobs, one "m" per job, the source, and the poll's "M".
    QCOMPARE(sim.payloads(), (QList<QByteArray>{"h1", "m", "m0808", "m0810", "m0818", "m0820", "m0828",
                                                "iFFFF", "M"}));

    // No press is made here, so this waits for the automatic press configured above, 100 ms later.
    QTRY_COMPARE(pollGet(), QByteArray("03"));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0).at(0).toByteArray(), QByteArray("1234"));
    QByteArray record;
    for (const QByteArray &job : jobs) {
        QCOMPARE(GetData_X(link, record), QMV_OK);
        // The address is read back from the job itself, so "0818" gives mid(2) = "18", offset
        // 0x18, and 8 bytes from there.
        const QByteArray bytes = sim.transmitterMemory(0).mid(job.mid(2).toInt(nullptr, 16), 8);
        QCOMPARE(record, "1234" + job + bytes.toHex().toUpper());
    }
    // Once every record has been read, GetData_X reports no data and leaves the record empty.
    QCOMPARE(GetData_X(link, record), QMV_NO_DATA);
    QCOMPARE(record, QByteArray());

    // Clearing the get jobs returns the poll status to idle.
    GetParameter_X(link, "");
    QCOMPARE(pollGet(), QByteArray("00"));

    // The next automatic press wakes the other transmitter.
    GetParameter_X(link, "0230");
    DefineSource_X(link, "FFFF");
    QTRY_COMPARE(pollGet(), QByteArray("03"));
    QCOMPARE(pressed.size(), 2);
    QCOMPARE(pressed.at(1).at(0).toByteArray(), QByteArray("5678"));
}

void QmvSimulatorTest::onlyTheNamedTransmitterWakes()
{
    QmvSimulator &sim = m_sim->sim;
    sim.addTransmitter(ImageWithId(0x56, 0x78));
    GetParameter_X(m_sim->link, "0230");
    QCOMPARE(DefineSource_X(m_sim->link, "5678"), QMV_OK);
    // Only the source named by DefineSource_X may wake: 1234 is a different transmitter and 9999
    // is not loaded.
    QVERIFY(!sim.press("1234"));
    QVERIFY(!sim.press("9999"));
    QCOMPARE(pollGet(), QByteArray("02"));
    QVERIFY(sim.press());
    QCOMPARE(pollGet(), QByteArray("03"));
    QByteArray record;
    QCOMPARE(GetData_X(m_sim->link, record), QMV_OK);
    // The record is the ID, then the job "0230", then its 2 bytes, which are the ID written by
    // ImageWithId.
    QCOMPARE(record, QByteArray("567802305678"));
    // The jobs are already done, so a further press wakes nothing.
    QVERIFY(!sim.press());
}

void QmvSimulatorTest::setJobsWriteMemoryAndChangeTheId()
{
    QmvSimulator &sim = m_sim->sim;
    QmvLink &link = m_sim->link;
    QCOMPARE(SetParameter_X(link, ""), QMV_OK);
    // Writes 6 bytes at 0x30: the new ID 0042 followed by AABBCCDD. The next job writes the single
    // byte 05 at 0x60.
    QCOMPARE(SetParameter_X(link, "06300042AABBCCDD"), QMV_OK);
    QCOMPARE(SetParameter_X(link, "016005"), QMV_OK);
    QCOMPARE(DefineSource_X(link, "1234"), QMV_OK);
    QCOMPARE(pollSet(), QByteArray("02"));
    QCOMPARE(pollGet(), QByteArray("00"));
    QVERIFY(sim.press());
    QCOMPARE(pollSet(), QByteArray("03"));
    const QByteArray memory = sim.transmitterMemory(0);
    QCOMPARE(memory.mid(MemoryMap::RadioId, 6), QByteArray::fromHex("0042AABBCCDD"));
    QCOMPARE(memory.at(MemoryMap::EquipmentType), '\x05');
    QCOMPARE(sim.transmitterId(0), QByteArray("0042"));

    // The transmitter answers to its new ID from now on.
    SetParameter_X(link, "");
    SetParameter_X(link, "0139FF");
    QCOMPARE(DefineSource_X(link, "1234"), QMV_OK);
    // A set job for the old ID 1234 is accepted, but pressing fails because the transmitter now
    // answers only to 0042.
    QVERIFY(!sim.press());
    QCOMPARE(DefineSource_X(link, "0042"), QMV_OK);
    QVERIFY(sim.press());
    QCOMPARE(pollSet(), QByteArray("03"));
}

void QmvSimulatorTest::fullJobListIsRefused()
{
    // The set and get lists each hold up to 2 jobs: a full set list is refused with
    // QMV_NO_FREE_SET_GET_JOB and a full get list with QMV_NO_ACK. Clearing the set list makes
    // room again.
    m_sim->sim.setJobCapacity(2);
    QmvLink &link = m_sim->link;
    QCOMPARE(SetParameter_X(link, "016001"), QMV_OK);
    QCOMPARE(SetParameter_X(link, "016002"), QMV_OK);
    QCOMPARE(SetParameter_X(link, "016003"), QMV_NO_FREE_SET_GET_JOB);
    QCOMPARE(GetParameter_X(link, "0808"), QMV_OK);
    QCOMPARE(GetParameter_X(link, "0810"), QMV_OK);
    QCOMPARE(GetParameter_X(link, "0818"), QMV_NO_ACK);
    QCOMPARE(SetParameter_X(link, ""), QMV_OK);
    QCOMPARE(SetParameter_X(link, "016003"), QMV_OK);
}

void QmvSimulatorTest::malformedJobIsRefused_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("get job too short") << QByteArray("m08");
    QTest::newRow("lowercase digits") << QByteArray("m0a08");
    QTest::newRow("no bytes") << QByteArray("m0008");
    QTest::newRow("more than 8 bytes") << QByteArray("m0908");
    QTest::newRow("set job without data") << QByteArray("n0160");
    QTest::newRow("set job with extra data") << QByteArray("n01600506");
    QTest::newRow("source of 3 digits") << QByteArray("i123");
    QTest::newRow("unknown command") << QByteArray("q");
}

void QmvSimulatorTest::malformedJobIsRefused()
{
    QFETCH(QByteArray, payload);
    QmvReply reply{};
    // Sends the raw payload directly and expects exactly one reply byte, the simulator's Nak.
    QCOMPARE(QmvTransact(m_sim->link, payload, reply, QmvFirstWait, 1), 1);
    QCOMPARE(reply[0], QmvSimulator::Nak);
}

void QmvSimulatorTest::waitEndsWithFailureOrGiveUp_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("duringWait");
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("failure requested before") << Fault::JobsFail << false << QByteArray("04");
    QTest::newRow("failure during the wait") << Fault::JobsFail << true << QByteArray("04");
    QTest::newRow("give-up requested before") << Fault::GiveUp << false << QByteArray("05");
    QTest::newRow("give-up during the wait") << Fault::GiveUp << true << QByteArray("05");
}

void QmvSimulatorTest::waitEndsWithFailureOrGiveUp()
{
    QFETCH(Fault, fault);
    QFETCH(bool, duringWait);
    QFETCH(QByteArray, status);
    QmvSimulator &sim = m_sim->sim;
    GetParameter_X(m_sim->link, "0808");
    // The fault is injected either before or after DefineSource_X starts the wait, and both orders
    // must end the same way.
    if (!duringWait)
        sim.injectFault(fault);
    DefineSource_X(m_sim->link, "FFFF");
    if (duringWait)
        sim.injectFault(fault);
    QCOMPARE(pollGet(), status);
    // After a failure or a give-up there is nothing left to press, and no records are kept.
    QVERIFY(!sim.press());
    QByteArray record;
    QCOMPARE(GetData_X(m_sim->link, record), QMV_NO_DATA);
}

void QmvSimulatorTest::dataIsGivenOnlyAfterTheJobsAreDone()
{
    m_sim->sim.setGiveUpDelay(std::chrono::milliseconds(150));
    GetParameter_X(m_sim->link, "0808");
    DefineSource_X(m_sim->link, "FFFF");
    // The record is filled first so that the test also checks GetData_X empties it when no data is
    // given.
    QByteArray record = "untouched";
    QCOMPARE(GetData_X(m_sim->link, record), QMV_NO_DATA);
    QCOMPARE(record, QByteArray());
    // No press is made, so the wait can only end through the 150 ms give-up.
    QTRY_COMPARE(pollGet(), QByteArray("05"));
}

void QmvSimulatorTest::bareByteWhereFrameIsExpectedIsNoData()
{
    m_sim->sim.injectFault(Fault::BareByte);
    // The first poll consumes the fault and gets a bare byte, so it reports no data. The second
    // poll is answered normally.
    QCOMPARE(StopRadio(m_sim->link), QMV_OK);   // a bare reply anyway: the fault waits for a frame
    QCOMPARE(pollGet(), QByteArray("no data"));
    QCOMPARE(pollGet(), QByteArray("00"));
}

void QmvSimulatorTest::faultNoneTakesEveryFaultBack()
{
    QmvSimulator &sim = m_sim->sim;
    // Each fault command returns an empty list, meaning it was accepted. "fault none" must then
    // clear all of them at once.
    for (const char *fault : {"fault no-reply", "fault vanish-at-source", "fault vanish-after-records 0", "fault busy"})
        QCOMPARE(RunSimCommand(sim, QLatin1String(fault)), QStringList());
    QCOMPARE(RunSimCommand(sim, QStringLiteral("fault none")), QStringList());
    QCOMPARE(StopRadio(m_sim->link), QMV_OK);
    // With the faults gone, every call gets its normal answer: a source with no jobs is refused,
    // there is no data, and the link stays plugged and can be reopened.
    QCOMPARE(DefineSource_X(m_sim->link, "FFFF"), QMV_NO_SET_GET_JOB_FOUND);
    QByteArray record;
    QCOMPARE(GetData_X(m_sim->link, record), QMV_NO_DATA);
    QVERIFY(sim.isPlugged());
    CloseQmv(m_sim->link);
    QCOMPARE(OpenQmv(m_sim->link), QMV_OK);
}

void QmvSimulatorTest::transmitterIsLoadedFromFile()
{
    const QString file = QStringLiteral(VANTIRO_FIXTURE_DIR "/link/transmitter-4321-type25.vantiro");
    // A separate simulator is used instead of the fixture, so the loaded files are the only
    // transmitters it holds.
    QmvSimulator sim;
    QVERIFY(sim.loadTransmitter(file));
    QCOMPARE(sim.transmitterId(0), QByteArray("4321"));
    QCOMPARE(sim.transmitterMemory(0).at(MemoryMap::FirmwareType), '\x19');
    // The optional ID replaces the file's ID and is stored in upper case. An ID of five digits is
    // refused.
    QVERIFY(sim.loadTransmitter(file, "beef"));
    QCOMPARE(sim.transmitterId(1), QByteArray("BEEF"));
    QVERIFY(!sim.loadTransmitter(file, "12345"));
    QVERIFY(!sim.loadTransmitter(QStringLiteral(VANTIRO_FIXTURE_DIR "/link/short-image.vantiro")));
    QVERIFY(!sim.loadTransmitter(QStringLiteral(VANTIRO_FIXTURE_DIR "/link/no-such-file.vantiro")));
    // Only the two successful loads are kept. A short image and a missing file add nothing.
    QCOMPARE(sim.transmitterCount(), 2);
}

QTEST_GUILESS_MAIN(QmvSimulatorTest)
#include "tst_qmvsimulator.moc"
