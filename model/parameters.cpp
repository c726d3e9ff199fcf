#include "model/parameters.h"

#include "lang/listini.h"
#include "model/radioid.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>

namespace {

using namespace Parameters;
using enum Format;
namespace Map = MemoryMap;

constexpr std::uint8_t WholeByte = 0xFF;
constexpr int DateDigits = 6;
constexpr int RadioIdDigits = 4;
constexpr int SerialNumberHighest = 0xFFFFFF;
constexpr int ThresholdHighest = 0xFFFF;

// In the order of the memory map.
const std::array<Parameter, 25> Table{{
    {"product_bits", Map::ProductBits, 1, WholeByte, Bits, 8, List::None, &EditorFields::ProductBits},
    {"radio_frequency_band", Map::RadioBand, 1, WholeByte, Choice, 0, List::RadioBand,
     &EditorFields::RadioFrequencyBand},
    {"delivery_date", Map::DeliveryDate, 3, WholeByte, Date, 0, List::None, &EditorFields::DeliveryDate},
    {"battery_low_threshold", Map::BatteryLowThreshold, 2, WholeByte, Decimal, ThresholdHighest, List::None,
     &EditorFields::BatteryLowThreshold},
    {"production_date", Map::ProductionDate, 3, WholeByte, Date, 0, List::None, &EditorFields::ProductionDate},
    {"serial_number", Map::SerialNumber, 3, WholeByte, Decimal, SerialNumberHighest, List::None,
     &EditorFields::SerialNumber},
    {"product_type", Map::ProductType, 1, WholeByte, TypeName, 0, List::ProductType, &EditorFields::ProductType},
    {"firmware_type", Map::FirmwareType, 1, WholeByte, TypeName, 0, List::FirmwareType, &EditorFields::FirmwareType},
    {"firmware_version", Map::FirmwareVersion, 1, WholeByte, Version, 0, List::None, &EditorFields::FirmwareVersion},
    {"radio_id_code", Map::RadioId, 2, WholeByte, RadioId, RadioIdDigits, List::None, &EditorFields::RadioIdCode},
    {"max_short_tx", Map::TxCounts, 1, 0xF0, Decimal, EditorRange::CountHighest, List::None, &EditorFields::MaxShortTx},
    {"max_long_tx", Map::TxCounts, 1, 0x0F, Decimal, EditorRange::CountHighest, List::None, &EditorFields::MaxLongTx},
    {"max_number_of_bursts", Map::MaxBursts, 1, WholeByte, Decimal, EditorRange::ByteHighest, List::None,
     &EditorFields::MaxNumberOfBursts},
    {"delay_between_bursts", Map::BurstDelay, 1, WholeByte, Decimal, EditorRange::ByteHighest, List::None,
     &EditorFields::DelayBetweenBursts},
    {"send_all_bursts_always", Map::CommonMiscBits, 1, Map::SendAllBurstsBit, Choice, 0, List::YesNo,
     &EditorFields::SendAllBurstsAlways},
    {"reserved_misc_bits", Map::CommonMiscBits, 1, 0x7E, Bits, 6, List::None, &EditorFields::CommonMiscBits},
    {"individual_group_mode", Map::CommonMiscBits, 1, Map::IndividualGroupModeBit, Flag, 0, List::None,
     &EditorFields::IndividualGroupMode},
    {"radio_test_alarm_interval", Map::RadioTestInterval, 1, WholeByte, Decimal, EditorRange::ByteHighest,
     List::None, &EditorFields::RadioTestAlarmInterval},
    {"number_of_missed_ack", Map::MissedAckBeforeSleep, 1, WholeByte, Decimal, EditorRange::ByteHighest,
     List::None, &EditorFields::NumberOfMissedAck},
    {"battery_test_alarm_interval", Map::BatteryTestInterval, 1, WholeByte, Decimal, EditorRange::ByteHighest,
     List::None, &EditorFields::BatteryCheckInterval},
    {"alarm_type_normal", Map::AlarmTypeNormal, 1, WholeByte, Choice, 0, List::AlarmType,
     &EditorFields::AlarmTypeNormal},
    {"alarm_type_battery", Map::AlarmTypeBattery, 1, WholeByte, Choice, 0, List::AlarmType,
     &EditorFields::AlarmTypeBattery},
    {"alarm_type_radio_test", Map::AlarmTypeRadioTest, 1, WholeByte, Choice, 0, List::AlarmType,
     &EditorFields::AlarmTypeRadioTest},
    {"equipment_type", Map::EquipmentType, 1, WholeByte, Decimal, EditorRange::ByteHighest, List::None,
     &EditorFields::EquipmentType},
    {"group_code", Map::GroupCode, 4, WholeByte, Hex, 8, List::LinkMode, &EditorFields::GroupCode},
}};

const QStringList &ListOf(List list, const CodedLists &lists)
{
    static const QStringList none;
    switch (list) {
    case List::None: return none;
    case List::RadioBand: return lists.RadioBandList;
    case List::YesNo: return lists.YesNoList;
    case List::AlarmType: return lists.AlarmTypeList;
    case List::LinkMode: return lists.LinkModeList;
    case List::ProductType: return lists.ProductTypeList;
    case List::FirmwareType: return lists.FirmwareTypeList;
    }
    return none;
}

QString TextAt(const QStringList &list, int index)
{
    const QStringList texts = ListIni::ListTexts(list);
    return index >= 0 && index < texts.size() ? texts.at(index) : QString();
}

QString RawHex(const ImageBytes &image, const Parameter &parameter)
{
    QString raw;
    for (int i = 0; i < parameter.width; ++i)
        raw += ProgData::ByteToHex(image[static_cast<std::size_t>(parameter.address + i)]);
    return raw;
}

// The code a one-byte parameter holds: its bits of the byte, shifted down.
int Code(const ImageBytes &image, const Parameter &parameter)
{
    const int byte = image[static_cast<std::size_t>(parameter.address)];
    return (byte & parameter.mask) >> std::countr_zero(parameter.mask);
}

template <std::size_t N>
QString BitsText(const std::array<bool, N> &bits)
{
    QString text;
    for (bool bit : bits)
        text += bit ? u'1' : u'0';
    return text;
}

Shown ShowOne(const Parameter &parameter, const ImageBytes &image, const CodedLists &lists, const EditorFields &fields)
{
    Shown shown{RawHex(image, parameter), {}, {}};
    const QStringList &list = ListOf(parameter.list, lists);
    std::visit(
        [&](auto member) {
            const auto &field = fields.*member;
            using Value = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Value, QString>) {
                switch (parameter.format) {
                case Decimal: shown.value = field.toInt(); break;
                case TypeName:
                    shown.value = Code(image, parameter);
                    shown.text = field;
                    break;
                // The editor shows radio ID 0000 as an empty field.
                case RadioId: shown.value = field.isEmpty() ? shown.raw : field; break;
                default: shown.value = field; break;
                }
            } else if constexpr (std::is_same_v<Value, int>) {
                shown.value = Code(image, parameter);
                shown.text = TextAt(list, field);
            } else if constexpr (std::is_same_v<Value, bool>) {
                shown.value = field;
            } else {
                shown.value = BitsText(field);
            }
        },
        parameter.field);
    if (parameter.format == Hex && parameter.list != List::None)
        shown.text = TextAt(list, fields.LinkMode);
    return shown;
}

