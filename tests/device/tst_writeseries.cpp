// A series without its dialog: the in-process QMV with several transmitters, a wait that polls
// as fast as the QMV answers, the shipped English texts, and a site log in a temporary folder.
#include "lang/listini.h"
#include "lang/textformat.h"
#include "link/qmvlink.h"
#include "sim/qmvsimulator.h"
#include "series/sitelog.h"
#include "series/writeseries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <utility>

#include <sys/resource.h>

namespace {

// Convert fills each configuration block with this byte, and keptIdsChangeOnlyTheWrittenBlocks
// expects exactly these blocks, and nothing else, to differ from the memory taken before the
// series.
constexpr int Configured = 0x77;  // every byte the editor's configuration writes
// The three blocks are 4 bytes at TxCounts, 6 at RadioTestInterval and 1 at EquipmentType. Convert
// and the expected-memory check both write block.count bytes from block.address.
const QList<MemoryBlock> ConfigurationBlocks = {
    {4, MemoryMap::TxCounts}, {6, MemoryMap::RadioTestInterval}, {1, MemoryMap::EquipmentType}};

// A transmitter with radio ID id, serial number 123456 + n, product type 66, firmware type 25,
// version 1.4; every other byte is its own address.
QByteArray TransmitterImage(const QByteArray &id, int n)
{
    // Every byte starts as its own address, so an untouched byte is predictable and a stray write
    // shows up in the hex comparison.
    QByteArray image(MemoryMap::ImageSize, '\0');
    for (int i = 0; i < MemoryMap::ImageSize; ++i)
        image[i] = static_cast<char>(i);
    // The serial is stored big-endian over three bytes. For n = 1, 123457 = 0x01E241 is stored as
    // 0x01, 0xE2, 0x41.
    const int serial = 123456 + n;
    image[MemoryMap::SerialNumber] = static_cast<char>(serial >> 16);
    image[MemoryMap::SerialNumber + 1] = static_cast<char>(serial >> 8);
    image[MemoryMap::SerialNumber + 2] = static_cast<char>(serial);
    image[MemoryMap::ProductType] = 66;
    image[MemoryMap::FirmwareType] = 25;
    // One byte holds the version: 0x14 is what the log later shows as v1.4.
    image[MemoryMap::FirmwareVersion] = 0x14;
    // id must be four hex digits so that fromHex yields the two bytes read below. For example,
    // "0042" is stored as 0x00, 0x42.
    const QByteArray bytes = QByteArray::fromHex(id);
    image[MemoryMap::RadioId] = bytes.at(0);
    image[MemoryMap::RadioId + 1] = bytes.at(1);
    return image;
}

// Polls as fast as the QMV answers, until the wait ends.
class FastWait : public TransmitterWait
{
public:
    // Ignores the prompt and drives the poller in a tight loop. The first Tick that returns an end
    // becomes the wait's result.
    WaitEnd WaitForTransmitter(const WaitPrompt &, JobPoller &poller) override
    {
        // The 1000-tick bound turns a wait that would never end, such as one for a press that
        // never comes, into a wrong result instead of a hang.
        for (int tick = 0; tick < 1000; ++tick) {
            if (const std::optional<WaitEnd> end = poller.Tick())
                return *end;
        }
        return WaitEnd::UserAborted;  // a wait the test did not plan for
    }
};

// Members are declared in the order they depend on each other. The folder comes before the log
// path built from it, and the simulator before the link whose factory it provides. Wait and log
// come before series, which start builds from references to them; series is therefore destroyed
// first.
struct Bench
{
    QTemporaryDir folder;
    QString logPath = folder.filePath(QStringLiteral("site.csv"));
    QmvSimulator sim;
    QmvLink link;
    ListIni texts;
    // Both lists use key=text entries. The log's product and firmware columns show these texts, as
    // logLinesAreExactRfc4180 checks.
    QStringList productTypes{QStringLiteral("66=VANTIRO Push Button")};
    QStringList firmwareTypes{QStringLiteral("25=Standard transmitter (25)"), QStringLiteral("29=ID transmitter (29)")};
    FastWait wait;
    SiteLog log;
    std::unique_ptr<WriteSeries> series;
    QStringList locations;  // handed out one per transmitter that answers

