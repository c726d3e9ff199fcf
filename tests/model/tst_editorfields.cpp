/*
 * Tests the mapping between a configuration image and the editor's fields. ImageToFields turns
 * image bytes into control values, looking codes up in lists of "code=text" entries, and
 * FieldsToImage writes the fields back; each returns a status such as Converted. Tests start from
 * the shipped default image, optionally patched byte by byte, and reach a field by its control's
 * name through a table built once from Parameters::all() plus the link mode. Rows check single
 * fields in each direction, that reading and writing back gives the same bytes, that only mapped
 * positions change in another image, and that codes missing from the lists are kept.
 */
#include "config/imagefile.h"
#include "model/editorfields.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace EditorMapping;
using namespace MemoryMap;

namespace {

// Built once; tests that need other entries change a copy, never this object.
const CodedLists &EnglishLists()
{
    static const CodedLists lists{
        {"0=Not set", "1=868.300 MHz", "2=869.200 MHz", "3=869.525 MHz"},
        {"0=No", "1=Yes"},
        {"0=No alarm", "1=Assistance call", "2=Emergency call", "3=Technical alarm",
         "4=Battery low", "5=Radio test", "6=Fire alarm", "7=Presence"},
        {"0=Not linked", "1=Linked to own serial number", "2=Linked to group code"},
        {"66=VANTIRO Push Button", "67=VANTIRO Pendant", "68=VANTIRO Wrist Transmitter",
         "70=VANTIRO Pull Cord"},
        {"25=Standard transmitter (25)", "29=ID transmitter (29)"},
    };
    return lists;
}

// Loads the shipped file afresh on every call and aborts the run if it cannot, since every row
// builds on it.
ImageBytes DefaultImage()
{
    ImageBytes image{};
    if (!LoadImageFile(QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro"), image))
        qFatal("the shipped default configuration does not load");
    return image;
}

// Image changes: one byte, or bytes from an address on.
struct PatchAt
{
    // A single value patches one byte at address.
    PatchAt(int address, int value) : address(address), values{value} {}
    // A list patches consecutive bytes starting at address.
    PatchAt(int address, std::initializer_list<int> values) : address(address), values(values) {}
    int address;
    QList<int> values;
};
using Patch = QList<PatchAt>;

// Each address plus its values must lie inside the image; the cast keeps only each value's low 8
// bits.
ImageBytes Patched(Patch patch)
{
    ImageBytes image = DefaultImage();
    for (const PatchAt &at : patch)
        for (qsizetype i = 0; i < at.values.size(); ++i)
            image[static_cast<std::size_t>(at.address + i)] = static_cast<std::uint8_t>(at.values[i]);
    return image;
}

// Writes a bit row as '1' and '0' in list order, first box first.
QString Bits(const QList<bool> &bits)
{
    QString text;
    for (bool bit : bits)
        text += bit ? u'1' : u'0';
    return text;
}

// Reverses Bits; any character other than '1' reads as false.
QList<bool> BitsOf(const QString &text)
{
    QList<bool> bits;
    for (QChar digit : text)
        bits.append(digit == u'1');
    return bits;
}

// Every mapped field by its control's name, as text (item indices and bit rows as digits).
struct FieldAccess
{
    std::function<QString(const EditorFields &)> get;
    std::function<void(EditorFields &, const QString &)> set;
};

// A row of bit boxes is named by its first and last box: "cbProductBit_D7-D0".
QString ControlName(const Parameters::Parameter &p)
{
    if (p.format != Parameters::Format::Bits)
        return QLatin1String(p.control);
    // The last box's bit comes from BitOf at index limit - 1, giving names such as
    // cbProductBit_D7-D0 and cbCommonMiscBit_D6-D1.
    return Parameters::BitControl(p, 0) + QStringLiteral("-D") + QString::number(Parameters::BitOf(p, p.limit - 1));
}

FieldAccess AccessOf(const Parameters::Parameter &p)
{
    // Each accessor captures p by reference, so the Parameter must outlive the table that keeps
    // it.
    switch (p.format) {
    case Parameters::Format::Choice:
        return {[&p](const EditorFields &f) { return QString::number(f[p].index); },
                [&p](EditorFields &f, const QString &v) { f[p].index = v.toInt(); }};
    case Parameters::Format::Flag:
        // A flag is set only by exactly "1"; any other text clears it.
        return {[&p](const EditorFields &f) { return QString::number(f[p].checked); },
                [&p](EditorFields &f, const QString &v) { f[p].checked = v == u"1"; }};
    case Parameters::Format::Bits:
        return {[&p](const EditorFields &f) { return Bits(f[p].bits); },
                [&p](EditorFields &f, const QString &v) { f[p].bits = BitsOf(v); }};
    // Every other format is held as plain text.
    default:
        return {[&p](const EditorFields &f) { return f[p].text; },
                [&p](EditorFields &f, const QString &v) { f[p].text = v; }};
    }
}

const std::map<QString, FieldAccess> &Fields()
{
    // Built on first use and kept for the run; emplace ignores a second entry under a name already
    // present.
    static const std::map<QString, FieldAccess> fields = [] {
        std::map<QString, FieldAccess> all;
        for (const Parameters::Parameter &p : Parameters::all())
            all.emplace(ControlName(p), AccessOf(p));
        // The link mode has no Parameter of its own, so it is added by hand with its own accessor.
        all.emplace(QStringLiteral("cbbxLinkMode"),
                    FieldAccess{[](const EditorFields &f) { return QString::number(f.LinkMode); },
                                [](EditorFields &f, const QString &v) { f.LinkMode = v.toInt(); }});
        return all;
    }();
    return fields;
}

const FieldAccess &Field(const QString &name)
{
    // A misspelled control name in a row stops the run, naming it.
    const auto found = Fields().find(name);
    if (found == Fields().end())
        qFatal("no field %s", qPrintable(name));
    return found->second;
}

// Every position the editor writes back.
const QList<int> &MappedPositions()
{
    static const QList<int> positions = [] {
        // Each pair is a start address and a width in bytes: GroupCode with 4 covers GroupCode to
        // GroupCode + 3.
        const std::pair<int, int> parameters[] = {
            {ProductBits, 1}, {RadioBand, 1}, {DeliveryDate, 3}, {BatteryLowThreshold, 2}, {ProductionDate, 3},
            {SerialNumber, 3}, {ProductType, 1}, {FirmwareType, 1}, {FirmwareVersion, 1}, {RadioId, 2},
            {TxCounts, 1}, {MaxBursts, 1}, {BurstDelay, 1}, {CommonMiscBits, 1}, {RadioTestInterval, 1},
            {MissedAckBeforeSleep, 1}, {BatteryTestInterval, 1}, {AlarmTypeNormal, 1}, {AlarmTypeBattery, 1},
            {AlarmTypeRadioTest, 1}, {EquipmentType, 1}, {GroupCode, 4}};
        QList<int> list;
        // Expands every pair into single positions, the bytes FieldsToImage may change.
        for (const auto &[address, width] : parameters)
            for (int i = 0; i < width; ++i)
                list.append(address + i);
        return list;
    }();
    return positions;
}

} // namespace

// Lets Patch serve as a QTest column type.
Q_DECLARE_METATYPE(Patch)

class ImageEditorMapping : public QObject
{
    Q_OBJECT

private slots:
    void shippedDefaultConfiguration();
    void imageToField_data();
    void imageToField();
    void fieldToImage_data();
    void fieldToImage();
    void roundTripGivesTheSameBytes_data();
    void roundTripGivesTheSameBytes();
    void unknownSendAllBurstsKeepsBit7();
    void emptyProductTypeTextGivesResult45_data();
    void emptyProductTypeTextGivesResult45();
};

void ImageEditorMapping::shippedDefaultConfiguration()
{
    const ImageBytes image = DefaultImage();
    // The default carries firmware type 25 and product type 66, both named in the lists above.
    QCOMPARE(image[FirmwareType], 25);
    QCOMPARE(image[ProductType], 66);
    // TxCounts keeps the short count in its high nibble and the long one in its low nibble; both
    // zero would make FieldsToImage return InvalidTxCounts.
    const int shortTx = image[TxCounts] >> 4;
    const int longTx = image[TxCounts] & 0x0F;
    QVERIFY(shortTx != 0 || longTx != 0);

    EditorFields fields;
    QCOMPARE(ImageToFields(image, EnglishLists(), fields), Converted);
    ImageBytes back = image;
    QCOMPARE(FieldsToImage(fields, EnglishLists(), back), Converted);
    // The default must survive a round trip byte for byte.
    QCOMPARE(back, image);
}

void ImageEditorMapping::imageToField_data()
{
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // An all-zero radio ID shows as empty text; any other value shows as four hex digits.
    QTest::newRow("radio ID none") << Patch{{RadioId, {0, 0}}} << "edtRadioIdCode" << "";
    QTest::newRow("radio ID 002A") << Patch{{RadioId, {0, 0x2A}}} << "edtRadioIdCode" << "002A";
    QTest::newRow("radio ID FFFF") << Patch{{RadioId, {0xFF, 0xFF}}} << "edtRadioIdCode" << "FFFF";
    QTest::newRow("radio test interval") << Patch{{RadioTestInterval, 255}} << "edtRadioTestAlarmInterval" << "255";
    QTest::newRow("missed ack") << Patch{{MissedAckBeforeSleep, 7}} << "edtNumberOfMissedAck" << "7";
    QTest::newRow("battery check") << Patch{{BatteryTestInterval, 0}} << "edtBatteryCheckInterval" << "0";
    QTest::newRow("band 3") << Patch{{RadioBand, 3}} << "cbbxRadioFrequencyBand" << "3";
    // A code with no list entry gives item index -1.
    QTest::newRow("band not listed") << Patch{{RadioBand, 9}} << "cbbxRadioFrequencyBand" << "-1";
    QTest::newRow("short tx of 0x00") << Patch{{TxCounts, 0x00}} << "edtMaxShortTx" << "0";
    QTest::newRow("long tx of 0x00") << Patch{{TxCounts, 0x00}} << "edtMaxLongTx" << "0";
    // 0xF3 splits into 15 short and 3 long transmissions.
    QTest::newRow("short tx of 0xF3") << Patch{{TxCounts, 0xF3}} << "edtMaxShortTx" << "15";
    QTest::newRow("long tx of 0xF3") << Patch{{TxCounts, 0xF3}} << "edtMaxLongTx" << "3";
    QTest::newRow("bursts") << Patch{{MaxBursts, 200}} << "edtMaxNumberOfBursts" << "200";
    QTest::newRow("burst delay") << Patch{{BurstDelay, 9}} << "edtDelayBetweenBursts" << "9";
    QTest::newRow("send all on") << Patch{{CommonMiscBits, 0x80}} << "cbbxSendAllBurstsAlways" << "1";
    QTest::newRow("send all off") << Patch{{CommonMiscBits, 0x7F}} << "cbbxSendAllBurstsAlways" << "0";
    QTest::newRow("alarm normal 7") << Patch{{AlarmTypeNormal, 7}} << "cbbxAlarmTypeNormal" << "7";
    QTest::newRow("alarm battery 0") << Patch{{AlarmTypeBattery, 0}} << "cbbxAlarmTypeBattery" << "0";
    QTest::newRow("alarm radio test not listed") << Patch{{AlarmTypeRadioTest, 8}} << "cbbxAlarmTypeRadioTest" << "-1";
    // Date bytes show as their hex digits, so BCD reads as a date and other bytes, as in the
    // production date row, still show.
    QTest::newRow("delivery date") << Patch{{DeliveryDate, {0x23, 0x11, 0x25}}} << "edtDeliveryDate" << "231125";
    QTest::newRow("equipment type") << Patch{{EquipmentType, 255}} << "edtEquipmentType" << "255";
    QTest::newRow("production date") << Patch{{ProductionDate, {0x9A, 0x0B, 0xFF}}} << "edtProductionDate" << "9A0BFF";
    // The serial number is three bytes, high byte first: 0xFFFFFF is 16777215, and the default's
    // 74565 is 0x012345.
    QTest::newRow("serial 24-bit max") << Patch{{SerialNumber, {0xFF, 0xFF, 0xFF}}} << "edtSerialNumber" << "16777215";
    QTest::newRow("serial default") << Patch{} << "edtSerialNumber" << "74565";
    // Product and firmware types show their entry's text, or empty text when the code is not
    // listed.
    QTest::newRow("product type 67") << Patch{{ProductType, 67}} << "edtProductType" << "VANTIRO Pendant";
    QTest::newRow("product type not listed") << Patch{{ProductType, 99}} << "edtProductType" << "";
    QTest::newRow("firmware type 29") << Patch{{FirmwareType, 29}} << "edtFirmwareType" << "ID transmitter (29)";
    QTest::newRow("firmware type not listed") << Patch{{FirmwareType, 27}} << "edtFirmwareType" << "";
    // High nibble is the major and low nibble the minor, both in decimal: 0x1F gives v1.15, 0xAF
    // gives v10.15.
    QTest::newRow("version 0x1F") << Patch{{FirmwareVersion, 0x1F}} << "edtFirmwareVersion" << "v1.15";
    QTest::newRow("version 0xAF") << Patch{{FirmwareVersion, 0xAF}} << "edtFirmwareVersion" << "v10.15";
    QTest::newRow("version 0x00") << Patch{{FirmwareVersion, 0x00}} << "edtFirmwareVersion" << "v0.0";
    // Two bytes, high first: 0xFFFE is 65534.
    QTest::newRow("battery threshold") << Patch{{BatteryLowThreshold, {0xFF, 0xFE}}} << "edtBatteryLowThreshold"
                                       << "65534";
    QTest::newRow("group code") << Patch{{GroupCode, {0x01, 0xAB, 0x00, 0xFF}}} << "edtGroupCode" << "01AB00FF";
    QTest::newRow("individual group mode") << Patch{{CommonMiscBits, 0x01}} << "cbIndividualGroupMode" << "1";
    // The misc row shows bits D6 down to D1; bit 0 is the group-mode box and bit 7 the send-all
    // choice, so 0x83 shows D1 alone.
    QTest::newRow("misc bit 6") << Patch{{CommonMiscBits, 0x40}} << "cbCommonMiscBit_D6-D1" << "100000";
    QTest::newRow("misc bit 1") << Patch{{CommonMiscBits, 0x83}} << "cbCommonMiscBit_D6-D1" << "000001";
    QTest::newRow("product bits") << Patch{{ProductBits, 0x81}} << "cbProductBit_D7-D0" << "10000001";
    QTest::newRow("link mode 0") << Patch{} << "cbbxLinkMode" << "0";
    // Mode 1 needs a first group-code byte of 1 followed by the three serial bytes (01 23 45 in
    // the default); another serial or another first byte gives mode 2.
    QTest::newRow("link mode 1") << Patch{{GroupCode, {1, 0x01, 0x23, 0x45}}} << "cbbxLinkMode" << "1";
    QTest::newRow("link mode 2, other serial") << Patch{{GroupCode, {1, 0x01, 0x23, 0x46}}} << "cbbxLinkMode" << "2";
    QTest::newRow("link mode 2, not 01") << Patch{{GroupCode, {2, 0x01, 0x23, 0x45}}} << "cbbxLinkMode" << "2";
    // Changing only the last group-code byte of the default already gives mode 2, not 0.
    QTest::newRow("link mode 2, last byte") << Patch{{GroupCode + 3, 1}} << "cbbxLinkMode" << "2";
}

void ImageEditorMapping::imageToField()
{
    QFETCH(Patch, patch);
    QFETCH(QString, field);
    QFETCH(QString, text);
    EditorFields fields;
    // Only the named field is checked; the conversion's status is ignored here.
    ImageToFields(Patched(patch), EnglishLists(), fields);
    QCOMPARE(Field(field).get(fields), text);
}

void ImageEditorMapping::fieldToImage_data()
{
    QTest::addColumn<QStringList>("edits");  // "field=value" applied to the default's fields
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");

    // result defaults to Converted, so only failing rows name it.
    const auto row = [](const char *name, QStringList edits, int position, QByteArray bytes,
                        int result = Converted) {
        QTest::newRow(name) << edits << position << bytes << result;
    };
    row("radio ID fffe", {"edtRadioIdCode=fffe"}, RadioId, "\xFF\xFE");
    // Lowercase hex is accepted; empty text or five digits store zero.
    row("radio ID empty", {"edtRadioIdCode="}, RadioId, QByteArray(2, 0));
    row("radio ID 5 digits", {"edtRadioIdCode=12345"}, RadioId, QByteArray(2, 0));
    // Numbers keep their low 8 bits: 300 is 0x12C and stores 0x2C, -1 stores 0xFF, and text that
    // is not a number stores 0.
    row("interval 300 keeps low bits", {"edtRadioTestAlarmInterval=300"}, RadioTestInterval, "\x2C");
    row("interval -1", {"edtRadioTestAlarmInterval=-1"}, RadioTestInterval, "\xFF");
    row("interval not a number", {"edtRadioTestAlarmInterval=12a"}, RadioTestInterval, QByteArray(1, 0));
    row("band item 3", {"cbbxRadioFrequencyBand=3"}, RadioBand, "\x03");
    row("band item 0", {"cbbxRadioFrequencyBand=0"}, RadioBand, QByteArray(1, 0));
    // Item -1, nothing selected, leaves the image's code as it was, the default's 0x02.
    row("band unselected keeps", {"cbbxRadioFrequencyBand=-1"}, RadioBand, "\x02");
    row("tx 15 and 15", {"edtMaxShortTx=15", "edtMaxLongTx=15"}, TxCounts, "\xFF");
    row("tx 0 and 1", {"edtMaxShortTx=0", "edtMaxLongTx=1"}, TxCounts, "\x01");
    // Each count must be 0 to 15 and not both 0; otherwise the result is InvalidTxCounts and the
    // byte reads 0.
    row("tx both 0", {"edtMaxShortTx=0", "edtMaxLongTx=0"}, TxCounts, QByteArray(1, 0), InvalidTxCounts);
    row("tx short 16", {"edtMaxShortTx=16"}, TxCounts, QByteArray(1, 0), InvalidTxCounts);
    row("tx long 16", {"edtMaxLongTx=16"}, TxCounts, QByteArray(1, 0), InvalidTxCounts);
    row("tx not numbers", {"edtMaxShortTx=", "edtMaxLongTx=x"}, TxCounts, QByteArray(1, 0), InvalidTxCounts);
    // Item 0 clears bit 7 of the default's 0x80; -1 leaves it set.
    row("send all item 0 clears bit 7", {"cbbxSendAllBurstsAlways=0"}, CommonMiscBits, QByteArray(1, 0));
    row("send all unselected keeps bit 7", {"cbbxSendAllBurstsAlways=-1"}, CommonMiscBits, "\x80");
    row("alarm item 6", {"cbbxAlarmTypeNormal=6"}, AlarmTypeNormal, "\x06");
    row("alarm unselected keeps", {"cbbxAlarmTypeBattery=-1"}, AlarmTypeBattery, "\x04");
    row("delivery date 231125", {"edtDeliveryDate=231125"}, DeliveryDate, "\x23\x11\x25");
    // Dates need exactly six characters; five or seven store zero.
    row("delivery date 5 characters", {"edtDeliveryDate=23112"}, DeliveryDate, QByteArray(3, 0));
    row("delivery date 7 characters", {"edtDeliveryDate=2311251"}, DeliveryDate, QByteArray(3, 0));
    row("production date", {"edtProductionDate=991231"}, ProductionDate, "\x99\x12\x31");
    row("serial 74565", {"edtSerialNumber=74565"}, SerialNumber, "\x01\x23\x45");
    // Only 24 bits are kept: 16777216 wraps to 0, and -1 gives 0xFFFFFF.
    row("serial 2^24 wraps", {"edtSerialNumber=16777216"}, SerialNumber, QByteArray(3, 0));
    row("serial -1", {"edtSerialNumber=-1"}, SerialNumber, "\xFF\xFF\xFF");
    row("serial not a number", {"edtSerialNumber=abc"}, SerialNumber, QByteArray(3, 0));
    row("product type by text", {"edtProductType=VANTIRO Pull Cord"}, ProductType, "\x46");
    // Text matching no entry, or no text at all, leaves the code untouched: the default's 0x42,
    // which is 66.
    row("product type unknown text keeps", {"edtProductType=Nothing"}, ProductType, "\x42");
    row("product type empty keeps", {"edtProductType="}, ProductType, "\x42");
    row("firmware type by text", {"edtFirmwareType=ID transmitter (29)"}, FirmwareType, "\x1D");
    row("firmware type unknown text keeps", {"edtFirmwareType=ID transmitter"}, FirmwareType, "\x19");
    row("version v1.15", {"edtFirmwareVersion=v1.15"}, FirmwareVersion, "\x1F");
    row("version v10.15", {"edtFirmwareVersion=v10.15"}, FirmwareVersion, "\xAF");
    // A major of 16 does not fit a nibble and the byte wraps to 0; v1.2 stores 0x12.
    row("version v16.0 wraps", {"edtFirmwareVersion=v16.0"}, FirmwareVersion, QByteArray(1, 0));
    row("version v1.2", {"edtFirmwareVersion=v1.2"}, FirmwareVersion, "\x12");
    // Text off the form of v, major, full stop and minor stores 0: capital V, no stop, seven or
    // three characters, an empty major or a non-numeric minor.
    row("version capital V", {"edtFirmwareVersion=V1.15"}, FirmwareVersion, QByteArray(1, 0));
    row("version no full stop", {"edtFirmwareVersion=v115"}, FirmwareVersion, QByteArray(1, 0));
    row("version 7 characters", {"edtFirmwareVersion=v10.150"}, FirmwareVersion, QByteArray(1, 0));
    row("version 3 characters", {"edtFirmwareVersion=v.1"}, FirmwareVersion, QByteArray(1, 0));
    row("version empty major", {"edtFirmwareVersion=v.12"}, FirmwareVersion, QByteArray(1, 0));
    row("version minor not a number", {"edtFirmwareVersion=v1.x"}, FirmwareVersion, QByteArray(1, 0));
    // 2900 is 0x0B54, stored high byte first; 65536 does not fit in two bytes and stores 0.
    row("battery threshold 2900", {"edtBatteryLowThreshold=2900"}, BatteryLowThreshold, "\x0B\x54");
    row("battery threshold 65536", {"edtBatteryLowThreshold=65536"}, BatteryLowThreshold, QByteArray(2, 0));
    row("group code 8 digits", {"edtGroupCode=01ab00FF"}, GroupCode, QByteArray("\x01\xAB\x00\xFF", 4));
    // Hex digits fill bytes in pairs: with seven digits the last byte is 0, and digits past eight
    // are ignored.
    row("group code 7 digits", {"edtGroupCode=0102030"}, GroupCode, QByteArray("\x01\x02\x03\x00", 4));
    row("group code 10 digits", {"edtGroupCode=0102030405"}, GroupCode, "\x01\x02\x03\x04");
    row("group code empty", {"edtGroupCode="}, GroupCode, QByteArray(4, 0));
    row("equipment type", {"edtEquipmentType=17"}, EquipmentType, "\x11");
    // Group mode sets bit 0 and the row sets D6 and D1, giving 0x43; bit 7 from the default makes
    // 0xC3.
    row("misc bits with group mode", {"cbIndividualGroupMode=1", "cbCommonMiscBit_D6-D1=100001"}, CommonMiscBits,
        "\xC3");
    row("product bits", {"cbProductBit_D7-D0=10000010"}, ProductBits, "\x82");
    // The link mode is never written back; the group code comes from its own field alone.
    row("link mode is not read", {"cbbxLinkMode=2"}, GroupCode, QByteArray(4, 0));
}

void ImageEditorMapping::fieldToImage()
{
    QFETCH(QStringList, edits);
    QFETCH(int, position);
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);

    const ImageBytes original = DefaultImage();
    EditorFields fields;
    // The default's fields are the starting point, so each row changes only what it names.
    ImageToFields(original, EnglishLists(), fields);
    for (const QString &edit : std::as_const(edits)) {
        const qsizetype equals = edit.indexOf(u'=');
        // Splits at the first '=', so a value may itself hold '='.
        Field(edit.left(equals)).set(fields, edit.mid(equals + 1));
    }
    ImageBytes image = original;
    QCOMPARE(FieldsToImage(fields, EnglishLists(), image), result);
    const QByteArray stored(reinterpret_cast<const char *>(&image[static_cast<std::size_t>(position)]),
                            bytes.size());
    // Compared as hex so a mismatch prints readable bytes.
    QCOMPARE(stored.toHex(), bytes.toHex());
    // Nothing else moved.
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Every byte outside the checked range must still equal the default.
        if (static_cast<int>(i) < position || static_cast<int>(i) >= position + bytes.size())
            QVERIFY2(image[i] == original[i], qPrintable(QString::number(i)));
    }
}

