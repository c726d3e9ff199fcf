// Wall time of whole operations (read, write, change ID) and of the units of a write series (in this
// process and through vantiro-cli series) over a pseudo-terminal served by qmv-sim, whose
// transmitter answers a short time after each DefineSource_X, printed beside the floor: two
// poll periods, one for the capture and one for the operation's own wait, since the first poll of
// a wait comes one period after it began. The poll timers are Qt's default coarse timers, which
// may fire up to 5 % early, so a run can end a little under the floor.

#include "device/deviceoperations.h"
#include "device/polledwait.h"
#include "link/qmvlink.h"
#include "link/serialtransport.h"
#include "model/codedlist.h"
#include "series/sitelog.h"
#include "series/writeseries.h"
#include "sim/qmvsimprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int DefaultRounds = 5;
constexpr int SeriesUnits = 10;
constexpr std::chrono::milliseconds Floor = 2 * JobPoller::Interval;
const QString PressAfter = QStringLiteral("0.1");

// Waits as the window does, polling every JobPoller::Interval; asks and tells nothing, and
// programs a transmitter of the series again whenever it comes back.
class SilentFrontEnd : public DeviceOperator, public SeriesFrontEnd
{
public:
    WaitEnd WaitForTransmitter(const WaitPrompt &, JobPoller &poller) override { return PolledWait(poller).Run(); }
    bool ConfirmNewId(const QString &, const QString &) override { return true; }
    void TransmitterChosen(DeviceOperation, const QString &) override {}
    void CaptureFailed(const OperationResult &) override {}
    bool Finishing() const override { return false; }
    bool Again(const SeriesUnit &, const LoggedUnit &) override { return true; }
    bool Pause(const RoundPause &) override { return false; }
};

struct Operation
{
    const char *name;
    std::function<OperationResult(DeviceOperations &operations, ProgData &data, int round)> run;
};

double MedianMs(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

void PrintTimes(const char *name, const std::vector<double> &times, std::chrono::milliseconds floor = Floor)
{
    const double median = MedianMs(times);
    const auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
    std::printf("%-10s median %7.1f ms (%7.1f to %7.1f)   floor %5lld ms   above the floor %6.1f ms\n", name, median,
                *fastest, *slowest, static_cast<long long>(floor.count()), median - double(floor.count()));
}

// A transmitter of firmware type 25 with its own radio ID and serial number.
QByteArray TransmitterImage(int n)
{
    QByteArray image(MemoryMap::ImageSize, '\0');
    image[MemoryMap::FirmwareType] = 25;
    image[MemoryMap::RadioId + 1] = static_cast<char>(0x40 + n);
    image[MemoryMap::SerialNumber + 2] = static_cast<char>(n + 1);
    return image;
}

// A qmv-sim of its own for a series whose two transmitters take turns (so that from the third unit
// on each one comes back and is programmed again); its port, or empty when it did not start.
QString StartSeriesSimulator(const QTemporaryDir &folder, QmvSimProcess &simulator)
{
    QStringList arguments{QStringLiteral("--auto-press"), PressAfter};
    for (int n = 0; n < 2; ++n) {
        QFile file(folder.filePath(QStringLiteral("transmitter%1.vantiro").arg(n)));
        if (!file.open(QIODevice::WriteOnly) || file.write(TransmitterImage(n)) != MemoryMap::ImageSize)
            return {};
        arguments << QStringLiteral("--transmitter") << file.fileName();
    }
    const QString port = simulator.start(arguments);
    if (port.isEmpty())
        std::fprintf(stderr, "operation-bench: qmv-sim did not start: %s\n", qPrintable(simulator.error()));
    return port;
}

// A series of SeriesUnits units, IDs counted up from 0100, through the series' round in this
// process, a site log in a temporary folder. False when a unit did not succeed.
bool MeasureSeries()
{
    QTemporaryDir folder;
    QmvSimProcess simulator;
    const QString port = StartSeriesSimulator(folder, simulator);
    if (port.isEmpty())
        return false;
    QmvLink link;
    link.factory = [port] { return std::make_unique<SerialQmvTransport>(port); };
    SiteLog log;
    if (log.Open(folder.filePath(QStringLiteral("site.csv"))) != SiteLog::Opened::Ready) {
        std::fprintf(stderr, "operation-bench: the site log cannot be written: %s\n", qPrintable(log.Error()));
        return false;
    }
    SeriesSettings settings;
    settings.newIds = RadioIdPool::CountingFrom(0x0100);
    settings.image[MemoryMap::FirmwareType] = 25;
    settings.firmwareType = 25;
    settings.convert = [](ImageBytes &) { return -1; };
    const CodedLists lists;
    SilentFrontEnd front;
    WriteSeries series(link, lists, front, log, settings);

    std::vector<double> times;
    bool ok = true;
    QElapsedTimer all;
    all.start();
    for (int unit = 0; unit < SeriesUnits; ++unit) {
        QElapsedTimer clock;
        clock.start();
        const SeriesStep step = series.Turn();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!step.unit || !step.unit->Succeeded() || !step.unit->logged) {
            std::fprintf(stderr, "operation-bench: series unit %d did not succeed\n", unit + 1);
            ok = false;
        }
    }
    const double total = double(all.nsecsElapsed()) / 1e6;
    std::printf("series of %d units over %s, two transmitters taking turns, %.1f ms per unit in all\n", SeriesUnits,
                qPrintable(port), total / SeriesUnits);
    PrintTimes("unit", times);
    return ok;
}

