/*
 * Checks ProgData's static text codecs and how it stores programming replies. The key filters and
 * the hex and radio ID converters are pure functions checked row by row. StoreDataReply runs on a
 * GuardedProgData, so each row can check that only the stated addresses of Image and Received
 * change. ClearReceived and the TakeSnapshot/IsUnchanged pair are checked on plain ProgData
 * objects.
 */
#include "model/progdata.h"

#include <QtTest>

#include <algorithm>

namespace {

constexpr std::uint8_t Guard = 0xEE;
// Fills Image, SavedImage and CheckImage before a reply is stored; no expected byte in the
// storeDataReply rows equals it, so a byte still holding it was not written.
constexpr std::uint8_t Untouched = 0x5A;

// A ProgData between two guard blocks, so a write past either end of its arrays shows.
struct GuardedProgData
{
    std::array<std::uint8_t, 64> before{};
    ProgData data;
    std::array<std::uint8_t, 64> after{};

    // Received is not filled here: storeDataReply expects a fresh ProgData's Received to be zero
    // wherever no marker lands.
    GuardedProgData()
    {
        before.fill(Guard);
        after.fill(Guard);
        data.Image.fill(Untouched);
        data.SavedImage.fill(Untouched);
        data.CheckImage.fill(Untouched);
    }
};

} // namespace

class ParameterImageCodecs : public QObject
{
    Q_OBJECT

private slots:
    void keyPredicates_data();
    void keyPredicates();
    void byteToHex_data();
    void byteToHex();
    void hexPairToByte_data();
    void hexPairToByte();
    void hexByteAt_data();
    void hexByteAt();
    void radioIdToText_data();
    void radioIdToText();
    void textToRadioId_data();
    void textToRadioId();
    void textToBytesKeepsLow8Bits();
    void storeDataReply_data();
    void storeDataReply();
    void storeDataReplyNeverReadsPastTheReply();
    void replyRadioId_data();
    void replyRadioId();
    void clearReceivedZeroesEveryMarker();
    void snapshotDetectsAnyChangedByte_data();
    void snapshotDetectsAnyChangedByte();
};

void ParameterImageCodecs::keyPredicates_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("decimal");
    // Digits pass both filters, the letters A to F in either case pass only the hex one, and
    // non-ASCII digits or letters pass neither.
    QTest::newRow("digit 0") << QChar(u'0') << true << true;
    QTest::newRow("digit 9") << QChar(u'9') << true << true;
    QTest::newRow("upper A") << QChar(u'A') << true << false;
    QTest::newRow("lower f") << QChar(u'f') << true << false;
    QTest::newRow("upper G") << QChar(u'G') << false << false;
    QTest::newRow("blank") << QChar(u' ') << false << false;
    QTest::newRow("minus") << QChar(u'-') << false << false;
    // Of the control codes in these rows, 3, 8, 22 and 24 pass both filters while 13 and 1 pass
    // neither.
    QTest::newRow("copy") << QChar(3) << true << true;
    QTest::newRow("backspace") << QChar(8) << true << true;
    QTest::newRow("paste") << QChar(22) << true << true;
    QTest::newRow("cut") << QChar(24) << true << true;
    QTest::newRow("enter") << QChar(13) << false << false;
    QTest::newRow("ctrl+a") << QChar(1) << false << false;
    QTest::newRow("arabic-indic digit") << QChar(0x0663) << false << false;
    QTest::newRow("fullwidth A") << QChar(0xFF21) << false << false;
}

void ParameterImageCodecs::keyPredicates()
{
    QFETCH(QChar, key);
    QFETCH(bool, hex);
    QFETCH(bool, decimal);
    QCOMPARE(ProgData::IsHexKey(key), hex);
    QCOMPARE(ProgData::IsDecimalKey(key), decimal);
}

void ParameterImageCodecs::byteToHex_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("hex");
    // Always two upper-case digits: 0x0A gives 0A, not A or 0a.
    QTest::newRow("zero") << 0 << "00";
    QTest::newRow("ten") << 0x0A << "0A";
    QTest::newRow("171") << 171 << "AB";
    QTest::newRow("255") << 255 << "FF";
}

void ParameterImageCodecs::byteToHex()
{
    QFETCH(int, byte);
    QFETCH(QString, hex);
    QCOMPARE(ProgData::ByteToHex(static_cast<std::uint8_t>(byte)), hex);
    QCOMPARE(ProgData::ByteToHexChars(static_cast<std::uint8_t>(byte)), hex.toLatin1());
}

