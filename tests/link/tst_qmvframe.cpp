/*
 * Checks the QMV frame layer. It builds frames from command payloads and compares them byte for
 * byte, refuses payloads past QmvFrame::MaxPayload, and shows how EvaluateQmvReply sorts received
 * bytes into a bare byte, a frame's data or nothing. It also shows how QmvVersionSufficient weighs
 * a version string against a required one. Each data-driven slot reads its rows from the matching
 * _data slot, which QTest runs first.
 */
#include "link/qmvcommands.h"
#include "link/qmvframe.h"

#include <QTest>

class QmvFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void commandFramesAreExact_data();
    void commandFramesAreExact();
    void payloadThatDoesNotFitIsRefused();
    void receivedBytesAreJudged_data();
    void receivedBytesAreJudged();
    void versionCheckComparesNumberAndVariant_data();
    void versionCheckComparesNumberAndVariant();
};

void QmvFrameTest::commandFramesAreExact_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");
    // Each expected frame is STX, the payload, two checksum characters and ETX, as the readable
    // "n01321F" row shows with "AB" before its ETX.
    QTest::newRow("s0") << QByteArray("s0") << QByteArray::fromHex("027330413303");
    QTest::newRow("iFFFF sums past a byte") << QByteArray("iFFFF") << QByteArray::fromHex("026946464646383103");
    QTest::newRow("v") << QByteArray("v") << QByteArray::fromHex("0276373603");
    QTest::newRow("M") << QByteArray("M") << QByteArray::fromHex("024D344403");
    QTest::newRow("n01321F") << QByteArray("n01321F") << QByteArray("\x02n01321FAB\x03");
}

void QmvFrameTest::commandFramesAreExact()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);
    QCOMPARE(QmvFrameOf(payload), frame);
    // Every frame the builder makes must also pass the receiving check, so both ends agree on the
    // checksum.
    QVERIFY(IsValidQmvFrame(frame.constData(), static_cast<int>(frame.size())));
}

void QmvFrameTest::payloadThatDoesNotFitIsRefused()
{
    char buffer[QmvFrame::BufferSize];
    std::uint8_t checksum = 0;
    const QByteArray longest(QmvFrame::MaxPayload, 'a');
    // The longest payload gives MaxPayload + 4 bytes: STX, two checksum characters and ETX around
    // it.
    QCOMPARE(BuildQmvFrame(longest.constData(), QmvFrame::MaxPayload, buffer, QmvFrame::BufferSize, checksum),
             QmvFrame::MaxPayload + 4);
    // The zero after the longest frame lands on the buffer's last byte, so BufferSize holds that
    // frame plus exactly one terminator.
    QCOMPARE(buffer[QmvFrame::BufferSize - 1], '\0');
    const QByteArray tooLong(QmvFrame::MaxPayload + 1, 'a');
    // One byte more is refused with 0 and nothing is built.
    QCOMPARE(BuildQmvFrame(tooLong.constData(), QmvFrame::MaxPayload + 1, buffer, QmvFrame::BufferSize, checksum), 0);
}