void ImageEditorMapping::roundTripGivesTheSameBytes_data()
{
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<int>("toFields");
    QTest::addColumn<int>("toImage");
    QTest::addColumn<QList<int>>("kept");  // positions whose code the editor cannot show

    QTest::newRow("default") << Patch{} << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("nibbles 0xF1") << Patch{{TxCounts, 0xF1}} << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("nibbles 0x0F") << Patch{{TxCounts, 0x0F}} << int(Converted) << int(Converted) << QList<int>{};
    // Both nibbles zero read fine but fail on the way back with InvalidTxCounts, yet the bytes
    // come back the same.
    QTest::newRow("nibbles 0x00") << Patch{{TxCounts, 0x00}} << int(Converted) << int(InvalidTxCounts) << QList<int>{};
    QTest::newRow("BCD dates") << Patch{{DeliveryDate, {0x99, 0x12, 0x31}}, {ProductionDate, {0x00, 0x01, 0x01}}}
                               << int(Converted) << int(Converted) << QList<int>{};
    // Non-BCD date bytes still round-trip because they show as hex digits.
    QTest::newRow("non-BCD date bytes") << Patch{{DeliveryDate, {0xFA, 0x0B, 0xC0}}}
                                        << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("serial 0xFFFFFF") << Patch{{SerialNumber, {0xFF, 0xFF, 0xFF}}}
                                     << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("serial 0x800000") << Patch{{SerialNumber, {0x80, 0x00, 0x00}}}
                                     << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("link mode 1") << Patch{{GroupCode, {1, 0x01, 0x23, 0x45}}}
                                 << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("link mode 2") << Patch{{GroupCode, {0xDE, 0xAD, 0xBE, 0xEF}}}
                                 << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("version 0xAF") << Patch{{FirmwareVersion, 0xAF}} << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("version 0xFF") << Patch{{FirmwareVersion, 0xFF}} << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("version 0x00") << Patch{{FirmwareVersion, 0x00}} << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("radio ID FFFF") << Patch{{RadioId, {0xFF, 0xFF}}} << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("radio ID 00FF") << Patch{{RadioId, {0x00, 0xFF}}} << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("all misc and product bits") << Patch{{CommonMiscBits, 0xFF}, {ProductBits, 0xFF}}
                                               << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("misc bits, send all off") << Patch{{CommonMiscBits, 0x55}, {ProductBits, 0xAA}}
                                             << int(Converted) << int(Converted) << QList<int>{};
    QTest::newRow("second product and firmware type") << Patch{{ProductType, 70}, {FirmwareType, 29}}
                                                      << int(Converted) << int(Converted) << QList<int>{};
    // A code with no list entry is kept in place, so in a foreign image that position keeps its
    // 0xA5.
    QTest::newRow("unknown band") << Patch{{RadioBand, 9}} << int(Converted) << int(Converted) << QList<int>{RadioBand};
    QTest::newRow("unknown alarm types")
        << Patch{{AlarmTypeNormal, 8}, {AlarmTypeBattery, 0x80}, {AlarmTypeRadioTest, 255}} << int(Converted)
        << int(Converted) << QList<int>{AlarmTypeNormal, AlarmTypeBattery, AlarmTypeRadioTest};
    // Product type 99 makes ImageToFields report UnknownProductType, yet writing back still leaves
    // the bytes unchanged.
    QTest::newRow("unknown product type") << Patch{{ProductType, 99}} << int(UnknownProductType) << int(Converted)
                                          << QList<int>{ProductType};
    QTest::newRow("product type 0 not listed") << Patch{{ProductType, 0}} << int(UnknownProductType)
                                               << int(Converted) << QList<int>{ProductType};
    QTest::newRow("unknown firmware type") << Patch{{FirmwareType, 27}} << int(Converted) << int(Converted)
                                           << QList<int>{FirmwareType};
}