// Every character as the editor's typing filter would let it in: printable and accepted.
bool Typed(const QString &text, bool (*filter)(QChar &), QString &typed)
{
    typed.clear();
    for (QChar key : text) {
        if (key.unicode() < 0x20 || !filter(key))
            return false;
        typed += key;
    }
    return true;
}

bool DecimalDigit(QChar &key)
{
    return key >= u'0' && key <= u'9';
}

Refusal Broke(Rule rule, QStringList values = {})
{
    return {rule, std::move(values)};
}

// The list entry a value names: its text (letter case ignored), else its code.
int EntryIndex(const QStringList &list, const QString &text)
{
    const QStringList texts = ListIni::ListTexts(list);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).isEmpty() && texts.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    QString digits;
    bool ok = false;
    const int code = Typed(text, DecimalDigit, digits) && !digits.isEmpty() ? digits.toInt(&ok) : 0;
    return ok ? ListIni::IndexOfCode(list, code) : -1;
}

std::optional<Refusal> CheckDecimal(const Parameter &parameter, const QString &text, QString &typed)
{
    if (!Typed(text, DecimalDigit, typed) || typed.isEmpty())
        return Broke(Rule::Digits);
    bool ok = false;
    const qlonglong value = typed.toLongLong(&ok);
    if (!ok || value > parameter.limit)
        return Broke(Rule::Range, {QString::number(EditorRange::Lowest), QString::number(parameter.limit)});
    typed = QString::number(value);
    return std::nullopt;
}