void ParameterImageCodecs::hexPairToByte_data()
{
    QTest::addColumn<char>("high");
    QTest::addColumn<char>("low");
    QTest::addColumn<int>("value");
    // Each character is one nibble, high first, and a character that is not a hex digit counts 0
    // instead of failing: 7 and g give 0x70, g and 1 give 0x01.
    QTest::newRow("7g") << '7' << 'g' << 0x70;
    QTest::newRow("ff") << 'f' << 'f' << 255;
    QTest::newRow("A0") << 'A' << '0' << 0xA0;
    QTest::newRow("g1") << 'g' << '1' << 0x01;
    QTest::newRow("NUL, 9") << '\0' << '9' << 0x09;
    // Characters with the high bit set count 0 in both nibbles.
    QTest::newRow("high bit chars") << '\xC1' << '\xB5' << 0;
}

void ParameterImageCodecs::hexPairToByte()
{
    QFETCH(char, high);
    QFETCH(char, low);
    QFETCH(int, value);
    QCOMPARE(ProgData::HexPairToByte(high, low), value);
}

void ParameterImageCodecs::hexByteAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("value");
    // Position names the low digit of a pair, read with the character before it: in 231125,
    // position 5 reads 25 and position 1 reads 23. Both characters must lie inside the text, so
    // position 0, a position at or past the length, or an empty text gives 0.
    QTest::newRow("past a 4-char text") << "1234" << 5 << 0;
    QTest::newRow("half a pair") << "12345" << 5 << 0;
    QTest::newRow("date day") << "231125" << 5 << 0x25;
    QTest::newRow("date year") << "231125" << 1 << 0x23;
    QTest::newRow("position 0") << "231125" << 0 << 0;
    QTest::newRow("empty") << "" << 1 << 0;
    QTest::newRow("non-hex counts 0") << "x7" << 1 << 0x07;
    // Only the low 8 bits of a character count: U+0141 reads as 'A'.
    QTest::newRow("low 8 bits") << (QString(QChar(0x0141)) + u'1') << 1 << 0xA1;
}

void ParameterImageCodecs::hexByteAt()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, value);
    QCOMPARE(ProgData::HexByteAt(text, position), value);
}

void ParameterImageCodecs::radioIdToText_data()
{
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<QString>("text");
    // The high byte prints first, as four zero-padded upper-case digits, except that an ID of 0
    // prints as empty text.
    QTest::newRow("none") << 0 << 0 << "";
    QTest::newRow("002A") << 0x00 << 0x2A << "002A";
    QTest::newRow("1200") << 0x12 << 0x00 << "1200";
    QTest::newRow("FFFF") << 0xFF << 0xFF << "FFFF";
}

void ParameterImageCodecs::radioIdToText()
{
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(QString, text);
    const std::uint8_t id[2] = {static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(low)};
    QCOMPARE(ProgData::RadioIdToText(id), text);
}

void ParameterImageCodecs::textToRadioId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << "" << 0;
    // Five characters give 0 although every one is a hex digit, so length alone refuses the text.
    QTest::newRow("five characters") << "12345" << 0;
    QTest::newRow("1A") << "1A" << 0x001A;
    QTest::newRow("lower fffe") << "fffe" << 0xFFFE;
    // Leading white space, a sign and a 0x prefix are skipped before the hex digits, and scanning
    // stops at the first character that is not one.
    QTest::newRow("leading blank") << " 1A" << 0x001A;
    QTest::newRow("leading tab") << "\tab" << 0x00AB;
    QTest::newRow("0x prefix") << "0x1F" << 0x001F;
    QTest::newRow("0X alone") << "0X" << 0;
    QTest::newRow("0x before non-hex") << "0xg" << 0;
    QTest::newRow("plus") << "+12" << 0x0012;
    // A minus sign wraps the value to 16 bits: -1 gives 0xFFFF and -0x2 gives 0x10000 - 2 =
    // 0xFFFE.
    QTest::newRow("minus wraps") << "-1" << 0xFFFF;
    QTest::newRow("minus with prefix") << "-0x2" << 0xFFFE;
    QTest::newRow("stops at non-hex") << "12zz" << 0x0012;
    QTest::newRow("nothing scans") << "zz" << 0;
    QTest::newRow("sign only") << "-" << 0;
    // Fullwidth digits are not read as digits, so nothing scans and the ID is 0.
    QTest::newRow("fullwidth digits") << QString::fromUtf16(u"\uFF11\uFF12") << 0;
}

