// A series without its dialog: the in-process QMV with several transmitters, a wait that polls
// as fast as the QMV answers, and a site log in a temporary folder.
#include "link/qmvlink.h"
#include "model/codedlist.h"
#include "model/crc32.h"
#include "series/csv.h"
#include "series/sitelog.h"
#include "series/writeseries.h"
#include "sim/qmvsimulator.h"
#include "tests/common/filesizelimit.h"
#include "tests/common/transfers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

using namespace SiteLogFormat;

constexpr int Configured = 0x77;  // every byte the editor's configuration writes
const QList<MemoryBlock> ConfigurationBlocks = {
    {4, MemoryMap::TxCounts}, {6, MemoryMap::RadioTestInterval}, {1, MemoryMap::EquipmentType}};

// A transmitter with radio ID id, serial number 123456 + n, product type 66, firmware type 25,
// version 1.4; every other byte is its own address.
QByteArray TransmitterImage(const QByteArray &id, int n)
{
    QByteArray image(MemoryMap::ImageSize, '\0');
    for (int i = 0; i < MemoryMap::ImageSize; ++i)
        image[i] = static_cast<char>(i);
    const int serial = 123456 + n;
    image[MemoryMap::SerialNumber] = static_cast<char>(serial >> 16);
    image[MemoryMap::SerialNumber + 1] = static_cast<char>(serial >> 8);
    image[MemoryMap::SerialNumber + 2] = static_cast<char>(serial);
    image[MemoryMap::ProductType] = 66;
    image[MemoryMap::FirmwareType] = 25;
    image[MemoryMap::FirmwareVersion] = 0x14;
    const QByteArray bytes = QByteArray::fromHex(id);
    image[MemoryMap::RadioId] = bytes.at(0);
    image[MemoryMap::RadioId + 1] = bytes.at(1);
    return image;
}

