// Start-up cost of the programmer beside a bare Qt Widgets window of the same shape: each program
// is run as a whole process, from exec until its main window has been exposed and painted (a
// preloaded probe then ends it), in pairs with the order alternating. Printed: the median wall
// time and peak resident memory of each, and their ratios.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bin/startup-bench 20 [PROGRAMMER]
//
// PROGRAMMER: another build's vantiro-programmer, to compare (default: the one beside this).

#include "measuredrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

extern char **environ;

namespace {

constexpr int DefaultPairs = 10;

struct Program
{
    const char *name;
    QString path;
    std::vector<MeasuredRun> runs;
};

// Runs path in folder (as a desktop starts a program in the home folder) with the probe preloaded
// and the given environment; its output is discarded.
MeasuredRun RunOnce(const QString &path, const QString &folder, const std::vector<QByteArray> &environment)
{
    return RunMeasured({QFile::encodeName(path)}, QFile::encodeName(folder), environment);
}

template<typename Field>
std::vector<double> Column(const Program &program, Field field)
{
    std::vector<double> values;
    for (const MeasuredRun &run : program.runs)
        values.push_back(run.*field);
    return values;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : DefaultPairs;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "startup-bench needs an X display: xvfb-run -a -s \"-screen 0 1024x768x24\" %s\n",
                     argv[0]);
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "startup-bench: no temporary folder: %s\n", qPrintable(home.errorString()));
        return 2;
    }
    const QString bin = QCoreApplication::applicationDirPath();
    // Both programs see the same environment: a fresh home of their own, the X display, English.
    std::vector<QByteArray> environment;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (!variable.startsWith("VANTIRO_") && !variable.startsWith("XDG_") && !variable.startsWith("HOME=")
            && !variable.startsWith("LD_PRELOAD=") && !variable.startsWith("QT_"))
            environment.push_back(variable);
    }
    const QByteArray root = QFile::encodeName(home.path());
    environment.push_back("HOME=" + root);
    environment.push_back("XDG_CONFIG_HOME=" + root + "/.config");
    environment.push_back("XDG_DATA_HOME=" + root + "/.local/share");
    environment.push_back("XDG_STATE_HOME=" + root + "/.local/state");
    environment.push_back("XDG_RUNTIME_DIR=" + root + "/run");
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back("LD_PRELOAD=" + QFile::encodeName(bin + QStringLiteral("/libstartupprobe.so")));
    QDir(home.path()).mkpath(QStringLiteral("run"));
    ::chmod(QFile::encodeName(home.filePath(QStringLiteral("run"))).constData(), 0700);

    const QString programmer = argc > 2 ? QString::fromLocal8Bit(argv[2]) : bin + QStringLiteral("/vantiro-programmer");
    Program programs[] = {{"vantiro-programmer", programmer, {}},
                          {"bare window", bin + QStringLiteral("/bare-window"), {}}};
    // The first start of each provisions its folders and warms the caches; it is not counted.
    for (Program &program : programs) {
        if (!RunOnce(program.path, home.path(), environment).ok) {
            std::fprintf(stderr, "startup-bench: %s did not start and show its window\n", program.name);
            return 1;
        }
    }
    for (int pair = 0; pair < pairs; ++pair) {
        for (int i = 0; i < 2; ++i) {
            Program &program = programs[pair % 2 ? 1 - i : i];
            const MeasuredRun run = RunOnce(program.path, home.path(), environment);
            if (!run.ok) {
                std::fprintf(stderr, "startup-bench: %s failed in pair %d\n", program.name, pair + 1);
                return 1;
            }
            program.runs.push_back(run);
        }
    }

    std::printf("%d pairs, each program from exec until its main window was exposed and painted\n", pairs);
    std::printf("%-20s %12s %12s %12s %12s\n", "", "median wall", "fastest", "median CPU", "peak memory");
    double wall[2];
    double cpu[2];
    double peak[2];
    for (int i = 0; i < 2; ++i) {
        const std::vector<double> times = Column(programs[i], &MeasuredRun::wallMs);
        wall[i] = Median(times);
        cpu[i] = Median(Column(programs[i], &MeasuredRun::cpuMs));
        peak[i] = Median(Column(programs[i], &MeasuredRun::peakMiB));
        std::printf("%-20s %9.1f ms %9.1f ms %9.1f ms %8.1f MiB\n", programs[i].name, wall[i],
                    *std::min_element(times.begin(), times.end()), cpu[i], peak[i]);
    }
    std::printf("%-20s %11.2fx %12s %11.2fx %11.2fx\n", "ratio", wall[0] / wall[1], "", cpu[0] / cpu[1],
                peak[0] / peak[1]);
    return 0;
}
