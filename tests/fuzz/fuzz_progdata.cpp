// Data records arrive from a transmitter; no record may write outside Image and Received.
#include "fuzzcheck.h"

#include "model/progdata.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Both guard arrays are filled with this value before each run, and Intact checks it.
constexpr std::uint8_t GuardByte = 0xA5;

// data sits between two 64-byte guard arrays, so a write just outside ProgData changes a guard and
// fails Intact.
struct Guarded {
    std::uint8_t before[64];
    ProgData data;
    std::uint8_t after[64];
};

bool Intact(const std::uint8_t (&guard)[64])
{
    return std::all_of(std::begin(guard), std::end(guard), [](std::uint8_t b) { return b == GuardByte; });
}

void CheckStoreDataReply(std::uint8_t marker, const QByteArray &record)
{
    // The struct is placed on the heap so a sanitizer also catches writes past its end.
    auto guarded = std::make_unique<Guarded>();
    std::memset(guarded->before, GuardByte, sizeof guarded->before);
    std::memset(guarded->after, GuardByte, sizeof guarded->after);
    ProgData &data = guarded->data;
    for (int i = 0; i < MemoryMap::ImageSize; ++i)
        data.Image[i] = data.SavedImage[i] = data.CheckImage[i] = static_cast<std::uint8_t>(i * 7);
    // marker ^ 0xFF never equals marker, so a Received byte equal to marker can only have been set
    // by StoreDataReply.
    data.Received.fill(marker ^ 0xFF);
    data.FileName = QStringLiteral("kept.vantiro");
    data.Origin = ProgData::OriginLoaded;
    const ProgData before = data;

    // StoreDataReply must return true for every record.
    FUZZ_CHECK(data.StoreDataReply(record, marker));

    FUZZ_CHECK(Intact(guarded->before) && Intact(guarded->after));
    FUZZ_CHECK(data.SavedImage == before.SavedImage && data.CheckImage == before.CheckImage);
    FUZZ_CHECK(data.FileName == before.FileName && data.Origin == before.Origin);
    for (int i = 0; i < MemoryMap::ImageSize; ++i) {
        // A changed byte is always a received one.
        if (data.Image[i] != before.Image[i])
            FUZZ_CHECK(data.Received[i] == marker);
        FUZZ_CHECK(data.Received[i] == before.Received[i] || data.Received[i] == marker);
    }
}

void CheckRadioId(const QString &text)
{
    // id[2] and id[3] check that TextToRadioId writes only two bytes.
    std::uint8_t id[4] = {0, 0, GuardByte, GuardByte};
    ProgData::TextToRadioId(text, id);
    FUZZ_CHECK(id[2] == GuardByte && id[3] == GuardByte);
    const QString shown = ProgData::RadioIdToText(id);
    // The shown text must be empty or four characters long and must convert back to the same two
    // bytes.
    FUZZ_CHECK(shown.size() == 0 || shown.size() == 4);
    std::uint8_t back[2] = {0xFF, 0xFF};
    ProgData::TextToRadioId(shown, back);
    FUZZ_CHECK(back[0] == id[0] && back[1] == id[1]);
}

} // namespace

// The first byte is the marker, the next two pick positions for HexByteFrom, the rest is the record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const QByteArray record(reinterpret_cast<const char *>(data + 3), static_cast<qsizetype>(size - 3));
    CheckStoreDataReply(data[0], record);

    const QString radioId = ProgData::ReplyRadioId(record);
    FUZZ_CHECK(radioId.isEmpty() || radioId.size() == 4);

    const QString text = QString::fromUtf8(record);
    CheckRadioId(text.left(6));
    // The bytes are read as signed, so positions from -128 to 127 are tried, negatives included.
    const int first = static_cast<std::int8_t>(data[1]);
    const int second = static_cast<std::int8_t>(data[2]);
    const int byte = ProgData::HexByteFrom(text, first, second);
    FUZZ_CHECK(byte >= 0 && byte <= 0xFF);
    FUZZ_CHECK(ProgData::HexByteAt(text, first) >= 0);
    return 0;
}