void ImageEditorMapping::roundTripGivesTheSameBytes()
{
    QFETCH(Patch, patch);
    QFETCH(int, toFields);
    QFETCH(int, toImage);
    QFETCH(QList<int>, kept);

    const ImageBytes image = Patched(patch);
    EditorFields fields;
    QCOMPARE(ImageToFields(image, EnglishLists(), fields), toFields);

    ImageBytes same = image;
    QCOMPARE(FieldsToImage(fields, EnglishLists(), same), toImage);
    // The first pass writes into a copy of the source image, which must come back identical.
    QCOMPARE(same, image);

    // Into a foreign image every mapped byte is written, except a code the editor could not
    // show; unmapped bytes stay as they were.
    constexpr std::uint8_t Foreign = 0xA5;
    ImageBytes foreign;
    foreign.fill(Foreign);
    // The status is ignored here; only the bytes are checked.
    FieldsToImage(fields, EnglishLists(), foreign);
    for (int position = 0; position < ImageSize; ++position) {
        const auto i = static_cast<std::size_t>(position);
        // A position counts as written when it is mapped and its code is not one the editor had to
        // keep.
        const bool written = MappedPositions().contains(position) && !kept.contains(position);
        QVERIFY2(foreign[i] == (written ? image[i] : Foreign), qPrintable(QString::number(position)));
    }
}

