#pragma once

#include "model/parameters.h"
#include "model/progdata.h"

#include <QList>
#include <QStringList>

#include <array>
#include <span>

// A block of the transmitter's parameter memory: count bytes from address.
struct MemoryBlock
{
    int count;
    int address;

    friend bool operator==(const MemoryBlock &, const MemoryBlock &) = default;
};

// What the device moves between a transmitter and an image, byte by byte, as the rows of a
// parameter table and the bytes no parameter covers describe it. The capture's, the read's and
// the write's jobs are built from it: neighbouring bytes of a kind joined into blocks no longer
// than the QMV is given today, in address order.
class TransferPlan
{
public:
    // The longest block a get job (capture, read) and a set job (write) asks for.
    static constexpr int LongestGet = 8;
    static constexpr int LongestSet = 6;

    explicit TransferPlan(std::span<const Parameters::Parameter> table = Parameters::all());

    // The identification the capture fetches from whichever transmitter answers.
    QList<MemoryBlock> CaptureBlocks() const;
    // The configuration a read fetches after its capture.
    QList<MemoryBlock> ReadBlocks() const;
    // The blocks a write sends: those written always in address order, the radio ID joined to
    // them when changeId; then, for each unlock box in Parameters::UnlockBoxes() order that
    // unlocked names, the fields it unlocks.
    QList<MemoryBlock> WriteBlocks(bool changeId, const QStringList &unlocked) const;

    // True for a byte the programmer learns of a transmitter by reading it (its capture included)
    // or writing it.
    bool IsKnown(int address) const;
    // The known bytes, as runs of neighbours.
    QList<MemoryBlock> KnownBlocks() const;
    // True when every byte a read fetches after its capture (and the radio ID) has arrived.
    bool ReadComplete(const ProgData &data) const;

private:
    // The get jobs of operation (Fetch::Capture or Fetch::Read), which both fetch CaptureAndRead.
    QList<MemoryBlock> FetchedBy(Parameters::Fetch operation) const;

    std::array<Parameters::Transfer, MemoryMap::ImageSize> m_bytes{};
};

// The checksum of what the programmer knows of a transmitter: the CRC-32 of the bytes a read
// from device fetches and a write sends (TransferPlan::IsKnown), taken in address order. A
// configuration saved right after a read and the site log's row of the same transmitter read
// back give the same value, whatever the rest of their 256 bytes hold.
std::uint32_t TransmitterCrc32(const ImageBytes &image);
