// Wall time of whole operations (read, write, change ID) over a pseudo-terminal served by qmv-sim,
// whose transmitter answers a short time after each DefineSource_X, printed beside the floor: two
// poll periods, one for the capture and one for the operation's own wait, since the first poll of
// a wait comes one period after it began. The poll timers are Qt's default coarse timers, which
// may fire up to 5 % early, so a run can end a little under the floor.

#include "device/deviceoperations.h"
#include "device/polledwait.h"
#include "link/qmvlink.h"
#include "link/serialtransport.h"
#include "sim/qmvsimprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int DefaultRounds = 5;
constexpr std::chrono::milliseconds Floor = 2 * JobPoller::Interval;
const QString PressAfter = QStringLiteral("0.1");

// Waits as the window does, polling every JobPoller::Interval; asks and tells nothing.
class SilentFrontEnd : public TransmitterWait, public DeviceOperator
{
public:
    WaitEnd WaitForTransmitter(const WaitPrompt &, JobPoller &poller) override { return PolledWait(poller).Run(); }
    bool ConfirmNewId(const QString &, const QString &) override { return true; }
    void TransmitterChosen(DeviceOperation, const QString &) override {}
    void CaptureFailed(const OperationResult &) override {}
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
        const double median = MedianMs(times);
        const auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
        std::printf("%-10s median %7.1f ms (%7.1f to %7.1f)   floor %5lld ms   above the floor %6.1f ms\n",
                    operation.name, median, *fastest, *slowest, static_cast<long long>(Floor.count()),
                    median - double(Floor.count()));
    }
    return ok ? 0 : 1;
}