QByteArrayView ImageView(const ImageBytes &image)
{
    return QByteArrayView(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

// Polls as fast as the QMV answers, until the wait ends.
class FastWait : public TransmitterWait
{
public:
    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override
    {
        if (std::exchange(abortNext, false) || (!prompt.capture && prompt.operation == DeviceOperation::Write && abortWrite))
            return WaitEnd::UserAborted;
        QElapsedTimer clock;
        clock.start();
        while (!clock.hasExpired(10000)) {
            if (const std::optional<WaitEnd> end = poller.Tick())
                return *end;
        }
        return WaitEnd::UserAborted;  // a wait the test did not plan for
    }

    bool abortNext = false;   // the user aborts the next wait at once
    bool abortWrite = false;  // the user aborts every write's wait at once, after its source
};

struct Bench : SeriesFrontEnd
{
    QTemporaryDir folder;
    QString logPath = folder.filePath(QStringLiteral("site.csv"));
    QmvSimulator sim;
    QmvLink link;
    CodedLists lists;
    FastWait wait;
    SiteLog log;
    std::unique_ptr<WriteSeries> series;
    QStringList locations;        // handed out one per transmitter that answers
    QList<bool> programAgain;     // the answers, one per transmitter the log knows
    QStringList asked;            // the serial numbers asked about, in turn
    QList<SeriesUnit> answered;   // as each unit was shown before its write

    explicit Bench(int transmitters)
    {
        lists.ProductTypeList = QStringList{QStringLiteral("66=VANTIRO Push Button")};
        lists.FirmwareTypeList = QStringList{QStringLiteral("25=Standard transmitter (25)"), QStringLiteral("29=ID transmitter (29)")};
        link.factory = sim.transportFactory();
        sim.setAutoPressDelay(std::chrono::milliseconds(0));
        for (int n = 0; n < transmitters; ++n)
            sim.addTransmitter(TransmitterImage(QByteArray::number(0x40 + n, 16).rightJustified(4, '0'), n));
    }

    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override
    {
        return wait.WaitForTransmitter(prompt, poller);
    }
    bool Finishing() const override { return false; }
    bool Pause(const RoundPause &) override { return false; }
    QString TakeLocation() override { return locations.isEmpty() ? QString() : locations.takeFirst(); }
    bool Again(const SeriesUnit &unit, const LoggedUnit &) override
    {
        asked.append(unit.serialNumber);
        return !programAgain.isEmpty() && programAgain.takeFirst();
    }
    void UnitAnswered(const SeriesUnit &unit) override { answered.append(unit); }

    // The editor's configuration writes Configured into its blocks and, as the editor's
    // identification fields would, zeros over the transmitter's.
    static int Convert(ImageBytes &image)
    {
        for (const MemoryBlock &block : ConfigurationBlocks)
            std::fill_n(image.begin() + block.address, block.count, Configured);
        std::fill_n(image.begin() + MemoryMap::SerialNumber, 5, 0);
        image[MemoryMap::FirmwareType] = 25;
        return -1;
    }

    void start(std::optional<RadioIdPool> newIds = {}, bool readBack = false)
    {
        QCOMPARE(log.Open(logPath), SiteLog::Opened::Ready);
        SeriesSettings settings;
        settings.newIds = std::move(newIds);
        settings.readBack = readBack;
        settings.firmwareType = 25;
        settings.firmwareTypeText = QStringLiteral("Standard transmitter (25)");
        settings.convert = &Convert;
        settings.configurationFile = QStringLiteral("/site/ward 3.vantiro");
        series = std::make_unique<WriteSeries>(link, lists, *this, log, settings);
        series->SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 30), Qt::OffsetFromUTC, 7200); });
    }
    void countFrom(std::uint16_t start, bool readBack = false) { this->start(RadioIdPool::CountingFrom(start), readBack); }

    // A turn that must bring a unit.
    SeriesUnit unit()
    {
        SeriesStep step = series->Turn();
        return step.unit.value_or(SeriesUnit{});
    }

    // What transmitter n holds after a write as far as the series knows: the identification its
    // capture fetched and the written blocks (with the ID given); zeros elsewhere.
    static ImageBytes HeldImage(int n, const char *before, const char *given)
    {
        ImageBytes image{};
        const QByteArray memory = TransmitterImage(before, n);
        for (int i = 0x08; i <= MemoryMap::RadioId + 1; ++i)
            image[i] = static_cast<std::uint8_t>(memory.at(i));
        for (const MemoryBlock &block : ConfigurationBlocks)
            std::fill_n(image.begin() + block.address, block.count, Configured);
        ProgData::TextToRadioId(QString::fromLatin1(given), &image[MemoryMap::RadioId]);
        return image;
    }

    QByteArray logBytes() const
    {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The log's rows below its header.
    QList<QStringList> rows() const { return Csv::Parse(QString::fromUtf8(logBytes()), u',').records.mid(1); }
    void writeLog(const QByteArray &bytes) const
    {
        QFile file(logPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

const QByteArray EarlierHeader = "\xEF\xBB\xBFTime,Result,Radio ID before,Radio ID after,Serial number,Product type,"
                                 "Firmware type,Firmware version,Location,Configuration file\r\n";
const QByteArray Header = "\xEF\xBB\xBFTime,Result,Radio ID before,Radio ID after,Serial number,Product type,"
                          "Firmware type,Firmware version,Location,Configuration file,Write,Verification,CRC-32,"
                          "Radio ID given,Unsaved changes,Configuration CRC-32\r\n";

} // namespace

class WriteSeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void keptIdsChangeOnlyTheWrittenBlocks();
    void givenIdsCountUpPastTheEarlierLogs();
    void failedUnitIsLoggedAndTheSeriesGoesOn();
    void unconfirmedWriteIsUnknownAndKeepsItsId();
    void readBackFindsAPlantedMismatch();
    void readBackThatNeverComesKeepsTheWrite();
    void checksumIsWhatAReadOfTheTransmitterGives_data();
    void checksumIsWhatAReadOfTheTransmitterGives();
    void logRowsAreExact();
    void lostRowKeepsItsRadioIdUsed();
    void transmitterPressedAgainKeepsItsId();
    void everyTransmitterTheLogKnowsIsAsked_data();
    void everyTransmitterTheLogKnowsIsAsked();
    void failedUnitPressedAgainIsANewUnit_data();
    void failedUnitPressedAgainIsANewUnit();
    void sharedSerialNumberIsNoTransmitterSeenBefore_data();
    void sharedSerialNumberIsNoTransmitterSeenBefore();
    void writeEndedAfterItsSourceKeepsItsIdUsed_data();
    void writeEndedAfterItsSourceKeepsItsIdUsed();
    void plannedIdsFollowThePlan();
    void turnsWithoutTransmitterAreNoUnits();
    void transmitterAnsweringFfffKeepsTheLogUsable();
};

void WriteSeriesTest::keptIdsChangeOnlyTheWrittenBlocks()
{
    Bench b(3);
    QList<QByteArray> before;
    for (int n = 0; n < 3; ++n)
        before.append(b.sim.transmitterMemory(n));
    b.start();

    for (int n = 0; n < 3; ++n) {
        const SeriesStep step = b.series->Turn();
        QVERIFY(step.unit);
        QCOMPARE(step.pause, SeriesStep::Pause::None);
        const SeriesUnit &unit = *step.unit;
        QVERIFY(unit.Succeeded());
        QVERIFY(unit.logged);
        QCOMPARE(unit.radioIdBefore, QString::fromLatin1(b.sim.transmitterId(n)));
        QCOMPARE(unit.radioIdAfter, unit.radioIdBefore);
        QCOMPARE(unit.radioIdGiven, QString());
        QCOMPARE(unit.serialNumber, QString::number(123456 + n));
        QCOMPARE(unit.productType, QStringLiteral("VANTIRO Push Button"));
    }
    for (int n = 0; n < 3; ++n) {
        QByteArray expected = before.at(n);
        for (const MemoryBlock &block : ConfigurationBlocks)
            expected.replace(block.address, block.count, QByteArray(block.count, char(Configured)));
        QCOMPARE(b.sim.transmitterMemory(n).toHex(), expected.toHex());
    }
    QVERIFY(!b.link.transport);
}

// A log of the earlier layout gave 0101 away: its header gains the new columns after its last one,
// its row an empty cell for each, and its IDs stay in use.
void WriteSeriesTest::givenIdsCountUpPastTheEarlierLogs()
{
    Bench b(3);
    const QByteArray earlier = EarlierHeader + "2024-05-16T10:00:00+02:00,done,0x0042,0x0101,1,P,F,v1.0,\"Hall, east\",a.vantiro\r\n";
    b.writeLog(earlier);
    b.countFrom(0x0100);

    QStringList after;
    for (int n = 0; n < 3; ++n) {
        const SeriesUnit unit = b.unit();
        QVERIFY(unit.Succeeded());
        QCOMPARE(unit.radioIdBefore, QString::number(0x40 + n, 16).rightJustified(4, u'0'));
        QCOMPARE(unit.radioIdGiven, unit.radioIdAfter);
        after.append(unit.radioIdAfter);
    }
    QCOMPARE(after, QStringList({"0100", "0102", "0103"}));
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(b.sim.transmitterId(n), after.at(n).toLatin1());
        // The ID block carries the transmission counts with it.
        QCOMPARE(b.sim.transmitterMemory(n).at(MemoryMap::TxCounts), char(Configured));
    }
    const QByteArray log = b.logBytes();
    QVERIFY(log.startsWith("\xEF\xBB\xBF" + Names().join(u',').toUtf8()
                           + "\r\n2024-05-16T10:00:00+02:00,done,0x0042,0x0101,1,P,F,v1.0,\"Hall, east\",a.vantiro,,,,,,\r\n"));
    const QList<QStringList> rows = b.rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(1).size(), qsizetype(ColumnCount));
    QCOMPARE(rows.at(1).at(ColRadioIdAfter), QStringLiteral("0x0100"));
    QCOMPARE(rows.at(1).at(ColWrite), QStringLiteral("written"));
}