// The same series through vantiro-cli series, a process of its own answering yes to every
// transmitter that comes back: each unit's time as its JSON object gives it (from the start of its
// turn to its row synced), and the wall time of the whole run, start and end of the tool included.
// With a read-back each unit waits for a third press, one poll period more.
bool MeasureCliSeries(bool readBack)
{
    QTemporaryDir folder;
    QmvSimProcess simulator;
    const QString port = StartSeriesSimulator(folder, simulator);
    if (port.isEmpty())
        return false;
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList arguments{QStringLiteral("series"), bin + QStringLiteral("/../share/vantiro-programmer/Default_VANTIRO.vantiro"),
                          QStringLiteral("--first-id"), QStringLiteral("0100"), QStringLiteral("--log"),
                          folder.filePath(QStringLiteral("site.csv")), QStringLiteral("--count"),
                          QString::number(SeriesUnits), QStringLiteral("--port"), port, QStringLiteral("--json")};
    if (readBack)
        arguments << QStringLiteral("--read-back");
    QProcess cli;
    QElapsedTimer all;
    all.start();
    cli.start(bin + QStringLiteral("/vantiro-cli"), arguments);
    cli.write(QByteArray("y\n").repeated(SeriesUnits));
    cli.closeWriteChannel();
    if (!cli.waitForFinished(SeriesUnits * 10000) || cli.exitCode() != 0) {
        std::fprintf(stderr, "operation-bench: vantiro-cli series ended with %d: %s\n", cli.exitCode(),
                     cli.readAllStandardError().constData());
        return false;
    }
    const double total = double(all.nsecsElapsed()) / 1e6;
    std::vector<double> times;
    for (const QByteArray &line : cli.readAllStandardOutput().split('\n')) {
        const QJsonObject unit = QJsonDocument::fromJson(line).object();
        if (unit.contains(QStringLiteral("unit")))
            times.push_back(unit.value(QStringLiteral("seconds")).toDouble() * 1000.0);
    }
    if (times.size() != std::size_t(SeriesUnits))
        return false;
    std::printf("vantiro-cli series of %d units%s over %s, %.1f ms per unit in all, the tool's start and end included\n",
                SeriesUnits, readBack ? " with read-back" : "", qPrintable(port), total / SeriesUnits);
    PrintTimes(readBack ? "cli+read" : "cli unit", times, readBack ? Floor + JobPoller::Interval : Floor);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : DefaultRounds;

    QmvSimProcess simulator;
    const QString port = simulator.start({QStringLiteral("--auto-press"), PressAfter});
    if (port.isEmpty()) {
        std::fprintf(stderr, "operation-bench: qmv-sim did not start: %s\n", qPrintable(simulator.error()));
        return 1;
    }
    QmvLink link;
    link.factory = [port] { return std::make_unique<SerialQmvTransport>(port); };
    const QStringList firmwareTypes;
    SilentFrontEnd front;
    DeviceOperations operations(link, firmwareTypes, front, front);
    ProgData data;
    data.Image[MemoryMap::FirmwareType] = 25;

    WriteRequest write;
    write.idPolicy = WriteRequest::IdPolicy::Keep;
    write.firmwareType = 25;
    const Operation measured[] = {
        {"read", [](DeviceOperations &o, ProgData &d, int) { return o.ReadFromDevice(d); }},
        {"write", [&write](DeviceOperations &o, ProgData &d, int) { return o.WriteToDevice(d, write); }},
        {"change ID", [](DeviceOperations &o, ProgData &d, int round) {
             // Back and forth between two codes, so that every change is a real one.
             return o.ChangeIdCode(d, round % 2 ? QStringLiteral("1234") : QStringLiteral("4321"));
         }},
    };

    std::printf("%d rounds each over %s, the transmitter pressed %s s after each DefineSource_X\n", rounds,
                qPrintable(port), qPrintable(PressAfter));
    bool ok = true;
    for (const Operation &operation : measured) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            const OperationResult result = operation.run(operations, data, round);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (!result.done()) {
                std::fprintf(stderr, "operation-bench: %s ended with outcome %d\n", operation.name, int(result.outcome));
                ok = false;
            }
        }
        PrintTimes(operation.name, times);
    }
    ok = MeasureSeries() && ok;
    ok = MeasureCliSeries(false) && ok;
    ok = MeasureCliSeries(true) && ok;
    return ok ? 0 : 1;
}
