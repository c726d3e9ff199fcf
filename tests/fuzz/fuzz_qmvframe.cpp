// Whatever the serial line delivers is judged by EvaluateQmvReply; it must never read or write
// beyond what it was given.
#include "fuzzcheck.h"

#include "link/qmvframe.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// On the heap with nothing beside it, so any write past the reply is caught.
int Evaluate(const char *bytes, int count, QByteArray &data)
{
    const auto reply = std::make_unique<QmvReply>();
    reply->fill('#');
    const int result = EvaluateQmvReply(bytes, count, *reply);
    FUZZ_CHECK(result >= 0 && result < QmvFrame::ReplySize);
    data = QByteArray(reply->data(), result);
    if (count > 1 && result > 0)
        FUZZ_CHECK(reply->at(static_cast<std::size_t>(result)) == '\0');
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const int count = static_cast<int>(size);

    QByteArray received;
    const int result = Evaluate(bytes, count, received);
    if (count > 1 && result > 0) {
        FUZZ_CHECK(IsValidQmvFrame(bytes, count));
        FUZZ_CHECK(QmvFrameOf(received) == QByteArray(bytes, count));
    }

    // The input as a payload: its frame is valid and gives the payload back.
    const QByteArray payload(bytes, count);
    const QByteArray frame = QmvFrameOf(payload);
    FUZZ_CHECK(frame.size() == payload.size() + QmvFrame::Overhead);
    FUZZ_CHECK(IsValidQmvFrame(frame.constData(), static_cast<int>(frame.size())));
    if (frame.size() <= QmvFrame::ReceiveRoom) {
        QByteArray back;
        FUZZ_CHECK(Evaluate(frame.constData(), static_cast<int>(frame.size()), back) == count);
        FUZZ_CHECK(back == payload);
    }

    // A buffer of exactly the size given, however small, is never overrun.
    const int outSize = size ? data[0] % (count + QmvFrame::Overhead + 2) : 0;
    std::vector<char> out(static_cast<std::size_t>(outSize));
    std::uint8_t checksum = 0;
    const int length = BuildQmvFrame(bytes, count, out.data(), outSize, checksum);
    FUZZ_CHECK(length == 0 || length == count + QmvFrame::Overhead);
    return 0;
}
