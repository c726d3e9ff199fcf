#pragma once

// One whole process of a benchmark, measured as the system counts it:
//
//   const MeasuredRun run = RunMeasured({tool, "report", log, "--output", out}, folder);
//   if (run.ok) ... run.wallMs, run.cpuMs, run.peakMiB ...
//
// The program runs in folder with the given environment (nothing: this process's), its output
// discarded.

#include <QByteArray>

#include <algorithm>
#include <optional>
#include <vector>

struct MeasuredRun
{
    double wallMs = 0;
    double cpuMs = 0;  // user and system time
    double peakMiB = 0;
    bool ok = false;   // ended with status 0
};

MeasuredRun RunMeasured(const std::vector<QByteArray> &arguments, const QByteArray &folder,
                        const std::optional<std::vector<QByteArray>> &environment = std::nullopt);

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
