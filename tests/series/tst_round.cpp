// The round engine with an action of another kind than the series' write: each unit reads its
// transmitter and compares one byte with the value expected, into a log kept in memory. What the
// engine owns (the rows that wait for the log, a transmitter the log knows, the pauses, the end)
// holds for it as for a series, and nothing is ever written to a transmitter.
#include "link/qmvlink.h"
#include "series/round.h"
#include "sim/qmvsimulator.h"

#include <QTest>

namespace {

constexpr std::uint8_t Expected = 0x44;  // at MemoryMap::EquipmentType

struct ReadUnit
{
    QDateTime time;
    QString radioId;
    QString serialNumber;
    QString location;
    OperationResult read;
    bool asExpected = false;
    bool logged = false;
};

class ReadAndCompare final : public UnitAction<ReadUnit>
{
public:
    DeviceOperation Operation() const override { return DeviceOperation::Read; }
    bool Ready() override { return true; }
    OperationResult Operate(DeviceOperations &operations) override
    {
        m_data = ProgData();
        m_data.Image[MemoryMap::FirmwareType] = 25;
        return operations.ReadFromDevice(m_data);
    }
    ReadUnit Identify(const QString &radioCode) override
    {
        ReadUnit unit;
        unit.radioId = radioCode;
        const auto serial = [this](int i) { return int(m_data.Image[MemoryMap::SerialNumber + i]); };
        unit.serialNumber = QString::number(serial(0) << 16 | serial(1) << 8 | serial(2));
        return unit;
    }
    void Take(ReadUnit &unit, const std::optional<LoggedUnit> &earlier, const QString &typed) override
    {
        unit.location = earlier ? earlier->location : typed;
    }
    void Complete(ReadUnit &unit, const OperationResult &ended, DeviceOperations &) override
    {
        unit.read = ended;
        unit.asExpected = ended.done() && m_data.Image[MemoryMap::EquipmentType] == Expected;
    }
    std::optional<std::pair<DeviceOperation, OperationResult>> QmvUnavailable(const ReadUnit &unit) const override
    {
        if (IsQmvUnavailable(unit.read.outcome))
            return std::pair{DeviceOperation::Read, unit.read};
        return std::nullopt;
    }

private:
    ProgData m_data;
};

// Rows in memory; while refusing, rows wait as a full disk would make them.
class MemoryLog final : public RoundLog<ReadUnit>
{
public:
    QString Path() const override { return QStringLiteral("memory"); }
    QString Error() const override { return refusing ? QStringLiteral("full") : QString(); }
    bool AppendWaiting() override
    {
        if (refusing)
            return m_waiting.isEmpty();
        rows += m_waiting;
        m_waiting.clear();
        return true;
    }
    qsizetype Waiting() const override { return m_waiting.size(); }
    bool Append(const ReadUnit &unit) override
    {
        m_waiting.append(unit);
        return AppendWaiting();
    }
    std::optional<LoggedUnit> Find(const ReadUnit &unit) const override
    {
        for (const ReadUnit &row : rows + m_waiting) {
            if (row.serialNumber == unit.serialNumber && row.radioId == unit.radioId)
                return LoggedUnit{row.radioId, row.location};
        }
        return std::nullopt;
    }

    QList<ReadUnit> rows;
    bool refusing = false;

private:
    QList<ReadUnit> m_waiting;
};

// Polls as fast as the QMV answers; answers and records what the round asks and tells.
class Technician final : public RoundFrontEnd<ReadUnit>
{
public:
    WaitEnd WaitForTransmitter(const WaitPrompt &, JobPoller &poller) override
    {
        for (int tick = 0; tick < 10000; ++tick) {
            if (const std::optional<WaitEnd> end = poller.Tick())
                return *end;
        }
        return WaitEnd::UserAborted;
    }
    bool Finishing() const override { return units >= finishAfter; }
    bool Again(const ReadUnit &, const LoggedUnit &) override { return again; }
    QString TakeLocation() override { return QStringLiteral("typed"); }
    void UnitEnded(const ReadUnit &unit, qint64) override
    {
        ++units;
        ended.append(unit);
    }
    void RowsLogged() override { ++rowsLogged; }
    bool Pause(const RoundPause &pause) override
    {
        pauses.append(pause.kind);
        if (atPause)
            atPause();
        return retry;
    }