// The QMV's timeout (status 05) for the first unit's write: it is logged as not written, keeps its
// ID, and the next transmitter gets the ID the failed one did not take.
void WriteSeriesTest::failedUnitIsLoggedAndTheSeriesGoesOn()
{
    Bench b(2);
    // After the first capture: the next wait, the write's, ends with status 05.
    connect(&b.sim, &QmvSimulator::buttonPressed, this, [&b, pressed = false]() mutable {
        if (!std::exchange(pressed, true))
            b.sim.injectFault(QmvSimulator::Fault::GiveUp);
    });
    b.countFrom(0x0200);

    const SeriesUnit failed = b.unit();
    QCOMPARE(failed.Write(), WriteState::NotWritten);
    QCOMPARE(failed.written.outcome, DeviceOutcome::TimedOut);
    QCOMPARE(failed.radioIdAfter, QStringLiteral("0040"));
    QCOMPARE(b.sim.transmitterId(0), QByteArray("0040"));

    const SeriesUnit next = b.unit();
    QVERIFY(next.Succeeded());
    QCOMPARE(next.radioIdBefore, QStringLiteral("0041"));
    QCOMPARE(next.radioIdAfter, QStringLiteral("0200"));

    const QList<QStringList> rows = b.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).mid(ColResult, 3), QStringList({"not written: timed out", "0x0040", "0x0040"}));
    QCOMPARE(rows.at(0).at(ColWrite), QStringLiteral("not written: timed out"));
    QCOMPARE(rows.at(0).at(ColChecksum), QString());
    QCOMPARE(rows.at(1).at(ColRadioIdAfter), QStringLiteral("0x0200"));
}

// The QMV takes the write's source but its answer is lost: the transmitter may have been
// written, so the unit is neither written nor not written, and the ID it was given stays used.
void WriteSeriesTest::unconfirmedWriteIsUnknownAndKeepsItsId()
{
    Bench b(2);
    b.sim.injectFaultAt("i0040", QmvSimulator::Fault::NoReply);
    b.countFrom(0x0200);

    const SeriesUnit unknown = b.unit();
    QCOMPARE(unknown.Write(), WriteState::Unknown);
    QCOMPARE(unknown.written.outcome, DeviceOutcome::WriteUnconfirmed);
    QVERIFY(!unknown.Succeeded());
    QCOMPARE(unknown.radioIdAfter, QString());

    const SeriesUnit next = b.unit();
    QVERIFY(next.Succeeded());
    QCOMPARE(next.radioIdAfter, QStringLiteral("0201"));

    const QList<QStringList> rows = b.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(ColWrite), QStringLiteral("unknown: QMV did not confirm"));
    QCOMPARE(rows.at(0).at(ColRadioIdAfter), QString());
}

