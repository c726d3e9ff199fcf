/*
 * Holds the transmitter's parameter table, its editor groups, the byte runs no parameter names and
 * the unlock boxes as constant arrays, and answers every Parameters query from them. Table stays
 * in memory-map order, so all() and IndexOf give the positions that the rest of the model indexes
 * by, while InEditorOrder re-sorts pointers by group and row. The group pointers in the table
 * point into Groups, which makes a group's position there its place in the editor. Lookups are
 * linear scans: find matches names, IsCovered matches address ranges, and BitOf walks a mask to
 * turn a box index into a bit number.
 */
#include "model/parameters.h"

#include "model/progdata.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

using namespace Parameters;
using enum Format;
namespace Map = MemoryMap;

// The mask of every parameter that holds whole bytes, including those wider than one byte; Code
// shifts it down by zero bits, so the byte reads unchanged.
constexpr std::uint8_t WholeByte = 0xFF;
using EditorRange::ByteHighest;
using EditorRange::CountHighest;
// The radio ID's limit, which its check demands as an exact digit count: two bytes at two hex
// digits each.
constexpr int RadioIdDigits = 4;
// Four bytes at two hex digits each.
constexpr int GroupCodeDigits = 8;
// The largest number three bytes hold, which is the serial number's limit.
constexpr int SerialNumberHighest = 0xFFFFFF;
// The largest number two bytes hold, which is the battery threshold's limit.
constexpr int ThresholdHighest = 0xFFFF;

// Shared by the groups below; their sections are the same ones the Radio, AlarmTypes and Info
// label helpers give.
constexpr Caption RadioPage{"tbsRadio", "TAB_RADIO", "TAB-RADIO"};
constexpr Caption AlarmTypesPage{"tbsAlarmTypesLinking", "TAB_ALARM_TYPES_LINKING", "TAB-ALARM_TYPES_LINKING"};
constexpr Caption InfoPage{"tbsInfo", "TAB_INFO", "TAB-INFO"};

// Page by page, top to bottom. InEditorOrder compares group pointers, which all point into this
// array, so moving an entry moves its rows in the editor. The two diagnostic groups have no
// section, so their boxes keep the form's caption.
constexpr auto Groups = std::to_array<Group>({
    {RadioPage, {"gbxRadioIdTechnicalAlarms", "TAB_RADIO", "GROUP-RADIO_ID_TECHNICAL_ALARMS"}, false},
    {RadioPage, {"gbxRadioTransmission", "TAB_RADIO", "GROUP-RADIO_TRANSMISSION"}, false},
    {AlarmTypesPage, {"gbxAlarmTypes", "TAB_ALARM_TYPES_LINKING", "GROUP-ALARM_TYPES"}, false},
    {AlarmTypesPage, {"gbxLinking", "TAB_ALARM_TYPES_LINKING", "GROUP-LINKING"}, false},
    {InfoPage, {"gbxProductInformation", "TAB_INFO", "GROUP-PRODUCT_INFORMATION"}, false},
    {InfoPage, {"gbxDeliveryInfo", nullptr, nullptr}, true},
    {InfoPage, {"gbxReservedBits", nullptr, nullptr}, true},
});
// Fixed indexes into Groups; they must follow the array's order when entries are added or moved.
constexpr const Group *RadioIdGroup = &Groups[0];
constexpr const Group *TransmissionGroup = &Groups[1];
constexpr const Group *AlarmTypesGroup = &Groups[2];
constexpr const Group *LinkingGroup = &Groups[3];
constexpr const Group *ProductGroup = &Groups[4];
constexpr const Group *DeliveryGroup = &Groups[5];
constexpr const Group *ReservedGroup = &Groups[6];

// Label captions whose section is that of the page their control sits on.
constexpr Caption Radio(const char *label, const char *key)
{
    return {label, "TAB_RADIO", key};
}
constexpr Caption AlarmTypes(const char *label, const char *key)
{
    return {label, "TAB_ALARM_TYPES_LINKING", key};
}
constexpr Caption Info(const char *label, const char *key)
{
    return {label, "TAB_INFO", key};
}
// A label of the diagnostic controls, which keeps the form's caption in every language.
constexpr Caption Design(const char *label)
{
    return {label, nullptr, nullptr};
}

using L = List;
using F = KeyFilter;