    int finishAfter = 1;
    bool again = false;
    bool retry = true;
    std::function<void()> atPause;
    int units = 0;
    int rowsLogged = 0;
    QList<ReadUnit> ended;
    QList<RoundPause::Kind> pauses;
};

struct Bench
{
    QmvSimulator sim;
    QmvLink link;
    const QStringList firmwareTypes{QStringLiteral("25=Standard transmitter (25)")};
    ReadAndCompare action;
    MemoryLog log;
    Technician front;
    Round<ReadUnit> round{link, firmwareTypes, front, action, log};

    explicit Bench(int transmitters)
    {
        link.factory = sim.transportFactory();
        sim.setAutoPressDelay(std::chrono::milliseconds(0));
        for (int n = 0; n < transmitters; ++n) {
            QByteArray image(MemoryMap::ImageSize, '\0');
            image[MemoryMap::FirmwareType] = 25;
            image[MemoryMap::SerialNumber + 2] = char(n + 1);
            image[MemoryMap::EquipmentType] = char(n == 0 ? Expected : Expected + 1);
            image.replace(MemoryMap::RadioId, 2, QByteArray::fromHex(QByteArray::number(0x40 + n, 16).rightJustified(4, '0')));
            sim.addTransmitter(image);
        }
    }
    bool nothingWritten() const
    {
        const QList<QByteArray> sent = sim.payloads();
        return std::none_of(sent.begin(), sent.end(), [](const QByteArray &payload) {
            return payload.startsWith('n') && payload.size() > 1;
        });
    }
};

} // namespace

class RoundTest : public QObject
{
    Q_OBJECT

private slots:
    void unitsAreReadAndLogged();
    void transmitterTheLogKnowsIsAskedAboutAndMayBeLeftAlone_data();
    void transmitterTheLogKnowsIsAskedAboutAndMayBeLeftAlone();
    void rowsWaitForTheLogAndGoFirst();
};

void RoundTest::unitsAreReadAndLogged()
{
    Bench b(2);
    b.front.finishAfter = 2;
    b.round.Run();

    QCOMPARE(b.log.rows.size(), 2);
    QCOMPARE(b.log.rows.at(0).radioId, QStringLiteral("0040"));
    QVERIFY(b.log.rows.at(0).asExpected);
    QCOMPARE(b.log.rows.at(1).radioId, QStringLiteral("0041"));
    QVERIFY(!b.log.rows.at(1).asExpected);
    QCOMPARE(b.log.rows.at(1).location, QStringLiteral("typed"));
    QVERIFY(b.front.ended.at(1).logged);
    QVERIFY(b.nothingWritten());
    QVERIFY(b.front.pauses.isEmpty());
}

void RoundTest::transmitterTheLogKnowsIsAskedAboutAndMayBeLeftAlone_data()
{
    QTest::addColumn<bool>("again");
    QTest::newRow("again") << true;
    QTest::newRow("left alone") << false;
}

// The transmitter comes back: read again, or left alone before its read is queued; either way it
// takes the location the log gave it.
void RoundTest::transmitterTheLogKnowsIsAskedAboutAndMayBeLeftAlone()
{
    QFETCH(bool, again);
    Bench b(1);
    b.front.finishAfter = 2;
    b.front.again = again;
    b.log.rows.append({QDateTime(), QStringLiteral("0040"), QStringLiteral("1"), QStringLiteral("Hall"), {}, true, true});
    b.round.Run();

    QCOMPARE(b.front.ended.size(), 2);
    for (const ReadUnit &unit : std::as_const(b.front.ended)) {
        QCOMPARE(unit.location, QStringLiteral("Hall"));
        QCOMPARE(unit.read.outcome, again ? DeviceOutcome::Done : DeviceOutcome::Stopped);
    }
    QCOMPARE(b.sim.payloads().count("i0040"), again ? 2 : 0);
}

// The log refuses the first unit's row: the round waits, and once the log takes rows again the
// waiting row goes in before the next unit's.
void RoundTest::rowsWaitForTheLogAndGoFirst()
{
    Bench b(2);
    b.front.finishAfter = 2;
    b.log.refusing = true;
    b.front.atPause = [&b] { b.log.refusing = false; };
    b.round.Run();

    QCOMPARE(b.front.pauses, QList<RoundPause::Kind>{RoundPause::Kind::LogNotWritten});
    QVERIFY(!b.front.ended.at(0).logged);
    QCOMPARE(b.log.rows.size(), 2);
    QCOMPARE(b.log.rows.at(0).radioId, QStringLiteral("0040"));
    QCOMPARE(b.log.rows.at(1).radioId, QStringLiteral("0041"));
    QVERIFY(b.front.rowsLogged > 0);
}

QTEST_GUILESS_MAIN(RoundTest)
#include "tst_round.moc"
