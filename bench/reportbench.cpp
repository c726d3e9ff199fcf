// What vantiro-cli report costs a site log of 1,000, 20,000 and 200,000 rows: each run a whole
// process (start, the log read, the report written), its wall time and peak resident memory. The
// memory should not grow with the rows.
//
//   build/bin/report-bench [RUNS] [VANTIRO-CLI]
//
// RUNS per size (default 3; the median is printed); VANTIRO-CLI: another build's tool, to compare
// (default: the one beside this).

#include "series/loglayout.h"
#include "series/seriesunit.h"
#include "series/sitelogformat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int DefaultRuns = 3;
constexpr int Sizes[] = {1000, 20000, 200000};

struct Run
{
    double wallMs = 0;
    double cpuMs = 0;  // user and system time
    double peakMiB = 0;
    bool ok = false;
};

double Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Unit n of a site: written and read back, every 17th not written, every 23rd reading back other
// values, as a series logs them.
SeriesUnit Unit(int n)
{
    SeriesUnit unit;
    unit.time = QDateTime(QDate(2024, 5, 17), QTime(9, 0), Qt::OffsetFromUTC, 7200).addSecs(20 * n);
    unit.radioIdBefore = QStringLiteral("0042");
    unit.radioIdGiven = QString::number(n % 0xFFFE + 1, 16).toUpper().rightJustified(4, u'0');
    unit.radioIdAfter = unit.radioIdGiven;
    unit.serialNumber = QString::number(100000 + n);
    unit.productType = QStringLiteral("VANTIRO Push Button");
    unit.firmwareType = QStringLiteral("Standard transmitter (25)");
    unit.firmwareVersion = QStringLiteral("v2.1");
    unit.location = QStringLiteral("Room %1, bed 1").arg(n);
    unit.configurationFile = QStringLiteral("/site/ward.vantiro");
    unit.configurationCrc32 = 0x89ABCDEFu;
    unit.verification.state = Verification::State::Verified;
    unit.crc32 = 0x1234ABCDu + std::uint32_t(n);
    if (n % 17 == 3) {
        unit.written = OperationResult(DeviceOutcome::TimedOut);
        unit.radioIdAfter = unit.radioIdBefore;
        unit.verification = {};
        unit.crc32.reset();
    } else if (n % 23 == 5) {
        unit.verification.state = Verification::State::Differs;
        unit.verification.address = 0x60;
    }
    return unit;
}

bool WriteLog(const QString &path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const LogLayout layout(SiteLogFormat::Schema());
    QByteArray text = "\xEF\xBB\xBF" + layout.Header().toUtf8();
    for (int n = 0; n < rows; ++n)
        text += layout.Line(SiteLogFormat::RowOf(Unit(n))).toUtf8();
    return file.write(text) == text.size();
}

Run RunReport(const QByteArray &tool, const QByteArray &log, const QByteArray &output)
{
    const char *const argv[] = {tool.constData(), "report",    log.constData(), "--output", output.constData(),
                                "--technician",   "Max Muster", nullptr};
    std::fflush(stdout);
    const double started = Now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::freopen("/dev/null", "w", stdout);
        ::execv(tool.constData(), const_cast<char *const *>(argv));
        ::_exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return run;
    run.wallMs = Now() - started;
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : DefaultRuns;
    const QByteArray tool = argc > 2 ? QByteArray(argv[2])
                                     : QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/vantiro-cli"));
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "report-bench: no temporary folder: %s\n", qPrintable(folder.errorString()));
        return 2;
    }
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray average = load.open(QIODevice::ReadOnly) ? load.readAll().split(' ').value(0) : QByteArray("?");
    std::printf("vantiro-cli report (%s), median of %d runs, load average %s\n", tool.constData(), runs,
                average.constData());
    std::printf("%8s %10s %10s %10s %12s %10s\n", "rows", "log", "wall", "CPU", "peak memory", "report");
    for (const int rows : Sizes) {
        const QString log = folder.filePath(QStringLiteral("site-%1.csv").arg(rows));
        const QString output = folder.filePath(QStringLiteral("report-%1.html").arg(rows));
        if (!WriteLog(log, rows)) {
            std::fprintf(stderr, "report-bench: cannot write %s\n", qPrintable(log));
            return 2;
        }
        std::vector<double> wall;
        std::vector<double> cpu;
        std::vector<double> peak;
        for (int i = 0; i < runs; ++i) {
            const Run run = RunReport(tool, QFile::encodeName(log), QFile::encodeName(output));
            if (!run.ok) {
                std::fprintf(stderr, "report-bench: vantiro-cli report failed on %d rows\n", rows);
                return 1;
            }
            wall.push_back(run.wallMs);
            cpu.push_back(run.cpuMs);
            peak.push_back(run.peakMiB);
        }
        std::printf("%8d %6.1f MiB %7.0f ms %7.0f ms %8.1f MiB %6.1f MiB\n", rows,
                    double(QFileInfo(log).size()) / (1 << 20), Median(wall), Median(cpu), Median(peak),
                    double(QFileInfo(output).size()) / (1 << 20));
    }
    return 0;
}