// A memory cell that keeps its old value through a write: the write succeeded, the read-back
// finds the first address that differs.
void WriteSeriesTest::readBackFindsAPlantedMismatch()
{
    Bench b(2);
    int presses = 0;
    // The first transmitter's memory keeps its old byte at 0x60 through the write.
    connect(&b.sim, &QmvSimulator::buttonPressed, this, [&b, &presses] {
        if (++presses == 2)  // capture, write, read-back
            b.sim.overwriteTransmitterMemory(0, MemoryMap::EquipmentType, QByteArray(1, char(MemoryMap::EquipmentType)));
    });
    b.countFrom(0x0300, true);

    const SeriesUnit mismatch = b.unit();
    QCOMPARE(mismatch.Write(), WriteState::Written);
    QCOMPARE(mismatch.verification.state, Verification::State::Differs);
    QCOMPARE(mismatch.verification.address, MemoryMap::EquipmentType);
    QVERIFY(!mismatch.Succeeded());
    QCOMPARE(mismatch.radioIdAfter, QStringLiteral("0300"));
    // The checksum is of the bytes read back: the read brings 0x60-0x64 as the transmitter holds them.
    ImageBytes readBack = Bench::HeldImage(0, "0040", "0300");
    for (int address = MemoryMap::EquipmentType; address <= MemoryMap::EquipmentType + 4; ++address)
        readBack[address] = static_cast<std::uint8_t>(address);
    QCOMPARE(*mismatch.crc32, TransmitterCrc32(readBack));
    QCOMPARE(b.sim.transmitterMemory(0).at(MemoryMap::EquipmentType), char(MemoryMap::EquipmentType));

    const SeriesUnit verified = b.unit();
    QVERIFY(verified.Succeeded());
    QCOMPARE(verified.verification.state, Verification::State::Verified);
    QCOMPARE(presses, 6);
    const QList<QStringList> rows = b.rows();
    QCOMPARE(rows.at(0).at(ColResult), QStringLiteral("written, differs at 0x60"));
    QCOMPARE(rows.at(0).at(ColVerification), QStringLiteral("differs at 0x60"));
    QCOMPARE(rows.at(1).at(ColResult), QStringLiteral("written, verified"));
}

// The transmitter takes the ID block but keeps its old ID, so the read-back under the new one
// never comes: the row says that it was written, with the ID written after it, and not verified;
// the ID given stays in use, also for a series that opens the log afresh.
void WriteSeriesTest::readBackThatNeverComesKeepsTheWrite()
{
    Bench b(2);
    connect(&b.sim, &QmvSimulator::buttonPressed, this, [&b, presses = 0]() mutable {
        if (++presses == 2)
            b.sim.overwriteTransmitterMemory(0, MemoryMap::RadioId, QByteArray::fromHex("0040"));
    });
    b.sim.setGiveUpDelay(std::chrono::milliseconds(200));
    b.countFrom(0x0A00, true);

    const SeriesUnit unit = b.unit();
    QCOMPARE(b.sim.transmitterId(0), QByteArray("0040"));
    QCOMPARE(unit.Write(), WriteState::Written);
    QCOMPARE(unit.verification.state, Verification::State::NotVerified);
    QCOMPARE(unit.verification.result.outcome, DeviceOutcome::TimedOut);
    QCOMPARE(unit.radioIdGiven, QStringLiteral("0A00"));
    QCOMPARE(unit.radioIdAfter, QStringLiteral("0A00"));
    const QStringList row = b.rows().at(0);
    QCOMPARE(row.mid(ColRadioIdBefore, 2), QStringList({"0x0040", "0x0A00"}));
    QCOMPARE(row.at(ColWrite), QStringLiteral("written"));
    QCOMPARE(row.at(ColVerification), QStringLiteral("not verified: timed out"));
    QCOMPARE(row.at(ColRadioIdGiven), QStringLiteral("0x0A00"));

    b.log.Close();
    b.countFrom(0x0A00, true);
    QCOMPARE(b.series->Next()->radioId, QStringLiteral("0A01"));
}

void WriteSeriesTest::checksumIsWhatAReadOfTheTransmitterGives_data()
{
    QTest::addColumn<bool>("readBack");
    QTest::newRow("read back") << true;
    QTest::newRow("not read back") << false;
}