// The boxes that let a write send the fields they unlock, in the order a write sends them.
constexpr const char *DeliveryDateUnlock = "cbDeliveryDateWrite";
constexpr const char *ProductBitsUnlock = "cbProductBitsWrite";
// What UnlockBoxes() hands out; each entry is also the unlock that a row names through UnlockedBy.
constexpr std::array<const char *const, 2> UnlockBoxesInOrder{DeliveryDateUnlock, ProductBitsUnlock};

// The transmitter's identification: fetched by the capture from whichever transmitter answers
// (the firmware type decides whether it is taken), fetched again by a read.
constexpr Transfer Identification{Fetch::CaptureAndRead, Write::Never};
// Used only by unnamed bytes: taken at capture, and never read again or written.
constexpr Transfer CaptureOnly{Fetch::Capture, Write::Never};
// The ordinary settings: fetched by a read and sent by every write.
constexpr Transfer Written{Fetch::Read, Write::Always};
// Used by the group code: read and shown, but IsWritten is false for it, so a write leaves the
// transmitter's value.
constexpr Transfer NeverWritten{Fetch::Read, Write::Never};
// Every record carries it; a write sends it only to give the transmitter another radio ID.
constexpr Transfer RadioIdTransfer{Fetch::EveryRecord, Write::WithRadioId};
// Identification that a write sends only when its box is checked.
constexpr Transfer UnlockedBy(const char *box)
{
    // Fetched like the rest of the identification, so capture and read both bring these bytes;
    // only the write depends on the box.
    return {Fetch::CaptureAndRead, Write::Unlocked, box};
}

