#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>

// One transmitter's 256-byte parameter memory and what the programmer keeps beside it.
// Index n of an image is parameter memory address n. Multi-byte values are big-endian,
// dates are BCD YYMMDD.

using ImageBytes = std::array<std::uint8_t, 256>;

namespace MemoryMap {
inline constexpr int ImageSize = 256;

inline constexpr int ProductBits = 0x0B;          // bit 1, bit 0: battery load bits
inline constexpr int RadioBand = 0x0C;
inline constexpr int DeliveryDate = 0x0D;         // 3 bytes BCD
inline constexpr int BatteryLowThreshold = 0x22;  // 2 bytes
inline constexpr int ProductionDate = 0x27;       // 3 bytes BCD
inline constexpr int SerialNumber = 0x2A;         // 3 bytes
inline constexpr int ProductType = 0x2D;
inline constexpr int FirmwareType = 0x2E;
inline constexpr int FirmwareVersion = 0x2F;      // major in the high nibble
inline constexpr int RadioId = 0x30;              // 2 bytes
inline constexpr int TxCounts = 0x32;             // short (high nibble) and long (low nibble)
inline constexpr int MaxBursts = 0x33;
inline constexpr int BurstDelay = 0x34;
inline constexpr int CommonMiscBits = 0x35;       // bit 7 send all bursts, bit 0 group mode
inline constexpr int RadioTestInterval = 0x39;
inline constexpr int MissedAckBeforeSleep = 0x3A;
inline constexpr int BatteryTestInterval = 0x3B;
inline constexpr int AlarmTypeNormal = 0x3C;
inline constexpr int AlarmTypeBattery = 0x3D;
inline constexpr int AlarmTypeRadioTest = 0x3E;
inline constexpr int EquipmentType = 0x60;
inline constexpr int GroupCode = 0x61;            // 4 bytes

inline constexpr std::uint8_t SendAllBurstsBit = 0x80;
inline constexpr std::uint8_t IndividualGroupModeBit = 0x01;

// The marker every byte gets when it arrives from a transmitter.
inline constexpr std::uint8_t ReceivedMarker = 2;

// Firmware types the editor and the device operations work with.
constexpr bool IsSupportedFirmware(int type) { return type == 25 || type == 29; }
} // namespace MemoryMap

class ProgData
{
public:
    // Where the image came from.
    enum OriginKind : int {
        OriginNone = 0,
        OriginNew = 1,
        OriginLoaded = 2,
        OriginSaved = 3,
        OriginDevice = 4,
    };

    ImageBytes Image{};
    ImageBytes Received{};
    ImageBytes SavedImage{};
    ImageBytes CheckImage{};
    QString FileName;
    std::int32_t Origin = OriginNone;

    // Key predicates: a decimal digit, or one of the editing control codes
    // 3 (copy), 8 (backspace), 22 (paste), 24 (cut). IsHexKey also takes A-F and a-f.
    static bool IsHexKey(QChar ch);
    static bool IsDecimalKey(QChar ch);

    static QString ByteToHex(std::uint8_t b);
    // The same two upper-case digits as 8-bit text (for job texts).
    static QByteArray ByteToHexChars(std::uint8_t b);
    // 0-9, A-F, a-f are worth their digit value, any other character 0.
    static int HexPairToByte(char high, char low);
    // 1-based positions; 0 when the text is shorter than either position.
    static int HexByteFrom(const QString &text, int first, int second);
    static int HexByteAt(const QString &text, int pos);

    // Empty for {0, 0}, else four upper-case hex digits.
    static QString RadioIdToText(const std::uint8_t *id);
    // Empty text or more than 4 characters give {0, 0}; otherwise a "%x" scan, 0 when nothing scans.
    static void TextToRadioId(const QString &text, std::uint8_t *id);
    // Low 8 bits of every character (no terminator: QByteArray carries one).
    static QByteArray TextToBytes(const QString &text);

    // Stores a data record (hex digit pairs: radio ID, count, start, data) into Image and
    // marks the bytes in Received. Bytes that would fall outside the image, or that the
    // record does not hold in full, are ignored. Always true.
    bool StoreDataReply(const QByteArray &reply, std::uint8_t marker);
    // First four characters of a record of at least 10 characters, else empty.
    static QString ReplyRadioId(const QByteArray &reply);

    void ClearReceived();
    void TakeSnapshot();
    bool IsUnchanged() const;
};