// The row's checksum is of what a read of the transmitter fetches, so that a configuration read
// from it later gives the same, however the rest of its memory (0x80-0x8F here) differs from the
// editor's image. Without a read-back the bytes that neither the capture nor the write moves (the
// group code) are the configuration's; here the transmitter holds the configuration's.
void WriteSeriesTest::checksumIsWhatAReadOfTheTransmitterGives()
{
    QFETCH(bool, readBack);
    Bench b(1);
    b.sim.overwriteTransmitterMemory(0, MemoryMap::GroupCode, QByteArray(4, '\0'));
    b.start({}, readBack);
    const SeriesUnit unit = b.unit();
    QVERIFY(unit.Succeeded());

    const QByteArray memory = b.sim.transmitterMemory(0);
    QVERIFY(memory.mid(0x80, 16) != QByteArray(16, '\0'));
    QByteArray read;
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        if (Transfers::IsReadAddress(address))
            read.append(memory.at(address));
    }
    QCOMPARE(*unit.crc32, Crc32(read));
    QCOMPARE(b.rows().at(0).at(ColChecksum), Crc32Text(Crc32(read)));

    // Read from device over another configuration, as a technician checking it later would.
    struct : DeviceOperator
    {
        void TransmitterChosen(DeviceOperation, const QString &) override {}
        void CaptureFailed(const OperationResult &) override {}
    } person;
    DeviceOperations operations(b.link, b.lists.FirmwareTypeList, b.wait, person);
    ProgData later;
    later.Image.fill(0xEE);
    QCOMPARE(operations.ReadFromDevice(later).outcome, DeviceOutcome::Done);
    QCOMPARE(TransmitterCrc32(later.Image), *unit.crc32);
}

void WriteSeriesTest::logRowsAreExact()
{
    Bench b(2);
    b.locations = {QStringLiteral("Room 12, bed \"window\""), QStringLiteral("Flur Süd")};
    b.countFrom(0x0A00);
    const SeriesUnit first = b.unit();
    const SeriesUnit second = b.unit();
    QVERIFY(first.Succeeded() && second.Succeeded());

    // Not read back, the checksum is of the image the write sent; the configuration's is of the
    // editor's image, whichever transmitter it went to.
    QCOMPARE(*first.crc32, TransmitterCrc32(Bench::HeldImage(0, "0040", "0A00")));
    const auto hex = [](std::uint32_t crc) { return QByteArray::number(crc, 16).rightJustified(8, '0').toUpper(); };
    const QByteArray crc0 = hex(*first.crc32);
    const QByteArray crc1 = hex(*second.crc32);
    ImageBytes configuration{};
    Bench::Convert(configuration);
    const QByteArray configurationCrc = hex(Crc32(ImageView(configuration)));
    QCOMPARE(second.configurationCrc32, first.configurationCrc32);
    QCOMPARE(b.logBytes(),
             Header
                 + "2024-05-17T09:30:00+02:00,written,0x0040,0x0A00,123456,VANTIRO Push Button,"
                   "Standard transmitter (25),v1.4,\"Room 12, bed \"\"window\"\"\",/site/ward 3.vantiro,written,,0x"
                 + crc0 + ",0x0A00,no,0x" + configurationCrc + "\r\n"
                 + "2024-05-17T09:30:00+02:00,written,0x0041,0x0A01,123457,VANTIRO Push Button,"
                   "Standard transmitter (25),v1.4,Flur S\xC3\xBC" "d,/site/ward 3.vantiro,written,,0x"
                 + crc1 + ",0x0A01,no,0x" + configurationCrc + "\r\n");

    // Read again, the IDs are in use and the transmitters known by their serial numbers.
    b.log.Close();
    QCOMPARE(b.log.Open(b.logPath), SiteLog::Opened::Ready);
    QVERIFY(b.log.Contents().IsUsed(0x0A00) && b.log.Contents().IsUsed(0x0A01));
    QCOMPARE(b.log.Contents().Find(QStringLiteral("123456"), QStringLiteral("0A00"))->location, QStringLiteral("Room 12, bed \"window\""));
}

// The disk is full when the first unit's row is written: the transmitter has its ID, the row
// waits, and the series does not go on until the log can be written. A series started afresh
// on that log appends the waiting row first and gives the next transmitter the next ID.
void WriteSeriesTest::lostRowKeepsItsRadioIdUsed()
{
    Bench b(2);
    b.countFrom(0x0201);
    const QByteArray header = b.logBytes();
    {
        FileSizeLimit full;
        full.set(header.size() + 20);
        const SeriesStep lost = b.series->Turn();
        QVERIFY(lost.unit);
        QCOMPARE(lost.pause, SeriesStep::Pause::LogNotWritten);
        QCOMPARE(lost.unit->Write(), WriteState::Written);
        QVERIFY(!lost.unit->logged);
        QVERIFY2(!b.log.Error().isEmpty(), "no reason given");
        QCOMPARE(b.logBytes(), header);  // no part of the row

        // Still full: the next turn waits for the log before any transmitter.
        b.sim.clearPayloads();
        const SeriesStep waiting = b.series->Turn();
        QVERIFY(!waiting.unit);
        QCOMPARE(waiting.pause, SeriesStep::Pause::LogNotWritten);
        QVERIFY(b.sim.payloads().isEmpty());
    }
    QCOMPARE(b.sim.transmitterId(0), QByteArray("0201"));

    b.log.Close();
    b.countFrom(0x0201);
    const SeriesUnit next = b.unit();
    QCOMPARE(next.radioIdAfter, QStringLiteral("0202"));
    QCOMPARE(b.sim.transmitterId(1), QByteArray("0202"));
    const QList<QStringList> rows = b.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(ColRadioIdAfter), QStringLiteral("0x0201"));
    QCOMPARE(rows.at(1).at(ColRadioIdAfter), QStringLiteral("0x0202"));
}

