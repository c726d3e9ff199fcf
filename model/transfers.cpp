/*
 * Records, from a parameter table and the bytes no parameter covers, how each image byte is
 * fetched and written, and turns that record into the memory blocks of capture, read and write
 * jobs. Every block list comes from Blocks, which walks addresses 0 to 255 once. TransmitterCrc32
 * uses a default plan to checksum only the known bytes.
 */
#include "model/transfers.h"

#include "model/crc32.h"

#include <QByteArray>

#include <functional>

namespace {

using Parameters::Fetch;
using Parameters::Transfer;
using Parameters::Write;

// The bytes that takes, joined into blocks of at most longest bytes, in address order.
QList<MemoryBlock> Blocks(const std::function<bool(int address)> &takes, int longest)
{
    QList<MemoryBlock> blocks;
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        if (!takes(address))
            continue;
        // A taken address extends the last block only when it directly follows it and the block is
        // below the limit: with longest 6 and addresses 10 to 17 taken, the result is {6, 10} then
        // {2, 16}.
        if (!blocks.isEmpty() && blocks.back().address + blocks.back().count == address
            && blocks.back().count < longest)
            ++blocks.back().count;
        else
            blocks.append({1, address});
    }
    return blocks;
}

} // namespace

TransferPlan::TransferPlan(std::span<const Parameters::Parameter> table)
{
    // Every byte starts as neither fetched nor written, so an address that no entry describes
    // stays out of all blocks and is not known.
    m_bytes.fill({Fetch::Never, Write::Never});
    const auto describe = [this](int address, int width, const Transfer &transfer) {
        for (int i = address; i < address + width && i < MemoryMap::ImageSize; ++i)
            m_bytes[static_cast<std::size_t>(i)] = transfer;
    };
    // Table rows are applied after the unnamed bytes, so where both describe an address the
    // parameter's transfer wins; widths reaching past 255 are cut at the image end.
    for (const Parameters::UnnamedBytes &bytes : Parameters::unnamed())
        describe(bytes.address, bytes.width, bytes.transfer);
    for (const Parameters::Parameter &parameter : table)
        describe(parameter.address, parameter.width, parameter.transfer);
}

QList<MemoryBlock> TransferPlan::FetchedBy(Fetch operation) const
{
    return Blocks(
        [this, operation](int address) {
            const Fetch fetch = m_bytes[static_cast<std::size_t>(address)].fetch;
            // CaptureAndRead bytes appear both in the capture's blocks and in the read's blocks.
            return fetch == operation || fetch == Fetch::CaptureAndRead;
        },
        LongestGet);
}

QList<MemoryBlock> TransferPlan::CaptureBlocks() const
{
    return FetchedBy(Fetch::Capture);
}

QList<MemoryBlock> TransferPlan::ReadBlocks() const
{
    return FetchedBy(Fetch::Read);
}

QList<MemoryBlock> TransferPlan::WriteBlocks(bool changeId, const QStringList &unlocked) const
{
    QList<MemoryBlock> blocks = Blocks(
        [this, changeId](int address) {
            const Write write = m_bytes[static_cast<std::size_t>(address)].write;
            return write == Write::Always || (changeId && write == Write::WithRadioId);
        },
        LongestSet);
    // A box's unlocked bytes come in blocks of their own after the always-written ones, even where
    // they neighbour them in memory; a box that unlocked does not name adds nothing.
    for (const char *box : Parameters::UnlockBoxes()) {
        if (!unlocked.contains(QLatin1String(box)))
            continue;
        blocks += Blocks(
            [this, box](int address) {
                const Transfer &transfer = m_bytes[static_cast<std::size_t>(address)];
                return transfer.write == Write::Unlocked && qstrcmp(transfer.unlock, box) == 0;
            },
            LongestSet);
    }
    return blocks;
}

bool TransferPlan::IsKnown(int address) const
{
    // at() throws std::out_of_range for an address outside 0 to 255.
    const Transfer &transfer = m_bytes.at(static_cast<std::size_t>(address));
    return transfer.fetch != Fetch::Never || transfer.write != Write::Never;
}

QList<MemoryBlock> TransferPlan::KnownBlocks() const
{
    // A limit of the whole image never splits a run, so each block is one maximal stretch of
    // neighbouring known bytes.
    return Blocks([this](int address) { return IsKnown(address); }, MemoryMap::ImageSize);
}

bool TransferPlan::ReadComplete(const ProgData &data) const
{
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        const Fetch fetch = m_bytes[i].fetch;
        // Capture-only bytes are skipped; every other fetched byte, CaptureAndRead included, must
        // carry exactly ReceivedMarker, so a byte marked with any other value counts as missing.
        if (fetch != Fetch::Never && fetch != Fetch::Capture && data.Received[i] != MemoryMap::ReceivedMarker)
            return false;
    }
    return true;
}

std::uint32_t TransmitterCrc32(const ImageBytes &image)
{
    // Built once, from the default table, on the first call.
    static const TransferPlan plan;
    QByteArray known;
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        if (plan.IsKnown(address))
            known.append(static_cast<char>(image[static_cast<std::size_t>(address)]));
    }
    return Crc32(known);
}
