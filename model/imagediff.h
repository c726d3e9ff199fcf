#pragma once

#include "model/parametervalues.h"
#include "model/progdata.h"

#include <cstddef>
#include <utility>
#include <vector>

// Where two configurations differ: the parameters whose values differ, and the bytes no parameter
// holds that differ, neighbouring ones as one run.
struct ImageDiff
{
    std::vector<std::size_t> fields;                // positions in Parameters::all(), in its order
    std::vector<std::pair<int, int>> uncovered;     // runs: first address, number of bytes
    std::size_t Count() const { return fields.size() + uncovered.size(); }
};

// a and b with the values Parameters::Show gives for them.
ImageDiff DiffImages(const ImageBytes &a, const std::vector<Parameters::Shown> &shownA, const ImageBytes &b,
                     const std::vector<Parameters::Shown> &shownB);