// Two transmitters take turns: the first comes back and is programmed again with the ID it was
// given; the second comes back and is not. Neither takes a second ID, and no ID is skipped.
void WriteSeriesTest::transmitterPressedAgainKeepsItsId()
{
    Bench b(2);
    b.locations = {QStringLiteral("Room 1"), QStringLiteral("Room 2")};
    b.programAgain = {true, false};
    b.countFrom(0x0300);

    QCOMPARE(b.unit().radioIdAfter, QStringLiteral("0300"));
    QCOMPARE(b.unit().radioIdAfter, QStringLiteral("0301"));
    const QByteArray secondWritten = b.sim.transmitterMemory(1);
    const SeriesUnit again = b.unit();
    QVERIFY(again.Succeeded());
    QCOMPARE(again.radioIdBefore, QStringLiteral("0300"));
    QCOMPARE(again.radioIdGiven, QStringLiteral("0300"));
    QCOMPARE(again.location, QStringLiteral("Room 1"));
    const SeriesUnit declined = b.unit();
    QCOMPARE(declined.written.outcome, DeviceOutcome::Stopped);
    QCOMPARE(declined.Write(), WriteState::NotWritten);
    QCOMPARE(declined.radioIdAfter, QStringLiteral("0301"));
    QCOMPARE(b.sim.transmitterMemory(1), secondWritten);
    QCOMPARE(b.series->Next()->radioId, QStringLiteral("0302"));
    // Shown before the second press: the first two with the IDs they get, then the one again.
    QCOMPARE(b.answered.size(), 3);
    QCOMPARE(b.answered.at(2).radioIdGiven, QStringLiteral("0300"));
    QCOMPARE(b.rows().at(3).at(ColWrite), QStringLiteral("not written: not programmed again"));
}

void WriteSeriesTest::everyTransmitterTheLogKnowsIsAsked_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::newRow("yes, yes") << QList<bool>{true, true};
    QTest::newRow("yes, no") << QList<bool>{true, false};
    QTest::newRow("no, yes") << QList<bool>{false, true};
    QTest::newRow("no, no") << QList<bool>{false, false};
}

// A new-ID series meets two transmitters an earlier series left in the log: each one is asked
// about, not only the first, and each keeps the ID the log gave it whatever the answer; no new ID
// is taken.
void WriteSeriesTest::everyTransmitterTheLogKnowsIsAsked()
{
    QFETCH(QList<bool>, answers);
    Bench b(0);
    b.sim.addTransmitter(TransmitterImage("0100", 0));
    b.sim.addTransmitter(TransmitterImage("0101", 1));
    const QList<QByteArray> before = {b.sim.transmitterMemory(0), b.sim.transmitterMemory(1)};
    b.writeLog(Header + "t,written,0x0040,0x0100,123456,P,F,v1,Hall,c,written,,,0x0100,no,\r\n"
                        "t,written,0x0041,0x0101,123457,P,F,v1,Room 1,c,written,,,0x0101,no,\r\n");
    b.programAgain = answers;
    b.countFrom(0x0200);

    for (int n = 0; n < 2; ++n) {
        const SeriesUnit unit = b.unit();
        QCOMPARE(b.asked.size(), n + 1);
        QCOMPARE(b.asked.at(n), QString::number(123456 + n));
        QCOMPARE(unit.radioIdBefore, QStringLiteral("010") + QString::number(n));
        QCOMPARE(unit.radioIdAfter, unit.radioIdBefore);
        QCOMPARE(unit.location, n == 0 ? QStringLiteral("Hall") : QStringLiteral("Room 1"));
        QCOMPARE(unit.Write(), answers.at(n) ? WriteState::Written : WriteState::NotWritten);
        QCOMPARE(unit.written.outcome == DeviceOutcome::Stopped, !answers.at(n));
        QCOMPARE(b.sim.transmitterMemory(n) == before.at(n), !answers.at(n));
        QCOMPARE(b.sim.transmitterId(n), unit.radioIdBefore.toLatin1());
    }
    QCOMPARE(b.series->Next()->radioId, QStringLiteral("0200"));
}

void WriteSeriesTest::failedUnitPressedAgainIsANewUnit_data()
{
    QTest::addColumn<bool>("planned");
    QTest::addColumn<QString>("radioId");
    QTest::addColumn<QString>("location");
    QTest::newRow("count up") << false << "0200" << "";
    QTest::newRow("site plan") << true << "0500" << "Hall";
}