    // A zero auto-press delay answers each wait at once, so FastWait sees its end within its
    // ticks. Transmitter n gets radio ID 0x40 + n as four hex digits: 0040, 0041, 0042.
    explicit Bench(int transmitters)
    {
        texts.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
        link.factory = sim.transportFactory();
        sim.setAutoPressDelay(std::chrono::milliseconds(0));
        for (int n = 0; n < transmitters; ++n)
            sim.addTransmitter(TransmitterImage(QByteArray::number(0x40 + n, 16).rightJustified(4, '0'), n));
    }

    // The editor's configuration writes Configured into its blocks and, as the editor's
    // identification fields would, zeros over the transmitter's.
    static int Convert(ImageBytes &image)
    {
        for (const MemoryBlock &block : ConfigurationBlocks)
            std::fill_n(image.begin() + block.address, block.count, Configured);
        // Zeroing the five bytes from SerialNumber and setting FirmwareType puts identification
        // values into the image. keptIdsChangeOnlyTheWrittenBlocks then shows these values never
        // reach the transmitter.
        std::fill_n(image.begin() + MemoryMap::SerialNumber, 5, 0);
        image[MemoryMap::FirmwareType] = 25;
        return -1;
    }

    // Opens the site log before building the series, because the series is handed a log that must
    // already be Ready. An empty firstRadioId keeps each transmitter's ID, while four hex digits
    // assign IDs counting up from there.
    void start(const QString &firstRadioId = {}, bool readBack = false)
    {
        QCOMPARE(log.Open(logPath), SiteLog::Opened::Ready);
        SeriesSettings settings;
        settings.firstRadioId = firstRadioId;
        settings.readBack = readBack;
        settings.firmwareType = 25;
        settings.firmwareTypeText = QStringLiteral("Standard transmitter (25)");
        settings.convert = &Convert;
        settings.configurationFile = QStringLiteral("ward 3.vantiro");
        series = std::make_unique<WriteSeries>(link, texts, productTypes, firmwareTypes, wait, log, settings);
        // A fixed clock with a 7200-second offset gives every log line the same time with +02:00,
        // so whole lines can be compared byte for byte.
        series->clock = [] { return QDateTime(QDate(2024, 5, 17), QTime(9, 30), Qt::OffsetFromUTC, 7200); };
    }

    SeriesUnit run()
    {
        // Each call runs one unit. The callback hands out queued locations in order, then empty
        // strings once they are used up.
        return series->Run([this] { return locations.isEmpty() ? QString() : locations.takeFirst(); });
    }

    QString text(const char *section, const char *key) const { return texts.GetText(section, key); }

