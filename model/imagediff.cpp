/*
 * Compares two images both by the values their parameters show and byte by byte outside every
 * parameter. Differing shown values are collected as table indices; differing uncovered bytes are
 * merged into runs of start address and length, in address order.
 */
#include "model/imagediff.h"

ImageDiff DiffImages(const ImageBytes &a, const std::vector<Parameters::Shown> &shownA, const ImageBytes &b,
                     const std::vector<Parameters::Shown> &shownB)
{
    ImageDiff diff;
    for (std::size_t i = 0; i < Parameters::all().size(); ++i) {
        // shownA and shownB must hold one entry per table parameter, in table order, since both
        // are indexed by table position.
        if (shownA[i].value != shownB[i].value)
            diff.fields.push_back(i);
    }
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        const auto at = static_cast<std::size_t>(address);
        if (Parameters::IsCovered(address) || a[at] == b[at])
            continue;
        // A differing byte right after the last run extends it: differences at 10, 11 and 13 give
        // runs (10, 2) and (13, 1).
        if (!diff.uncovered.empty() && diff.uncovered.back().first + diff.uncovered.back().second == address)
            ++diff.uncovered.back().second;
        else
            diff.uncovered.emplace_back(address, 1);
    }
    return diff;
}