// The QMV's timeout (status 05) for the first write: the transmitter took nothing from the series,
// so pressed again it is not asked about, and it gets the ID it was to get the first time.
void WriteSeriesTest::failedUnitPressedAgainIsANewUnit()
{
    QFETCH(bool, planned);
    QFETCH(QString, radioId);
    QFETCH(QString, location);
    Bench b(1);
    b.sim.injectFaultAt("i0040", QmvSimulator::Fault::GiveUp);
    b.programAgain = {true};
    if (planned)
        b.start(RadioIdPool::Planned({{QStringLiteral("Hall"), 0x0500}, {QStringLiteral("Room 1"), 0x0501}}));
    else
        b.countFrom(0x0200);

    QCOMPARE(b.unit().Write(), WriteState::NotWritten);
    const SeriesUnit again = b.unit();
    QVERIFY(again.Succeeded());
    QCOMPARE(b.programAgain.size(), 1);  // not asked
    QCOMPARE(again.radioIdBefore, QStringLiteral("0040"));
    QCOMPARE(again.radioIdAfter, radioId);
    QCOMPARE(again.location, location);
    QCOMPARE(b.sim.transmitterId(0), radioId.toLatin1());
}

void WriteSeriesTest::sharedSerialNumberIsNoTransmitterSeenBefore_data()
{
    QTest::addColumn<bool>("countUp");
    QTest::addColumn<QStringList>("after");  // of the three units
    QTest::newRow("count up") << true << QStringList{"0300", "0301", "0300"};
    QTest::newRow("keep IDs") << false << QStringList{"0040", "0041", "0040"};
}

// Two transmitters with one serial number, as many with a default image's have: the second is
// a new unit of its own, not asked about; the first, back with the ID the series left it with,
// is asked about and keeps that ID. No ID is given twice.
void WriteSeriesTest::sharedSerialNumberIsNoTransmitterSeenBefore()
{
    QFETCH(bool, countUp);
    QFETCH(QStringList, after);
    Bench b(0);
    b.sim.addTransmitter(TransmitterImage("0040", 0));
    b.sim.addTransmitter(TransmitterImage("0041", 0));
    b.programAgain = {true};
    if (countUp)
        b.countFrom(0x0300);
    else
        b.start();

    QStringList units;
    QList<qsizetype> answersLeft;
    for (int turn = 0; turn < 3; ++turn) {
        const SeriesUnit unit = b.unit();
        QVERIFY(unit.Succeeded());
        QCOMPARE(unit.serialNumber, QStringLiteral("123456"));
        units.append(unit.radioIdAfter);
        answersLeft.append(b.programAgain.size());
    }
    QCOMPARE(units, after);
    QCOMPARE(answersLeft, QList<qsizetype>({1, 1, 0}));  // asked at the third only
    QCOMPARE(QStringList({QString::fromLatin1(b.sim.transmitterId(0)), QString::fromLatin1(b.sim.transmitterId(1))}),
             after.mid(0, 2));
    if (countUp)
        QCOMPARE(b.series->Next()->radioId, QStringLiteral("0302"));
}

void WriteSeriesTest::writeEndedAfterItsSourceKeepsItsIdUsed_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<DeviceOutcome>("outcome");
    QTest::addColumn<WriteState>("write");
    QTest::addColumn<QString>("next");  // the ID the next transmitter gets
    QTest::newRow("Escape after the source") << "escape" << DeviceOutcome::UserAborted << WriteState::Unknown << "0201";
    QTest::newRow("unplugged after the source") << "unplug" << DeviceOutcome::QmvNotFound << WriteState::Unknown << "0201";
    QTest::newRow("source refused") << "refuse" << DeviceOutcome::JobNotAccepted << WriteState::NotWritten << "0200";
    QTest::newRow("unplugged at the source") << "unplug at source" << DeviceOutcome::QmvNotFound << WriteState::NotWritten
                                             << "0200";
    QTest::newRow("status 04") << "fail" << DeviceOutcome::JobFailed << WriteState::Unknown << "0201";
    QTest::newRow("status 05") << "give up" << DeviceOutcome::TimedOut << WriteState::NotWritten << "0200";
}

