#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// Frame format, both directions: STX, payload, 8-bit sum of the payload as two uppercase
// hexadecimal digits (high first), ETX.
namespace QmvFrame {
inline constexpr char Stx = 0x02;
inline constexpr char Etx = 0x03;
inline constexpr int Overhead = 4;
inline constexpr int BufferSize = 200;                          // frame plus a zero byte
inline constexpr int MaxPayload = BufferSize - Overhead - 1;
inline constexpr int ReceiveRoom = 250;
inline constexpr int ReplySize = 252;
}

using QmvReply = std::array<char, QmvFrame::ReplySize>;

std::uint8_t QmvChecksum(const char *payload, int size);

// Builds the frame for payload into out (outSize bytes, zero byte included) and returns its
// length, or 0 when it does not fit. checksum receives the payload's sum.
int BuildQmvFrame(const char *payload, int size, char *out, int outSize, std::uint8_t &checksum);
QByteArray QmvFrameOf(const QByteArray &payload);

// True when bytes form one frame: STX first, ETX last, and two uppercase hexadecimal digits
// before the ETX that match the sum of the bytes between.
bool IsValidQmvFrame(const char *bytes, int count);

// Judges what a transaction received: nothing -> 0; one byte -> 1 with that byte in reply[0];
// a valid frame -> its n data bytes followed by a zero byte, result n; anything else -> 0.
int EvaluateQmvReply(const char *bytes, int count, QmvReply &reply);