    QByteArray logBytes() const
    {
        QFile file(logPath);
        // A missing or unreadable log yields an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The header begins with the UTF-8 byte order mark and every line ends with CRLF, as the
// exact-byte comparisons expect.
const QByteArray LogHeader = "\xEF\xBB\xBFTime,Result,Radio ID before,Radio ID after,Serial number,Product type,"
                             "Firmware type,Firmware version,Location,Configuration file\r\n";

} // namespace

class WriteSeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void keptIdsChangeOnlyTheWrittenBlocks();
    void assignedIdsCountUpSkippingUsedOnes();
    void radioIdPoolSkipsZeroAnyAndUsed_data();
    void radioIdPoolSkipsZeroAnyAndUsed();
    void failedUnitIsLoggedAndTheSeriesGoesOn();
    void readBackFindsAPlantedMismatch();
    void logLinesAreExactRfc4180();
    void logSurvivesAFailingDisk();
    void logOpensOnlyWhatItCanAppendTo_data();
    void logOpensOnlyWhatItCanAppendTo();
};

void WriteSeriesTest::keptIdsChangeOnlyTheWrittenBlocks()
{
    // Memory is copied before start, so the later comparison covers every byte and not just the
    // blocks.
    Bench b(3);
    QList<QByteArray> before;
    for (int n = 0; n < 3; ++n)
        before.append(b.sim.transmitterMemory(n));
    b.start();

    for (int n = 0; n < 3; ++n) {
        const SeriesUnit unit = b.run();
        QVERIFY(unit.succeeded);
        QCOMPARE(unit.problem, SeriesUnit::Problem::None);
        QCOMPARE(unit.line.radioIdBefore, QString::fromLatin1(b.sim.transmitterId(n)));
        QCOMPARE(unit.line.radioIdAfter, unit.line.radioIdBefore);
        QCOMPARE(unit.line.serialNumber, QString::number(123456 + n));
        QCOMPARE(unit.line.result, b.text("DEVICE", "MESSAGE-WRITE_COMPLETE"));
    }
    // The expected memory is the old image with only the three configuration blocks overwritten.
    // Comparing as hex shows any differing byte in the failure output.
    for (int n = 0; n < 3; ++n) {
        QByteArray expected = before.at(n);
        for (const MemoryBlock &block : ConfigurationBlocks)
            expected.replace(block.address, block.count, QByteArray(block.count, char(Configured)));
        QCOMPARE(b.sim.transmitterMemory(n).toHex(), expected.toHex());
    }
    // After the units have run, the link holds no transport.
    QVERIFY(!b.link.transport);
}

void WriteSeriesTest::assignedIdsCountUpSkippingUsedOnes()
{
    Bench b(3);
    // An earlier series of this site gave 0101 away.
    QFile earlier(b.logPath);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(LogHeader + "2024-05-16T10:00:00+02:00,done,0x0042,0x0101,1,P,F,v1.0,\"Hall, east\",a.vantiro\r\n");
    earlier.close();
    // An earlier line already has 0101 in its Radio ID after column. So a start of 0100 gives
    // 0100, skips 0101, and goes on with 0102 and 0103.
    b.start(QStringLiteral("0100"));

    QStringList after;
    for (int n = 0; n < 3; ++n) {
        const SeriesUnit unit = b.run();
        QVERIFY(unit.succeeded);
        // The IDs before are the Bench's own: 0040, 0041, 0042.
        QCOMPARE(unit.line.radioIdBefore, QString::number(0x40 + n, 16).rightJustified(4, u'0'));
        after.append(unit.line.radioIdAfter);
    }
    QCOMPARE(after, QStringList({"0100", "0102", "0103"}));
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(b.sim.transmitterId(n), after.at(n).toLatin1());
        // The ID block carries the transmission counts with it.
        QCOMPARE(b.sim.transmitterMemory(n).at(MemoryMap::TxCounts), char(Configured));
    }
}

void WriteSeriesTest::radioIdPoolSkipsZeroAnyAndUsed_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("counts up in hex") << "0009" << QStringList() << QStringList({"0009", "000A", "000B"});
    // The start 00fe comes back as 00FE. Used IDs match whatever their case, so 00FF and 0100 are
    // skipped and the pool gives 0101 and 0102.
    QTest::newRow("skips used, any case") << "00fe" << QStringList({"00ff", "0100"}) << QStringList({"00FE", "0101", "0102"});
    // After FFFE the pool passes over FFFF and 0000 to 0001.
    QTest::newRow("past FFFE to 0001") << "FFFE" << QStringList() << QStringList({"FFFE", "0001", "0002"});
}

void WriteSeriesTest::radioIdPoolSkipsZeroAnyAndUsed()
{
    QFETCH(QString, start);
    QFETCH(QStringList, used);
    QFETCH(QStringList, expected);
    QVERIFY(RadioIdPool::IsStart(start));
    RadioIdPool pool(start, used);
    QStringList given;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Each given ID is marked used before the next one is asked for.
        given.append(pool.Next());
        pool.MarkUsed(given.last());
    }
    QCOMPARE(given, expected);
    // Refused starts include 0000, FFFF, anything that is not exactly four hex digits, a 0x prefix
    // and the empty string.
    for (const char *refused : {"0000", "ffff", "12", "12G4", "0x12", ""})
        QVERIFY2(!RadioIdPool::IsStart(QString::fromLatin1(refused)), refused);
}

