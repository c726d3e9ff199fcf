// Median time of one QMV transaction answered at once, for an acknowledged command ("s0"), for a
// framed reply ("v") and for the bare byte that ends a data loop ("x" with no data left), in-process
// and over a pseudo-terminal served by qmv-sim.

#include "link/qmvcommands.h"
#include "link/qmvlink.h"
#include "link/serialtransport.h"
#include "sim/qmvsimprocess.h"
#include "sim/qmvsimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The first 20 transactions of each probe run but are not timed, which keeps first-use costs out
// of the median.
constexpr int Warmup = 20;
constexpr int DefaultRounds = 500;

// expected goes to QmvTransact as its last argument, and result is the return value the probe must
// get. For "x" they differ (2 and 1), since the end of data is a single byte.
struct Probe
{
    const char *name;
    QByteArray payload;
    int expected;
    int result;
};

const Probe Probes[] = {
    {"acknowledged command (s0)", "s0", 1, 1},
    {"framed reply (v)", "v", QmvVersionLength, QmvVersionLength},
    {"end of data (x, bare byte)", "x", 2, 1},
};

// Runs Warmup + rounds transactions and times only those after the warm-up, in nanoseconds. It
// returns -1 at the first wrong result.
double MedianMs(QmvLink &link, const Probe &probe, int rounds)
{
    QmvReply reply;
    std::vector<qint64> times;
    times.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < Warmup + rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        const int result = QmvTransact(link, probe.payload, reply, QmvFirstWait, probe.expected);
        const qint64 elapsed = clock.nsecsElapsed();
        if (result != probe.result) {
            std::fprintf(stderr, "qmv-bench: %s got result %d\n", probe.name, result);
            return -1;
        }
        if (i >= Warmup)
            times.push_back(elapsed);
    }
    // nth_element puts the median in place without a full sort. For an even count it takes the
    // upper middle: with 500 rounds, index 250, the 251st fastest.
    std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
    return static_cast<double>(times[static_cast<std::size_t>(rounds / 2)]) / 1e6;
}

// The link is opened once for all three probes and closed after them.
bool Report(const char *transport, QmvLink &link, int rounds)
{
    if (OpenQmv(link) != QMV_OK) {
        std::fprintf(stderr, "qmv-bench: cannot open the %s link\n", transport);
        return false;
    }
    bool ok = true;
    for (const Probe &probe : Probes) {
        const double median = MedianMs(link, probe, rounds);
        // A failed probe marks the run failed, but its -1 line is still printed and the remaining
        // probes still run.
        ok = ok && median >= 0;
        std::printf("%-16s %-28s median %.3f ms\n", transport, probe.name, median);
    }
    CloseQmv(link);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric or zero argument parses as 0 and counts as one round.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : DefaultRounds;
    std::printf("%d transactions each, answered at once\n", rounds);

    QmvSimulator inProcess;
    inProcess.addTransmitter(QByteArray(256, '\0'));
    QmvLink link;
    link.factory = inProcess.transportFactory();
    bool ok = Report("in-process", link, rounds);

    QmvSimProcess simulator;
    const QString port = simulator.start({});
    if (port.isEmpty()) {
        std::fprintf(stderr, "qmv-bench: qmv-sim did not start: %s\n", qPrintable(simulator.error()));
        return 1;
    }
    // The same link is reused: Report closed it, so the second Report opens it afresh through the
    // pseudo-terminal factory.
    link.factory = [port] { return std::make_unique<SerialQmvTransport>(port); };
    ok = Report("pseudo-terminal", link, rounds) && ok;
    return ok ? 0 : 1;
}