void QmvFrameTest::receivedBytesAreJudged_data()
{
    QTest::addColumn<QByteArray>("received");
    // result is 0 for rejected input, 1 for a single byte taken as it stands, and otherwise the
    // number of data bytes between STX and the checksum.
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("nothing") << QByteArray() << 0 << QByteArray();
    QTest::newRow("bare acknowledge") << QByteArray("\x06") << 1 << QByteArray("\x06");
    // A single byte, even STX, comes back as a bare byte and is not taken as the start of a frame.
    QTest::newRow("lone STX") << QByteArray("\x02") << 1 << QByteArray("\x02");
    QTest::newRow("one data character") << QByteArray::fromHex("0230333003") << 1 << QByteArray("0");
    QTest::newRow("wrong checksum digit") << QByteArray::fromHex("0230333103") << 0 << QByteArray();
    QTest::newRow("uppercase 4D") << QByteArray::fromHex("024D344403") << 1 << QByteArray("M");
    QTest::newRow("lowercase 4d") << QByteArray::fromHex("024D346403") << 0 << QByteArray();
    // ':' - 0x37 would be worth 3, like '3': only real hex digits verify.
    QTest::newRow("non-hex digit") << QByteArray::fromHex("0230333A03") << 0 << QByteArray();
    QTest::newRow("two bytes") << QByteArray::fromHex("0203") << 0 << QByteArray();
    QTest::newRow("three bytes") << QByteArray::fromHex("023003") << 0 << QByteArray();
    // A frame needs at least one data byte, so a checksum alone between STX and ETX is refused.
    QTest::newRow("empty frame") << QByteArray("\x02" "00\x03") << 0 << QByteArray();
    // Any byte before STX or after ETX, even a stray ETX, spoils the whole reply.
    QTest::newRow("garbage before STX") << QByteArray("Z") + QmvFrameOf("03") << 0 << QByteArray();
    QTest::newRow("bytes after ETX") << QmvFrameOf("03") + "Z" << 0 << QByteArray();
    QTest::newRow("lone ETX then frame") << QByteArray("\x03") + QmvFrameOf("03") << 0 << QByteArray();
    QTest::newRow("status frame") << QmvFrameOf("03") << 2 << QByteArray("03");
    // Data may hold NUL bytes; the returned count, not the first zero, marks where the data ends.
    QTest::newRow("NUL bytes in the data") << QmvFrameOf(QByteArray("A\0B", 3)) << 3 << QByteArray("A\0B", 3);
    // The four bytes beyond the data are STX, the checksum pair and ETX, so ReceiveRoom - 4 is the
    // most data one reply can carry: 246 here.
    const QByteArray longest(QmvFrame::ReceiveRoom - 4, 'A');
    QTest::newRow("246 data bytes") << QmvFrameOf(longest) << 246 << longest;
}

void QmvFrameTest::receivedBytesAreJudged()
{
    QFETCH(QByteArray, received);
    QFETCH(int, result);
    QFETCH(QByteArray, data);
    QmvReply reply;
    // Filling with '#' makes any byte the evaluator did not write stand out.
    reply.fill('#');
    QCOMPARE(EvaluateQmvReply(received.constData(), static_cast<int>(received.size()), reply), result);
    QCOMPARE(QByteArray(reply.data(), data.size()), data);
    // After a frame's data the evaluator writes a zero at index result; a one-byte input gets
    // none, so only longer inputs are checked for it.
    if (result >= 2 || (result == 1 && received.size() > 1))
        QCOMPARE(reply[static_cast<std::size_t>(result)], '\0');
}

void QmvFrameTest::versionCheckComparesNumberAndVariant_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("sufficient");
    // With "17-1" required, a number of 17 or more passes only with variant 1 after the dash: 18
    // and 20 pass, 16, 09 and variant 2 fail.
    QTest::newRow("17-1") << QByteArray("17-1.04.023") << true;
    QTest::newRow("18-1") << QByteArray("18-1.00.000") << true;
    QTest::newRow("20-1") << QByteArray("20-1.00.000") << true;
    QTest::newRow("16-1") << QByteArray("16-1.09.999") << false;
    QTest::newRow("09-1") << QByteArray("09-1.00.000") << false;
    QTest::newRow("17-2 other variant") << QByteArray("17-2.04.023") << false;
    // A first byte of 0xC1 ranks above '1' only when bytes compare as unsigned, so this row passes
    // only then.
    QTest::newRow("high bytes compare unsigned") << QByteArray("\xC1" "0-1.00.000") << true;
}

void QmvFrameTest::versionCheckComparesNumberAndVariant()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, sufficient);
    QCOMPARE(QmvVersionSufficient(version, "17-1"), sufficient);
}

QTEST_GUILESS_MAIN(QmvFrameTest)
#include "tst_qmvframe.moc"