// In the order of the memory map. Columns: name, address, width, mask, format, limit, list,
// control, label, key filter, group, row in the group, debug only, transfer.
constexpr auto Table = std::to_array<Parameter>({
    {"product_bits", Map::ProductBits, 1, WholeByte, Bits, 8, L::None, "cbProductBit_D", Design("Label41"), F::None,
     ReservedGroup, 1, true, UnlockedBy(ProductBitsUnlock)},
    {"radio_frequency_band", Map::RadioBand, 1, WholeByte, Choice, 0, L::RadioBand, "cbbxRadioFrequencyBand",
     Radio("lblRadioFrequencyBand", "LABEL-RADIO_FREQUENCY_BAND"), F::None, TransmissionGroup, 5, false,
     Identification},
    {"delivery_date", Map::DeliveryDate, 3, WholeByte, Date, 0, L::None, "edtDeliveryDate", Design("lblDeliveryDate"),
     F::Decimal, DeliveryGroup, 0, true, UnlockedBy(DeliveryDateUnlock)},
    {"battery_low_threshold", Map::BatteryLowThreshold, 2, WholeByte, Decimal, ThresholdHighest, L::None,
     "edtBatteryLowThreshold", Info("lblBatteryLowThreshold", "LABEL-BATTERY_LOW_THRESHOLD"), F::None, ProductGroup, 5, true,
     Identification},
    {"production_date", Map::ProductionDate, 3, WholeByte, Date, 0, L::None, "edtProductionDate",
     Info("lblProductionDate", "LABEL-PRODUCTION_DATE"), F::None, ProductGroup, 4, true, Identification},
    {"serial_number", Map::SerialNumber, 3, WholeByte, Decimal, SerialNumberHighest, L::None, "edtSerialNumber",
     Info("lblSerialNumber", "LABEL-SERIAL_NUMBER"), F::None, ProductGroup, 0, false, Identification},
    {"product_type", Map::ProductType, 1, WholeByte, TypeName, 0, L::ProductType, "edtProductType",
     Info("lblProductType", "LABEL-PRODUCT_TYPE"), F::None, ProductGroup, 3, false, Identification},
    {"firmware_type", Map::FirmwareType, 1, WholeByte, TypeName, 0, L::FirmwareType, "edtFirmwareType",
     Info("lblFirmwareType", "LABEL-FIRMWARE_TYPE"), F::None, ProductGroup, 1, false, Identification},
    {"firmware_version", Map::FirmwareVersion, 1, WholeByte, Version, 0, L::None, "edtFirmwareVersion",
     Info("lblFirmwareVersion", "LABEL-FIRMWARE_VERSION"), F::None, ProductGroup, 2, false, Identification},
    {"radio_id_code", Map::RadioId, 2, WholeByte, RadioId, RadioIdDigits, L::None, "edtRadioIdCode",
     Radio("lblRadioIdCode", "LABEL-RADIO_ID_CODE"), F::Hex, RadioIdGroup, 0, false, RadioIdTransfer},
    {"max_short_tx", Map::TxCounts, 1, 0xF0, Count, CountHighest, L::None, "edtMaxShortTx",
     Radio("lblMaxShortTx", "LABEL-MAX_SHORT_TX"), F::Decimal, TransmissionGroup, 0, false, Written},
    {"max_long_tx", Map::TxCounts, 1, 0x0F, Count, CountHighest, L::None, "edtMaxLongTx",
     Radio("lblMaxLongTx", "LABEL-MAX_LONG_TX"), F::Decimal, TransmissionGroup, 1, false, Written},
    {"max_number_of_bursts", Map::MaxBursts, 1, WholeByte, Decimal, ByteHighest, L::None, "edtMaxNumberOfBursts",
     Radio("lblMaxNumberOfBursts", "LABEL-MAX_NUMBER_OF_BURSTS"), F::Decimal, TransmissionGroup, 2, false, Written},
    {"delay_between_bursts", Map::BurstDelay, 1, WholeByte, Decimal, ByteHighest, L::None, "edtDelayBetweenBursts",
     Radio("lblDelayBetweenBursts", "LABEL-DELAY_BETWEEN_BURSTS"), F::Decimal, TransmissionGroup, 3, false, Written},
    {"send_all_bursts_always", Map::CommonMiscBits, 1, Map::SendAllBurstsBit, Choice, 0, L::YesNo,
     "cbbxSendAllBurstsAlways", Radio("lblSendAllBursts", "LABEL-SEND_ALL_BURSTS"), F::None, TransmissionGroup, 4, false,
     Written},
    {"reserved_misc_bits", Map::CommonMiscBits, 1, 0x7E, Bits, 6, L::None, "cbCommonMiscBit_D", Design("Label40"),
     F::None, ReservedGroup, 0, true, Written},
    {"individual_group_mode", Map::CommonMiscBits, 1, Map::IndividualGroupModeBit, Flag, 0, L::None,
     "cbIndividualGroupMode", AlarmTypes("lblIndividualGroupMode", "LABEL-INDIVIDUAL_GROUP_MODE"), F::None, LinkingGroup,
     0, false, Written},
    {"radio_test_alarm_interval", Map::RadioTestInterval, 1, WholeByte, Decimal, ByteHighest, L::None,
     "edtRadioTestAlarmInterval", Radio("lblRadioTestAlarmInterval", "LABEL-RADIO_TEST_ALARM_INTERVAL"), F::Decimal,
     RadioIdGroup, 1, false, Written},
    {"number_of_missed_ack", Map::MissedAckBeforeSleep, 1, WholeByte, Decimal, ByteHighest, L::None,
     "edtNumberOfMissedAck", Radio("lblNumberOfMissedAck", "LABEL-NUMBER_OF_MISSED_ACK"), F::Decimal,
     RadioIdGroup, 2, false, Written},
    {"battery_test_alarm_interval", Map::BatteryTestInterval, 1, WholeByte, Decimal, ByteHighest, L::None,
     "edtBatteryCheckInterval", Radio("lblBatteryTestAlarmInterval", "LABEL-BATTERY_TEST_ALARM_INTERVAL"),
     F::Decimal, RadioIdGroup, 3, false, Written},
    {"alarm_type_normal", Map::AlarmTypeNormal, 1, WholeByte, Choice, 0, L::AlarmType, "cbbxAlarmTypeNormal",
     AlarmTypes("lblAlarmTypeNormalPress", "LABEL-ALARM_TYPE_NORMAL_PRESS"), F::None, AlarmTypesGroup, 0, false,
     Written},
    {"alarm_type_battery", Map::AlarmTypeBattery, 1, WholeByte, Choice, 0, L::AlarmType, "cbbxAlarmTypeBattery",
     AlarmTypes("lblAlarmTypeBattery", "LABEL-ALARM_TYPE_BATTERY"), F::None, AlarmTypesGroup, 1, false, Written},
    {"alarm_type_radio_test", Map::AlarmTypeRadioTest, 1, WholeByte, Choice, 0, L::AlarmType, "cbbxAlarmTypeRadioTest",
     AlarmTypes("lblAlarmTypeRadioTest", "LABEL-ALARM_TYPE_RADIO_TEST"), F::None, AlarmTypesGroup, 2, false, Written},
    {"equipment_type", Map::EquipmentType, 1, WholeByte, Decimal, ByteHighest, L::None, "edtEquipmentType",
     Radio("lblEquipmentType", "LABEL-EQUIPMENT_TYPE"), F::Decimal, TransmissionGroup, 6, false, Written},
    {"group_code", Map::GroupCode, 4, WholeByte, Format::Hex, GroupCodeDigits, L::LinkMode, "edtGroupCode",
     AlarmTypes("lblGroupCode", "LABEL-GROUP_CODE"), F::Hex, LinkingGroup, 1, false, NeverWritten},
});