void ParameterImageCodecs::textToRadioId()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // Both bytes start at 0x77 so a row expecting 0 shows that the call writes zeros instead of
    // leaving the ID as it was.
    std::uint8_t id[2] = {0x77, 0x77};
    ProgData::TextToRadioId(text, id);
    QCOMPARE(id[0], static_cast<std::uint8_t>(value >> 8));
    QCOMPARE(id[1], static_cast<std::uint8_t>(value & 0xFF));
}

void ParameterImageCodecs::textToBytesKeepsLow8Bits()
{
    // Each character keeps only its low byte: U+0141 becomes 0x41 and U+00E9 becomes 0xE9; an
    // empty text gives an empty array.
    QCOMPARE(ProgData::TextToBytes(QString()), QByteArray());
    QCOMPARE(ProgData::TextToBytes(QString::fromUtf16(u"FFFF\u0141\u00E9")),
             QByteArray("FFFF\x41\xE9"));
}

void ParameterImageCodecs::storeDataReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QByteArray>("values");

    // A record's radio ID lands at the radio ID's address, its data from the record's start on
    // (addresses chosen for the record, not for a parameter).
    constexpr int Id = MemoryMap::RadioId;

    // A reply reads as hex pairs: four characters of radio ID, then a count, a start address and
    // the data. Here ID 1234, count 03 and start 0x12 = 18 put AA, BB and CC at 18, 19 and 20.
    QTest::newRow("three bytes at 0x12") << QByteArray("12340312AABBCC")
        << QList<int>{Id, Id + 1, 18, 19, 20} << QByteArray("\x12\x34\xAA\xBB\xCC", 5);
    QTest::newRow("lower-case digits") << QByteArray("abcd0160ff")
        << QList<int>{Id, Id + 1, 96} << QByteArray("\xAB\xCD\xFF", 3);
    // The count is an upper bound: only the pairs the reply holds are stored, and a lone trailing
    // digit is dropped.
    QTest::newRow("count beyond the record") << QByteArray("12340512AABB")
        << QList<int>{Id, Id + 1, 18, 19} << QByteArray("\x12\x34\xAA\xBB", 4);
    QTest::newRow("odd length") << QByteArray("12340312AABBC")
        << QList<int>{Id, Id + 1, 18, 19} << QByteArray("\x12\x34\xAA\xBB", 4);
    QTest::newRow("non-hex digits count 0") << QByteArray("12340312ZZ1G")
        << QList<int>{Id, Id + 1, 18, 19} << QByteArray("\x12\x34\x00\x10", 4);
    // Storing stops after address 255: start 0xFE with count 4 keeps 254 and 255 and drops 33 and
    // 44.
    QTest::newRow("runs past position 255") << QByteArray("123404FE11223344")
        << QList<int>{Id, Id + 1, 254, 255} << QByteArray("\x12\x34\x11\x22", 4);
    QTest::newRow("count 255 from 255") << (QByteArray("1234FFFF") + QByteArray(510, '7'))
        << QList<int>{Id, Id + 1, 255} << QByteArray("\x12\x34\x77", 3);
    // A reply cut short still stores the whole pairs that came first: the ID alone with no start,
    // or just 0x12 from half an ID.
    QTest::newRow("no start position") << QByteArray("123403")
        << QList<int>{Id, Id + 1} << QByteArray("\x12\x34", 2);
    QTest::newRow("half a radio ID") << QByteArray("123")
        << QList<int>{Id} << QByteArray("\x12", 1);
    QTest::newRow("empty") << QByteArray() << QList<int>{} << QByteArray();
    // A NUL inside the array ends the reply there, so only the ID before it is stored.
    QTest::newRow("ends at a NUL") << QByteArray("1234\0" "0312AA", 11)
        << QList<int>{Id, Id + 1} << QByteArray("\x12\x34", 2);
    // Start 0x30 is the radio ID's own address, so the two data bytes overwrite the ID stored
    // before them.
    QTest::newRow("data over the radio ID") << QByteArray("12340230AABB")
        << QList<int>{Id, Id + 1} << QByteArray("\xAA\xBB", 2);
}

