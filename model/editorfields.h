#pragma once

#include "model/codedlist.h"
#include "model/progdata.h"

#include <QString>
#include <QStringList>

#include <array>

// The editor's mapped controls as plain values, so that the image <-> editor rules are pure and
// testable without widgets. The window copies these values to and from its controls.
struct EditorFields
{
    QString RadioIdCode;            // edtRadioIdCode
    QString RadioTestAlarmInterval; // edtRadioTestAlarmInterval
    QString NumberOfMissedAck;      // edtNumberOfMissedAck
    QString BatteryCheckInterval;   // edtBatteryCheckInterval
    int RadioFrequencyBand = -1;    // cbbxRadioFrequencyBand item index, -1 = none
    QString MaxShortTx;             // edtMaxShortTx
    QString MaxLongTx;              // edtMaxLongTx
    QString MaxNumberOfBursts;      // edtMaxNumberOfBursts
    QString DelayBetweenBursts;     // edtDelayBetweenBursts
    int SendAllBurstsAlways = -1;   // cbbxSendAllBurstsAlways item index
    int AlarmTypeNormal = -1;       // cbbxAlarmTypeNormal item index
    int AlarmTypeBattery = -1;      // cbbxAlarmTypeBattery item index
    int AlarmTypeRadioTest = -1;    // cbbxAlarmTypeRadioTest item index
    QString DeliveryDate;           // edtDeliveryDate
    QString EquipmentType;          // edtEquipmentType
    QString ProductionDate;         // edtProductionDate
    QString SerialNumber;           // edtSerialNumber
    QString ProductType;            // edtProductType
    QString FirmwareType;           // edtFirmwareType
    QString FirmwareVersion;        // edtFirmwareVersion
    QString BatteryLowThreshold;    // edtBatteryLowThreshold
    QString GroupCode;              // edtGroupCode
    bool IndividualGroupMode = false;          // cbIndividualGroupMode
    std::array<bool, 6> CommonMiscBits{};      // cbCommonMiscBit_D6 ... cbCommonMiscBit_D1 (index 0 = D6)
    std::array<bool, 8> ProductBits{};         // cbProductBit_D7 ... cbProductBit_D0 (index 0 = D7)
    int LinkMode = -1;              // cbbxLinkMode item index (shown only, never read back)
};

// The range checks of the editor's decimal fields.
namespace EditorRange {
inline constexpr int Lowest = 0;
inline constexpr int ByteHighest = 255;   // the fields that hold one byte
inline constexpr int CountHighest = 15;   // max short / long transmissions, one nibble each
} // namespace EditorRange

namespace EditorMapping {
inline constexpr int Converted = -1;
inline constexpr int UnsupportedFirmwareToForm = -3;
inline constexpr int UnsupportedFirmwareToImage = 0;
inline constexpr int UnknownProductType = MemoryMap::ProductType;  // 45
inline constexpr int InvalidTxCounts = MemoryMap::TxCounts;         // 50

// Image -> fields. Result: Converted, or UnknownProductType when the product type has no entry.
int ImageToFields(const ImageBytes &image, const CodedLists &lists, EditorFields &fields);

// Fields -> image. Result: Converted, or InvalidTxCounts (position 50 then set to 0).
// A code the editor could not show (no item selected, or a type text that is not in its list)
// keeps the image's byte, so an untouched configuration converts back unchanged.
int FieldsToImage(const EditorFields &fields, const CodedLists &lists, ImageBytes &image);

// 0 when the group code is all zero, 1 when it is 01 followed by the serial number, else 2.
int LinkModeOfImage(const ImageBytes &image);
} // namespace EditorMapping