// Status 04 for the first unit's write: it is logged as failed, keeps its ID, and the next
// transmitter gets the ID the failed one did not take.
void WriteSeriesTest::failedUnitIsLoggedAndTheSeriesGoesOn()
{
    Bench b(2);
    // After the first capture: the next wait, the write's, ends with status 04.
    connect(&b.sim, &QmvSimulator::buttonPressed, this, [&b, pressed = false]() mutable {
        if (!std::exchange(pressed, true))
            b.sim.injectFault(QmvSimulator::Fault::JobsFail);
    });
    b.start(QStringLiteral("0200"));

    const SeriesUnit failed = b.run();
    QVERIFY(!failed.succeeded);
    // A failed write is reported through succeeded and the result text. problem stays None, which
    // leaves it for trouble outside the unit such as LogNotWritten.
    QCOMPARE(failed.problem, SeriesUnit::Problem::None);
    QCOMPARE(failed.line.result, b.text("DEVICE", "MESSAGE-ERROR_WRITE_DEVICE_RETRY"));
    // The failed unit keeps 0040, so 0200 is still free for the next unit.
    QCOMPARE(failed.line.radioIdAfter, QStringLiteral("0040"));
    QCOMPARE(b.sim.transmitterId(0), QByteArray("0040"));

    const SeriesUnit next = b.run();
    QVERIFY(next.succeeded);
    QCOMPARE(next.line.radioIdBefore, QStringLiteral("0041"));
    QCOMPARE(next.line.radioIdAfter, QStringLiteral("0200"));

    const QList<QStringList> lines = SiteLog::ParseCsv(QString::fromUtf8(b.logBytes()));
    // The log has three lines: the header, the failed unit and the next unit. Column 1 is the
    // result and column 3 the radio ID after, written as 0x followed by four digits.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1).at(1), failed.line.result);
    QCOMPARE(lines.at(2).at(3), QStringLiteral("0x0200"));
}

// The QMV takes only two of the write's three jobs (it answers the third with "no free job",
// which a write does not report), so the equipment type stays as it was.
void WriteSeriesTest::readBackFindsAPlantedMismatch()
{
    Bench b(2);
    // Counts presses over both units. Each unit takes three presses, so press two is the first
    // unit's write and six are expected in all.
    int presses = 0;
    // The first transmitter's memory keeps its old byte at 0x60 through the write.
    connect(&b.sim, &QmvSimulator::buttonPressed, this, [&b, &presses] {
        if (++presses == 2)  // capture, write, read-back
            b.sim.overwriteTransmitterMemory(0, MemoryMap::EquipmentType, QByteArray(1, char(MemoryMap::EquipmentType)));
    });
    b.start(QString(), true);

    const SeriesUnit mismatch = b.run();
    QVERIFY(!mismatch.succeeded);
    // The result names the first differing address in hex through the text's placeholder.
    QCOMPARE(mismatch.line.result, FormatText(b.text("WRITE_SERIES", "RESULT-READ_BACK_DIFFERS_AT_NN"), {"0x60"}));
    // The planted byte is still in memory after the unit, so the mismatch is reported and left as
    // it is.
    QCOMPARE(b.sim.transmitterMemory(0).at(MemoryMap::EquipmentType), char(MemoryMap::EquipmentType));

    const SeriesUnit verified = b.run();
    QVERIFY(verified.succeeded);
    QCOMPARE(verified.line.result, b.text("WRITE_SERIES", "RESULT-WRITTEN_AND_VERIFIED"));
    QCOMPARE(presses, 6);
}

void WriteSeriesTest::logLinesAreExactRfc4180()
{
    Bench b(2);
    // One location needs quoting for its comma and its quotes. The other has a non-ASCII letter
    // that must come out as UTF-8.
    b.locations = {QStringLiteral("Room 12, bed \"window\""), QStringLiteral("Flur Süd")};
    b.start(QStringLiteral("0A00"));
    QVERIFY(b.run().succeeded);
    QVERIFY(b.run().succeeded);

    const QByteArray written = b.text("DEVICE", "MESSAGE-WRITE_COMPLETE").toUtf8();
    // Fields holding a comma or a quote are wrapped in quotes with inner quotes doubled, and all
    // other fields stay bare. Radio IDs are written as 0x plus four digits.
    QCOMPARE(b.logBytes(),
             LogHeader
                 + "2024-05-17T09:30:00+02:00," + written + ",0x0040,0x0A00,123456,VANTIRO Push Button,"
                   "Standard transmitter (25),v1.4,\"Room 12, bed \"\"window\"\"\",ward 3.vantiro\r\n"
                 + "2024-05-17T09:30:00+02:00," + written + ",0x0041,0x0A01,123457,VANTIRO Push Button,"
                   "Standard transmitter (25),v1.4,Flur S\xC3\xBC" "d,ward 3.vantiro\r\n");

    // Read again, the fields are what was written.
    b.log.Close();
    // Reopening reads the existing file. RadioIdsAfter gives the after-IDs without 0x, and
    // ParseCsv undoes the quoting.
    QCOMPARE(b.log.Open(b.logPath), SiteLog::Opened::Ready);
    QCOMPARE(b.log.RadioIdsAfter(), QStringList({"0A00", "0A01"}));
    const QList<QStringList> lines = SiteLog::ParseCsv(QString::fromUtf8(b.logBytes()));
    QCOMPARE(lines.at(1).at(8), QStringLiteral("Room 12, bed \"window\""));
}