void ParameterImageCodecs::storeDataReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, positions);
    QFETCH(QByteArray, values);

    GuardedProgData guarded;
    // Every row, even the empty reply, expects StoreDataReply to return true.
    QVERIFY(guarded.data.StoreDataReply(reply, MemoryMap::ReceivedMarker));

    ImageBytes expectedImage;
    expectedImage.fill(Untouched);
    // Each stored address, ID or data, gets the given marker in Received; the rest of Received
    // stays zero.
    ImageBytes expectedReceived{};
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const auto position = static_cast<std::size_t>(positions.at(i));
        expectedImage[position] = static_cast<std::uint8_t>(values.at(i));
        expectedReceived[position] = MemoryMap::ReceivedMarker;
    }
    QCOMPARE(guarded.data.Image, expectedImage);
    QCOMPARE(guarded.data.Received, expectedReceived);
    const auto isGuard = [](std::uint8_t b) { return b == Guard; };
    const auto isUntouched = [](std::uint8_t b) { return b == Untouched; };
    QVERIFY(std::all_of(guarded.before.begin(), guarded.before.end(), isGuard));
    QVERIFY(std::all_of(guarded.after.begin(), guarded.after.end(), isGuard));
    QVERIFY(std::all_of(guarded.data.SavedImage.begin(), guarded.data.SavedImage.end(), isUntouched));
    QVERIFY(std::all_of(guarded.data.CheckImage.begin(), guarded.data.CheckImage.end(), isUntouched));
}

void ParameterImageCodecs::storeDataReplyNeverReadsPastTheReply()
{
    // The reply is the first 12 characters of a longer buffer: the CC behind it is not data.
    static const char buffer[] = "12340312AABBCCDD";
    const QByteArray reply = QByteArray::fromRawData(buffer, 12);
    ProgData data;
    data.StoreDataReply(reply, MemoryMap::ReceivedMarker);
    QCOMPARE(data.Image[18], 0xAA);
    QCOMPARE(data.Image[19], 0xBB);
    // A fresh ProgData is expected to hold 0 here, so reading on into CC would show as 0xCC at
    // address 20 with a marker in Received.
    QCOMPARE(data.Image[20], 0x00);
    QCOMPARE(data.Received[20], 0);
}

void ParameterImageCodecs::replyRadioId_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("radioId");
    // A radio ID is given only for a reply of at least ten characters; a NUL at the fifth
    // character cuts the reply short.
    QTest::newRow("9 characters") << QByteArray("12340112A") << "";
    QTest::newRow("10 characters") << QByteArray("12340112AB") << "1234";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("NUL inside") << QByteArray("1234\0" "112ABCD", 12) << "";
}

void ParameterImageCodecs::replyRadioId()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, radioId);
    QCOMPARE(ProgData::ReplyRadioId(reply), radioId);
}

void ParameterImageCodecs::clearReceivedZeroesEveryMarker()
{
    ProgData data;
    data.Received.fill(MemoryMap::ReceivedMarker);
    data.Image.fill(0x33);
    data.ClearReceived();
    QCOMPARE(data.Received, ImageBytes{});
    // Only Received is cleared; Image keeps its bytes.
    QCOMPARE(data.Image[255], 0x33);
}

void ParameterImageCodecs::snapshotDetectsAnyChangedByte_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 128;
    QTest::newRow("last") << 255;
}

void ParameterImageCodecs::snapshotDetectsAnyChangedByte()
{
    QFETCH(int, position);
    ProgData data;
    // Each byte gets its own index as its value, so a byte copied to the wrong place in the
    // snapshot shows.
    for (std::size_t i = 0; i < data.Image.size(); ++i)
        data.Image[i] = static_cast<std::uint8_t>(i);
    data.TakeSnapshot();
    QCOMPARE(data.SavedImage, data.Image);
    QVERIFY(data.IsUnchanged());
    // IsUnchanged turns false on one flipped bit of CheckImage at the first, middle or last
    // address, so its comparison spans the whole array.
    data.CheckImage[static_cast<std::size_t>(position)] ^= 0x01;
    QVERIFY(!data.IsUnchanged());
}

QTEST_GUILESS_MAIN(ParameterImageCodecs)
#include "tst_progdata.moc"
