#pragma once

// The shipped default configuration with a radio ID (2B4C), a group code of its own serial number
// (01 012345) and the bits of the shared byte set (0xC3: send all bursts, the individual group
// mode, some reserved bits), so every parameter holds something other than zero.

#include "config/imagefile.h"

#include <utility>

inline ImageBytes SampleImage()
{
    ImageBytes image{};
    if (!LoadImageFile(QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro"), image))
        qFatal("the shipped default configuration does not load");
    using namespace MemoryMap;
    for (const auto &[position, value] : {std::pair{RadioId, 0x2B}, {RadioId + 1, 0x4C}, {GroupCode, 0x01},
                                          {GroupCode + 1, 0x01}, {GroupCode + 2, 0x23}, {GroupCode + 3, 0x45},
                                          {CommonMiscBits, 0xC3}})
        image[position] = std::uint8_t(value);
    return image;
}
