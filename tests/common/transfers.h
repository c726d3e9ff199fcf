#pragma once

// What the transmitter's memory exchanges with the programmer, written down once for the tests
// as the memory map's transfers lay it down, independently of the code that does them.
namespace Transfers {

// What a read replaces: the identification block, the radio ID and the configuration blocks.
inline bool IsReadAddress(int i)
{
    return (i >= 0x08 && i <= 0x35) || (i >= 0x39 && i <= 0x3E) || (i >= 0x60 && i <= 0x64);
}

// What a write writes: the radio ID only when it is changed.
inline bool IsWrittenAddress(int i, bool changeId)
{
    return (changeId && (i == 0x30 || i == 0x31)) || (i >= 0x32 && i <= 0x35) || (i >= 0x39 && i <= 0x3E)
           || i == 0x60;
}

} // namespace Transfers