// The disk fills up while the second transmitter's line is written: the series learns it, and
// the log ends with the first transmitter's complete line.
void WriteSeriesTest::logSurvivesAFailingDisk()
{
    Bench b(2);
    b.start();
    QVERIFY(b.run().succeeded);
    const QByteArray first = b.logBytes();

    // Past the file size limit the kernel sends SIGXFSZ, which would end the process. Ignoring it
    // turns the write into an EFBIG failure that the log can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    // Allows 20 bytes past the first line, which is less than the second line needs. The final
    // byte comparison then shows that no part of that line is left behind.
    limit.rlim_cur = static_cast<rlim_t>(first.size() + 20);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const SeriesUnit unit = b.run();
    // The limit is restored before any check, because a failing QCOMPARE returns at once and would
    // otherwise leave the limit in place.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(unit.succeeded);  // the transmitter was written; only its line is missing
    QCOMPARE(unit.problem, SeriesUnit::Problem::LogNotWritten);
    QVERIFY2(!b.log.Error().isEmpty(), "no reason given");
    QCOMPARE(b.logBytes(), first);
}

void WriteSeriesTest::logOpensOnlyWhatItCanAppendTo_data()
{
    QTest::addColumn<QByteArray>("existing");  // "<folder>": a folder; empty: no file
    QTest::addColumn<int>("opened");
    QTest::addColumn<QByteArray>("afterOneLine");

    // Only time and result are set, so eight empty fields follow them: ten fields in all, ended by
    // CRLF.
    const QByteArray line = "t,r,,,,,,,,\r\n";
    QTest::newRow("new file") << QByteArray() << int(SiteLog::Opened::Ready) << LogHeader + line;
    // QByteArray("") is empty but not null, so this row creates an empty file, unlike the null
    // array in the row above.
    QTest::newRow("empty file") << QByteArray("") << int(SiteLog::Opened::Ready) << LogHeader + line;
    const QByteArray unfinished = LogHeader + "t,r,0x0001,0x0001,,,,,,";
    // A last line without its CRLF is closed before the new line is appended.
    QTest::newRow("last line unfinished") << unfinished << int(SiteLog::Opened::Ready) << unfinished + "\r\n" + line;
    QTest::newRow("folder") << QByteArray("<folder>") << int(SiteLog::Opened::CannotWrite) << QByteArray();
    // A log that cannot be opened is left as it was: the folder stays a folder and the other CSV
    // keeps its bytes.
    QTest::newRow("another CSV") << QByteArray("a,b\r\n") << int(SiteLog::Opened::NotASiteLog) << QByteArray("a,b\r\n");
}

void WriteSeriesTest::logOpensOnlyWhatItCanAppendTo()
{
    QFETCH(QByteArray, existing);
    QFETCH(int, opened);
    QFETCH(QByteArray, afterOneLine);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.csv"));
    if (existing == "<folder>") {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("site.csv")));
    } else if (!existing.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existing);
    }

    SiteLog log;
    QCOMPARE(int(log.Open(path)), opened);
    if (opened != int(SiteLog::Opened::Ready)) {
        // Only CannotWrite is required to give a reason.
        QVERIFY(opened != int(SiteLog::Opened::CannotWrite) || !log.Error().isEmpty());
        // A null afterOneLine means no file may exist at path. Otherwise the file must still hold
        // exactly those bytes.
        QCOMPARE(QFileInfo(path).isFile(), !afterOneLine.isNull());
        if (!afterOneLine.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), afterOneLine);
        }
        return;
    }
    SiteLog::Line line;
    line.time = QStringLiteral("t");
    line.result = QStringLiteral("r");
    QVERIFY(log.Append(line));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), afterOneLine);
}

QTEST_GUILESS_MAIN(WriteSeriesTest)
#include "tst_writeseries.moc"