void ImageEditorMapping::unknownSendAllBurstsKeepsBit7()
{
    CodedLists lists = EnglishLists();
    // With only "0=No" in the list, a set bit 7 has no matching entry.
    lists.YesNoList = QStringList{"0=No"};
    const ImageBytes image = Patched({{CommonMiscBits, 0x81}});
    EditorFields fields;
    ImageToFields(image, lists, fields);
    // Fields can also be reached by a text key; the unmatched choice shows as index -1.
    QCOMPARE(fields[u"send_all_bursts_always"].index, -1);

    ImageBytes same = image;
    FieldsToImage(fields, lists, same);
    QCOMPARE(same, image);

    ImageBytes cleared = Patched({{CommonMiscBits, 0x00}});
    FieldsToImage(fields, lists, cleared);
    // Into a cleared image the unmatched choice leaves bit 7 at 0, while bit 0, set in 0x81 for
    // group mode, is still written, giving 0x01.
    QCOMPARE(cleared[CommonMiscBits], 0x01);
}

void ImageEditorMapping::emptyProductTypeTextGivesResult45_data()
{
    QTest::addColumn<QStringList>("productTypes");
    QTest::addColumn<int>("result");
    QTest::newRow("listed") << QStringList{"66=Button"} << int(Converted);
    // An empty list, an entry with empty text, or the code written as 066 each fail to name 66, so
    // ImageToFields returns UnknownProductType.
    QTest::newRow("empty list") << QStringList{} << int(UnknownProductType);
    QTest::newRow("listed with an empty text") << QStringList{"66="} << int(UnknownProductType);
    QTest::newRow("code as 066") << QStringList{"066=Button"} << int(UnknownProductType);
}

void ImageEditorMapping::emptyProductTypeTextGivesResult45()
{
    QFETCH(QStringList, productTypes);
    QFETCH(int, result);
    CodedLists lists = EnglishLists();
    lists.ProductTypeList = productTypes;
    const ImageBytes image = DefaultImage();
    EditorFields fields;
    QCOMPARE(ImageToFields(image, lists, fields), result);
    ImageBytes back = image;
    FieldsToImage(fields, lists, back);
    // In every row the product type byte is kept, so the image comes back unchanged.
    QCOMPARE(back, image);
}

QTEST_GUILESS_MAIN(ImageEditorMapping)
#include "tst_editorfields.moc"
