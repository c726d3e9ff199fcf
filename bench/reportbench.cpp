// What vantiro-cli report costs a site log of 1,000, 20,000 and 200,000 rows: each run a whole
// process (start, the log read, the report written), its wall time, CPU time and peak resident
// memory. The memory should not grow with the rows.
//
//   build/bin/report-bench [RUNS] [VANTIRO-CLI]
//
// RUNS per size (default 3; the medians are printed); VANTIRO-CLI: another build's tool, to
// compare (default: the one beside this). The logs are those the site report's tests use.

#include "../tests/papers/sitelogfixture.h"
#include "measuredrun.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int DefaultRuns = 3;
constexpr int Sizes[] = {1000, 20000, 200000};

double MiB(const QString &path)
{
    return double(QFileInfo(path).size()) / (1 << 20);
}

// Writes the log of rows in a process of its own: the memory a log takes to make would otherwise
// stay with this one, and a child counts it as its own until it runs the tool.
bool WriteLog(const QString &path, int rows)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(WriteSiteLog(path, SiteLogBytes(SiteUnits(rows))) ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
            const MeasuredRun run = RunMeasured(
                {tool, "report", QFile::encodeName(log), "--output", QFile::encodeName(output), "--technician", "Max Muster"},
                QFile::encodeName(folder.path()));
            if (!run.ok) {
                std::fprintf(stderr, "report-bench: vantiro-cli report failed on %d rows\n", rows);
                return 1;
            }
            wall.push_back(run.wallMs);
            cpu.push_back(run.cpuMs);
            peak.push_back(run.peakMiB);
        }
        std::printf("%8d %6.1f MiB %7.0f ms %7.0f ms %8.1f MiB %6.1f MiB\n", rows, MiB(log), Median(wall), Median(cpu),
                    Median(peak), MiB(output));
    }
    return 0;
}