std::optional<Refusal> CheckText(const Parameter &parameter, const QString &text, QString &typed)
{
    switch (parameter.format) {
    case Decimal: return CheckDecimal(parameter, text, typed);
    case RadioId:
    case Hex:
        if (!Typed(text, RadioId::FilterTypedKey, typed) || typed.size() != parameter.limit)
            return Broke(Rule::HexDigits, {QString::number(parameter.limit)});
        if (parameter.format == RadioId && RadioId::IsOutOfEditorRange(typed))
            return Broke(Rule::RadioIdRange, {RadioId::LowestText, RadioId::HighestText});
        return std::nullopt;
    case Date:
        if (!Typed(text, DecimalDigit, typed) || typed.size() != DateDigits)
            return Broke(Rule::Date);
        return std::nullopt;
    case Version: {
        static const QRegularExpression pattern(QStringLiteral("^v([0-9]{1,2})\\.([0-9]{1,2})$"));
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch() || match.captured(1).toInt() > 15 || match.captured(2).toInt() > 15)
            return Broke(Rule::Version);
        typed = u'v' + QString::number(match.captured(1).toInt()) + u'.' + QString::number(match.captured(2).toInt());
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<bool> FlagOfText(const QString &text)
{
    if (text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

template <std::size_t N>
std::optional<Refusal> AssignBits(const QString &text, std::array<bool, N> &bits)
{
    const auto binary = [](QChar c) { return c == u'0' || c == u'1'; };
    if (text.size() != qsizetype(N) || !std::all_of(text.begin(), text.end(), binary))
        return Broke(Rule::BinaryDigits, {QString::number(N)});
    for (std::size_t i = 0; i < N; ++i)
        bits[i] = text.at(qsizetype(i)) == u'1';
    return std::nullopt;
}

} // namespace

namespace Parameters {

std::span<const Parameter> all()
{
    return Table;
}

const Parameter *find(QStringView name)
{
    const auto found = std::find_if(Table.begin(), Table.end(),
                                    [name](const Parameter &p) { return name == QLatin1String(p.name); });
    return found == Table.end() ? nullptr : &*found;
}

bool IsCovered(int address)
{
    return std::any_of(Table.begin(), Table.end(), [address](const Parameter &p) {
        return address >= p.address && address < p.address + p.width;
    });
}

std::vector<Shown> Show(const ImageBytes &image, const CodedLists &lists)
{
    EditorFields fields;
    EditorMapping::ImageToFields(image, lists, fields);
    std::vector<Shown> shown;
    shown.reserve(Table.size());
    for (const Parameter &parameter : Table)
        shown.push_back(ShowOne(parameter, image, lists, fields));
    return shown;
}

QStringList Choices(const Parameter &parameter, const CodedLists &lists)
{
    return parameter.format == Choice || parameter.format == TypeName ? ListOf(parameter.list, lists) : QStringList();
}

std::optional<Refusal> Assign(const Parameter &parameter, const QString &text, const CodedLists &lists,
                              EditorFields &fields)
{
    const QStringList &list = ListOf(parameter.list, lists);
    return std::visit(
        [&](auto member) -> std::optional<Refusal> {
            auto &field = fields.*member;
            using Value = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Value, bool>) {
                const std::optional<bool> flag = FlagOfText(text);
                if (!flag)
                    return Broke(Rule::Flag);
                field = *flag;
                return std::nullopt;
            } else if constexpr (std::is_same_v<Value, QString> || std::is_same_v<Value, int>) {
                if (parameter.format == Choice || parameter.format == TypeName) {
                    const int index = EntryIndex(list, text);
                    if (index < 0)
                        return Broke(Rule::ListEntry, list);
                    if constexpr (std::is_same_v<Value, int>)
                        field = index;
                    else
                        field = TextAt(list, index);
                    return std::nullopt;
                }
                if constexpr (std::is_same_v<Value, QString>) {
                    QString typed;
                    if (std::optional<Refusal> refusal = CheckText(parameter, text, typed))
                        return refusal;
                    field = typed;
                }
                return std::nullopt;
            } else {
                return AssignBits(text, field);
            }
        },
        parameter.field);
}

} // namespace Parameters
