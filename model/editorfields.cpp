#include "model/editorfields.h"


#include <algorithm>
#include <optional>

namespace {

using namespace MemoryMap;

std::uint8_t &At(ImageBytes &image, int position)
{
    return image[static_cast<std::size_t>(position)];
}

int At(const ImageBytes &image, int position)
{
    return image[static_cast<std::size_t>(position)];
}

// A byte receives the low 8 bits of an integer.
std::uint8_t Low8(long long value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

// The text read as a signed decimal integer; 0 when it is not one.
std::optional<int> StrictInteger(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int IntegerOfText(const QString &text)
{
    return StrictInteger(text).value_or(0);
}

QString Decimal(int value)
{
    return QString::number(value);
}

QString HexPairs(const ImageBytes &image, int position, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += ProgData::ByteToHex(image[static_cast<std::size_t>(position + i)]);
    return text;
}

void StoreHexPairs(const QString &text, ImageBytes &image, int position, int count)
{
    for (int i = 0; i < count; ++i)
        At(image, position + i) = Low8(ProgData::HexByteAt(text, 2 * i + 1));
}

// A date is taken only when all six digits are there; any other length clears it.
void StoreDate(const QString &text, ImageBytes &image, int position)
{
    constexpr int DateBytes = 3;
    if (text.size() == 2 * DateBytes)
        StoreHexPairs(text, image, position, DateBytes);
    else
        std::fill_n(image.begin() + position, DateBytes, 0);
}

int BigEndian(const ImageBytes &image, int position, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 256 + At(image, position + i);
    return value;
}

void StoreBigEndian(int value, ImageBytes &image, int position, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        At(image, position + i) = Low8(value);
        value >>= 8;
    }
}

// The code behind a combo box selection; none when nothing is selected (the image's code had
// no entry), so the caller keeps the code it has.
std::optional<int> CodeOfIndex(const QStringList &list, int index)
{
    const QStringList texts = CodedList::ListTexts(list);
    if (index < 0 || index >= texts.size())
        return std::nullopt;
    return CodedList::CodeOfText(list, texts.at(index));
}

// The code behind a type text; none when the text names no entry (the image's code had none).
std::optional<int> CodeOfTypeText(const QStringList &list, const QString &text)
{
    if (text.isEmpty() || !CodedList::ListTexts(list).contains(text))
        return std::nullopt;
    return CodedList::CodeOfText(list, text);
}

void StoreCode(std::optional<int> code, ImageBytes &image, int position)
{
    if (code)
        At(image, position) = Low8(*code);
}

QString FirmwareVersionText(int version)
{
    return QStringLiteral("v") + Decimal(version >> 4) + QLatin1Char('.') + Decimal(version & 0x0F);
}

// "v<major>.<minor>" of 4 to 6 characters; anything else gives 0.
std::uint8_t FirmwareVersionOfText(const QString &text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (!text.startsWith(QLatin1Char('v')) || dot < 0 || text.size() < 4 || text.size() > 6)
        return 0;
    const std::optional<int> major = StrictInteger(text.mid(1, dot - 1));
    const std::optional<int> minor = StrictInteger(text.mid(dot + 1));
    if (!major || !minor)
        return 0;
    return Low8(16LL * *major + *minor);
}

bool Bit(int value, int bit)
{
    return (value >> bit) & 1;
}

} // namespace

namespace EditorMapping {

int ImageToFields(const ImageBytes &image, const CodedLists &lists, EditorFields &fields)
{
    fields.RadioIdCode = ProgData::RadioIdToText(&image[RadioId]);
    fields.RadioTestAlarmInterval = Decimal(At(image, RadioTestInterval));
    fields.NumberOfMissedAck = Decimal(At(image, MissedAckBeforeSleep));
    fields.BatteryCheckInterval = Decimal(At(image, BatteryTestInterval));
    fields.RadioFrequencyBand = CodedList::IndexOfCode(lists.RadioBandList, At(image, RadioBand));
    fields.MaxShortTx = Decimal(At(image, TxCounts) >> 4);
    fields.MaxLongTx = Decimal(At(image, TxCounts) & 0x0F);
    fields.MaxNumberOfBursts = Decimal(At(image, MaxBursts));
    fields.DelayBetweenBursts = Decimal(At(image, BurstDelay));
    fields.SendAllBurstsAlways = CodedList::IndexOfCode(lists.YesNoList, Bit(At(image, CommonMiscBits), 7));
    fields.AlarmTypeNormal = CodedList::IndexOfCode(lists.AlarmTypeList, At(image, AlarmTypeNormal));
    fields.AlarmTypeBattery = CodedList::IndexOfCode(lists.AlarmTypeList, At(image, AlarmTypeBattery));
    fields.AlarmTypeRadioTest = CodedList::IndexOfCode(lists.AlarmTypeList, At(image, AlarmTypeRadioTest));
    fields.DeliveryDate = HexPairs(image, DeliveryDate, 3);
    fields.EquipmentType = Decimal(At(image, EquipmentType));
    fields.ProductionDate = HexPairs(image, ProductionDate, 3);
    fields.SerialNumber = Decimal(BigEndian(image, SerialNumber, 3));
    fields.ProductType = CodedList::TextOfCode(lists.ProductTypeList, At(image, ProductType));
    const bool productTypeUnknown = fields.ProductType.isEmpty();
    fields.FirmwareType = CodedList::TextOfCode(lists.FirmwareTypeList, At(image, FirmwareType));
    fields.FirmwareVersion = FirmwareVersionText(At(image, FirmwareVersion));
    fields.BatteryLowThreshold = Decimal(BigEndian(image, BatteryLowThreshold, 2));
    fields.GroupCode = HexPairs(image, GroupCode, 4);

    const int misc = At(image, CommonMiscBits);
    fields.IndividualGroupMode = Bit(misc, 0);
    for (std::size_t i = 0; i < fields.CommonMiscBits.size(); ++i)
        fields.CommonMiscBits[i] = Bit(misc, 6 - static_cast<int>(i));
    const int productBits = At(image, ProductBits);
    for (std::size_t i = 0; i < fields.ProductBits.size(); ++i)
        fields.ProductBits[i] = Bit(productBits, 7 - static_cast<int>(i));

    fields.LinkMode = LinkModeOfImage(image);
    return productTypeUnknown ? UnknownProductType : Converted;
}

int FieldsToImage(const EditorFields &fields, const CodedLists &lists, ImageBytes &image)
{
    ProgData::TextToRadioId(fields.RadioIdCode, &At(image, RadioId));
    At(image, RadioTestInterval) = Low8(IntegerOfText(fields.RadioTestAlarmInterval));
    At(image, MissedAckBeforeSleep) = Low8(IntegerOfText(fields.NumberOfMissedAck));
    At(image, BatteryTestInterval) = Low8(IntegerOfText(fields.BatteryCheckInterval));
    StoreCode(CodeOfIndex(lists.RadioBandList, fields.RadioFrequencyBand), image, RadioBand);

    int result = Converted;
    const int shortTx = IntegerOfText(fields.MaxShortTx);
    const int longTx = IntegerOfText(fields.MaxLongTx);
    if (shortTx > EditorRange::CountHighest || longTx > EditorRange::CountHighest || (shortTx == 0 && longTx == 0)) {
        At(image, TxCounts) = 0;
        result = InvalidTxCounts;
    } else {
        At(image, TxCounts) = Low8(16LL * shortTx + longTx);
    }

    At(image, MaxBursts) = Low8(IntegerOfText(fields.MaxNumberOfBursts));
    At(image, BurstDelay) = Low8(IntegerOfText(fields.DelayBetweenBursts));

    int misc = 0;
    if (const std::optional<int> sendAll = CodeOfIndex(lists.YesNoList, fields.SendAllBurstsAlways))
        misc |= *sendAll == 1 ? SendAllBurstsBit : 0;
    else
        misc |= At(image, CommonMiscBits) & SendAllBurstsBit;

    StoreCode(CodeOfIndex(lists.AlarmTypeList, fields.AlarmTypeNormal), image, AlarmTypeNormal);
    StoreCode(CodeOfIndex(lists.AlarmTypeList, fields.AlarmTypeBattery), image, AlarmTypeBattery);
    StoreCode(CodeOfIndex(lists.AlarmTypeList, fields.AlarmTypeRadioTest), image, AlarmTypeRadioTest);
    StoreDate(fields.DeliveryDate, image, DeliveryDate);
    At(image, EquipmentType) = Low8(IntegerOfText(fields.EquipmentType));
    StoreDate(fields.ProductionDate, image, ProductionDate);
    StoreBigEndian(IntegerOfText(fields.SerialNumber), image, SerialNumber, 3);
    StoreCode(CodeOfTypeText(lists.ProductTypeList, fields.ProductType), image, ProductType);
    StoreCode(CodeOfTypeText(lists.FirmwareTypeList, fields.FirmwareType), image, FirmwareType);
    At(image, FirmwareVersion) = FirmwareVersionOfText(fields.FirmwareVersion);
    StoreBigEndian(IntegerOfText(fields.BatteryLowThreshold), image, BatteryLowThreshold, 2);
    StoreHexPairs(fields.GroupCode, image, GroupCode, 4);

    misc |= fields.IndividualGroupMode ? IndividualGroupModeBit : 0;
    for (std::size_t i = 0; i < fields.CommonMiscBits.size(); ++i)
        misc |= fields.CommonMiscBits[i] ? 1 << (6 - static_cast<int>(i)) : 0;
    int productBits = 0;
    for (std::size_t i = 0; i < fields.ProductBits.size(); ++i)
        productBits |= fields.ProductBits[i] ? 1 << (7 - static_cast<int>(i)) : 0;
    At(image, CommonMiscBits) = Low8(misc);
    At(image, ProductBits) = Low8(productBits);
    return result;
}

int LinkModeOfImage(const ImageBytes &image)
{
    const auto groupCode = image.begin() + GroupCode;
    if (std::all_of(groupCode, groupCode + 4, [](std::uint8_t b) { return b == 0; }))
        return 0;
    const bool ownSerial = At(image, GroupCode) == 1
        && At(image, GroupCode + 1) == At(image, SerialNumber)
        && At(image, GroupCode + 2) == At(image, SerialNumber + 1)
        && At(image, GroupCode + 3) == At(image, SerialNumber + 2);
    return ownSerial ? 1 : 2;
}

} // namespace EditorMapping
