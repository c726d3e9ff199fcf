/*
 * Runs a program as a forked child and measures it. Wall time runs from just before fork to the
 * return of wait4, and CPU time and peak memory come from the child's rusage. The child enters the
 * folder, discards its output and execs with the given environment, else this one's. ok is true
 * only on exit status 0.
 */
#include "measuredrun.h"

#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
double Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The pointers point into the QByteArrays, which must outlive the execve. The trailing null ends
// the list, as execve requires.
std::vector<char *> NullTerminated(const std::vector<QByteArray> &strings)
{
    std::vector<char *> pointers;
    for (const QByteArray &string : strings)
        pointers.push_back(const_cast<char *>(string.constData()));
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

MeasuredRun RunMeasured(const std::vector<QByteArray> &arguments, const QByteArray &folder,
                        const std::optional<std::vector<QByteArray>> &environment)
{
    const std::vector<char *> argv = NullTerminated(arguments);
    const std::vector<char *> envp = environment ? NullTerminated(*environment) : std::vector<char *>();
    // Output still buffered here would be written again by the child.
    std::fflush(stdout);
    const double started = Now();
    const pid_t child = ::fork();
    if (child == 0) {
        // 126 for a folder that cannot be entered and 127 for a failed exec are both non-zero, so
        // the run is not ok. _exit also keeps the child from flushing or cleaning up anything of
        // the parent's.
        if (::chdir(folder.constData()) != 0)
            ::_exit(126);
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execve(argv[0], argv.data(), environment ? envp.data() : environ);
        ::_exit(127);
    }
    MeasuredRun run;
    int status = 0;
    rusage usage{};
    // A failed fork or wait returns the zeroed run, ok false.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return run;
    run.wallMs = Now() - started;
    // For example, 1 s 200000 µs of user time plus 300000 µs of system time gives 1000 + 500 =
    // 1500 ms.
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // On Linux, ru_maxrss counts kibibytes, so 51200 becomes 50.0 MiB.
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