// In the order of the memory map.
constexpr auto Unnamed = std::to_array<UnnamedBytes>({
    {0x08, 1, CaptureOnly},
    {0x09, 2, Identification},
    {0x10, 18, CaptureOnly},
    {0x24, 3, Identification},
});

} // namespace

namespace Parameters {

// Show iterates this span and IndexOf counts positions in it, so the table's order is the order of
// their results.
std::span<const Parameter> all()
{
    return Table;
}

std::span<const Group> groups()
{
    return Groups;
}

std::vector<const Parameter *> InEditorOrder()
{
    std::vector<const Parameter *> ordered;
    for (const Parameter &parameter : Table)
        ordered.push_back(&parameter);
    // Group pointers compare by their position in Groups, and rows break the tie. For example,
    // radio_id_code (Groups[0], row 0) comes before max_short_tx (Groups[1], row 0). Each group
    // and row pair in the table is distinct, so the unstable sort still gives one order.
    std::sort(ordered.begin(), ordered.end(), [](const Parameter *a, const Parameter *b) {
        return std::pair(a->group, a->row) < std::pair(b->group, b->row);
    });
    return ordered;
}

// The row must be an element of Table itself, as all(), find and InEditorOrder return it, not a
// copy: the position is its distance from the array's start.
std::size_t IndexOf(const Parameter &parameter)
{
    return static_cast<std::size_t>(&parameter - Table.data());
}

const Parameter *find(QStringView name)
{
    // A linear scan. The name compares case-sensitively with the row's Latin-1 name, and the first
    // match wins.
    const auto found = std::find_if(Table.begin(), Table.end(),
                                    [name](const Parameter &p) { return name == QLatin1String(p.name); });
    return found == Table.end() ? nullptr : &*found;
}

bool IsCovered(int address)
{
    // A byte counts as covered when any row's address range holds it. This includes a row whose
    // mask takes only some bits, as the two nibble counts of the TxCounts byte do. Unnamed byte
    // runs do not count.
    return std::any_of(Table.begin(), Table.end(), [address](const Parameter &p) {
        return address >= p.address && address < p.address + p.width;
    });
}

std::span<const UnnamedBytes> unnamed()
{
    return Unnamed;
}

std::span<const char *const> UnlockBoxes()
{
    return UnlockBoxesInOrder;
}

bool IsWritten(const Parameter &parameter)
{
    // True for WithRadioId and Unlocked as well, although those rows are sent only under their
    // condition.
    return parameter.transfer.write != Write::Never;
}

// Counts the mask's set bits from the top and returns the bit where the count reaches i. With
// reserved_misc_bits' mask 0x7E (bits 6 to 1), i = 0 gives 6 and i = 5 gives 1; i = 6 finds
// nothing and falls through to -1.
int BitOf(const Parameter &parameter, int i)
{
    // The mask's bits from the highest down.
    for (int bit = 7, seen = 0; bit >= 0; --bit) {
        if (parameter.mask & (1 << bit)) {
            if (seen == i)
                return bit;
            ++seen;
        }
    }
    return -1;
}

QString BitControl(const Parameter &parameter, int i)
{
    // The box name is the control prefix plus the bit number, so box 0 of reserved_misc_bits is
    // cbCommonMiscBit_D6.
    return QLatin1String(parameter.control) + QString::number(BitOf(parameter, i));
}

} // namespace Parameters