// Once the QMV took the write's source the transmitter may be pressed at any moment: an abort or
// an unplugged QMV then leaves the write unknown and its ID in use, also for a series that opens
// the log afresh, as do jobs that failed after it (some may have run). Only an ending before the
// source or the QMV's timeout frees it.
void WriteSeriesTest::writeEndedAfterItsSourceKeepsItsIdUsed()
{
    QFETCH(QString, ending);
    QFETCH(DeviceOutcome, outcome);
    QFETCH(WriteState, write);
    QFETCH(QString, next);
    Bench b(1);
    using Fault = QmvSimulator::Fault;
    if (ending == u"escape")
        b.wait.abortWrite = true;
    else if (ending == u"unplug")
        b.sim.injectFaultAt("N", Fault::Vanish);
    else
        b.sim.injectFaultAt("i0040", ending == u"refuse"             ? Fault::RefuseSource
                                     : ending == u"unplug at source" ? Fault::VanishAtSource
                                     : ending == u"fail"             ? Fault::JobsFail
                                                                     : Fault::GiveUp);
    b.countFrom(0x0200);

    const SeriesUnit unit = b.unit();
    QCOMPARE(unit.written.outcome, outcome);
    QCOMPARE(unit.Write(), write);
    QCOMPARE(unit.radioIdAfter, write == WriteState::Unknown ? QString() : QStringLiteral("0040"));
    QCOMPARE(b.series->Next()->radioId, next);
    b.log.Close();
    b.countFrom(0x0200);
    QCOMPARE(b.series->Next()->radioId, next);
}

void WriteSeriesTest::plannedIdsFollowThePlan()
{
    Bench b(3);
    b.locations = {QStringLiteral("typed, not planned")};
    b.writeLog(Header + "t,written,0x0001,0x0502,9,P,F,v1,Elsewhere,c,written,,,,no\r\n");
    b.start(RadioIdPool::Planned({{QStringLiteral("Hall"), 0x0500}, {QStringLiteral("Room 1"), 0x0502},
                                  {QStringLiteral("Room 2"), 0x0501}}));

    QCOMPARE(b.series->Next()->location, QStringLiteral("Hall"));
    const SeriesUnit hall = b.unit();
    QCOMPARE(hall.radioIdAfter, QStringLiteral("0500"));
    QCOMPARE(hall.location, QStringLiteral("Hall"));
    QCOMPARE(b.series->Next()->location, QStringLiteral("Room 2"));
    const SeriesUnit room = b.unit();
    QCOMPARE(room.radioIdAfter, QStringLiteral("0501"));
    QCOMPARE(room.location, QStringLiteral("Room 2"));
    QVERIFY(!b.series->Next());

    const SeriesStep done = b.series->Turn();
    QVERIFY(!done.unit);
    QCOMPARE(done.pause, SeriesStep::Pause::Complete);
    QCOMPARE(b.rows().at(1).mid(ColLocation, 1), QStringList{"Hall"});
    QCOMPARE(b.rows().at(2).at(ColRadioIdGiven), QStringLiteral("0x0501"));
}

// An abort before any transmitter answered and a QMV that is gone: no unit, nothing logged, and
// the missing QMV makes the series wait.
void WriteSeriesTest::turnsWithoutTransmitterAreNoUnits()
{
    Bench b(1);
    b.start();
    b.wait.abortNext = true;
    const SeriesStep noAnswer = b.series->Turn();
    QVERIFY(!noAnswer.unit);
    QCOMPARE(noAnswer.ended.outcome, DeviceOutcome::NoTransmitter);
    QCOMPARE(noAnswer.pause, SeriesStep::Pause::None);

    b.sim.injectFault(QmvSimulator::Fault::Vanish);
    const SeriesStep gone = b.series->Turn();
    QVERIFY(!gone.unit);
    QCOMPARE(gone.operation, DeviceOperation::Capture);
    QCOMPARE(gone.ended.outcome, DeviceOutcome::QmvNotFound);
    QCOMPARE(gone.pause, SeriesStep::Pause::QmvUnavailable);
    QVERIFY(b.rows().isEmpty());
}

// A transmitter answers FFFF, which is no radio ID code: it is logged as it answered, the log
// opens again for the next series, and FFFF is neither in use nor given out.
void WriteSeriesTest::transmitterAnsweringFfffKeepsTheLogUsable()
{
    Bench b(0);
    b.sim.addTransmitter(TransmitterImage("ffff", 0));
    b.start();
    const SeriesUnit unit = b.unit();
    QCOMPARE(unit.radioIdBefore, QStringLiteral("FFFF"));
    QCOMPARE(unit.radioIdAfter, QStringLiteral("FFFF"));
    QVERIFY(unit.logged);
    QCOMPARE(b.rows().at(0).mid(ColRadioIdBefore, 2), QStringList({"0xFFFF", "0xFFFF"}));

    b.log.Close();
    b.countFrom(0xFFFE);
    QVERIFY(!b.log.Contents().IsUsed(0xFFFF));
    QVERIFY(!b.log.Contents().Find(QStringLiteral("123456"), QStringLiteral("FFFF")));
    QCOMPARE(b.series->Next()->radioId, QStringLiteral("FFFE"));
    const auto read = SiteLogFormat::Read(b.logBytes());
    QVERIFY(std::holds_alternative<SiteLogFormat::Log>(read));
    QCOMPARE(std::get<SiteLogFormat::Log>(read).rows.size(), 1);
}

QTEST_GUILESS_MAIN(WriteSeriesTest)
#include "tst_writeseries.moc"
