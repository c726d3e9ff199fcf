// Copying between a parameter image and the editor's controls; the field rules themselves are
// EditorMapping's.
#include "app/frmedit.h"
#include "ui_frmedit.h"

#include "link/debuglog.h"
#include "lang/textformat.h"
#include "ui/langmessagedlg.h"

#include <QScopeGuard>

std::array<QCheckBox *, 6> TfrmEdit::CommonMiscBitBoxes() const
{
    return {ui->cbCommonMiscBit_D6, ui->cbCommonMiscBit_D5, ui->cbCommonMiscBit_D4,
            ui->cbCommonMiscBit_D3, ui->cbCommonMiscBit_D2, ui->cbCommonMiscBit_D1};
}

std::array<QCheckBox *, 8> TfrmEdit::ProductBitBoxes() const
{
    return {ui->cbProductBit_D7, ui->cbProductBit_D6, ui->cbProductBit_D5, ui->cbProductBit_D4,
            ui->cbProductBit_D3, ui->cbProductBit_D2, ui->cbProductBit_D1, ui->cbProductBit_D0};
}

EditorFields TfrmEdit::ReadFields() const
{
    EditorFields fields;
    fields.RadioIdCode = ui->edtRadioIdCode->text();
    fields.RadioTestAlarmInterval = ui->edtRadioTestAlarmInterval->text();
    fields.NumberOfMissedAck = ui->edtNumberOfMissedAck->text();
    fields.BatteryCheckInterval = ui->edtBatteryCheckInterval->text();
    fields.RadioFrequencyBand = ui->cbbxRadioFrequencyBand->currentIndex();
    fields.MaxShortTx = ui->edtMaxShortTx->text();
    fields.MaxLongTx = ui->edtMaxLongTx->text();
    fields.MaxNumberOfBursts = ui->edtMaxNumberOfBursts->text();
    fields.DelayBetweenBursts = ui->edtDelayBetweenBursts->text();
    fields.SendAllBurstsAlways = ui->cbbxSendAllBurstsAlways->currentIndex();
    fields.AlarmTypeNormal = ui->cbbxAlarmTypeNormal->currentIndex();
    fields.AlarmTypeBattery = ui->cbbxAlarmTypeBattery->currentIndex();
    fields.AlarmTypeRadioTest = ui->cbbxAlarmTypeRadioTest->currentIndex();
    fields.DeliveryDate = ui->edtDeliveryDate->text();
    fields.EquipmentType = ui->edtEquipmentType->text();
    fields.ProductionDate = ui->edtProductionDate->text();
    fields.SerialNumber = ui->edtSerialNumber->text();
    fields.ProductType = ui->edtProductType->text();
    fields.FirmwareType = ui->edtFirmwareType->text();
    fields.FirmwareVersion = ui->edtFirmwareVersion->text();
    fields.BatteryLowThreshold = ui->edtBatteryLowThreshold->text();
    fields.GroupCode = ui->edtGroupCode->text();
    fields.IndividualGroupMode = ui->cbIndividualGroupMode->isChecked();
    const auto misc = CommonMiscBitBoxes();
    for (std::size_t i = 0; i < misc.size(); ++i)
        fields.CommonMiscBits[i] = misc[i]->isChecked();
    const auto product = ProductBitBoxes();
    for (std::size_t i = 0; i < product.size(); ++i)
        fields.ProductBits[i] = product[i]->isChecked();
    fields.LinkMode = ui->cbbxLinkMode->currentIndex();
    return fields;
}

// Every mapped control but the link mode, in the order of the memory map table.
void TfrmEdit::ShowFields(const EditorFields &fields)
{
    ui->edtRadioIdCode->setText(fields.RadioIdCode);
    ui->edtRadioTestAlarmInterval->setText(fields.RadioTestAlarmInterval);
    ui->edtNumberOfMissedAck->setText(fields.NumberOfMissedAck);
    ui->edtBatteryCheckInterval->setText(fields.BatteryCheckInterval);
    ui->cbbxRadioFrequencyBand->setCurrentIndex(fields.RadioFrequencyBand);
    ui->edtMaxShortTx->setText(fields.MaxShortTx);
    ui->edtMaxLongTx->setText(fields.MaxLongTx);
    ui->edtMaxNumberOfBursts->setText(fields.MaxNumberOfBursts);
    ui->edtDelayBetweenBursts->setText(fields.DelayBetweenBursts);
    ui->cbbxSendAllBurstsAlways->setCurrentIndex(fields.SendAllBurstsAlways);
    ui->cbbxAlarmTypeNormal->setCurrentIndex(fields.AlarmTypeNormal);
    ui->cbbxAlarmTypeBattery->setCurrentIndex(fields.AlarmTypeBattery);
    ui->cbbxAlarmTypeRadioTest->setCurrentIndex(fields.AlarmTypeRadioTest);
    ui->edtDeliveryDate->setText(fields.DeliveryDate);
    ui->edtEquipmentType->setText(fields.EquipmentType);
    ui->edtProductionDate->setText(fields.ProductionDate);
    ui->edtSerialNumber->setText(fields.SerialNumber);
    ui->edtProductType->setText(fields.ProductType);
    ui->edtFirmwareType->setText(fields.FirmwareType);
    ui->edtFirmwareVersion->setText(fields.FirmwareVersion);
    ui->edtBatteryLowThreshold->setText(fields.BatteryLowThreshold);
    ui->edtGroupCode->setText(fields.GroupCode);
    ui->cbIndividualGroupMode->setChecked(fields.IndividualGroupMode);
    const auto misc = CommonMiscBitBoxes();
    for (std::size_t i = 0; i < misc.size(); ++i)
        misc[i]->setChecked(fields.CommonMiscBits[i]);
    const auto product = ProductBitBoxes();
    for (std::size_t i = 0; i < product.size(); ++i)
        product[i]->setChecked(fields.ProductBits[i]);
}

int TfrmEdit::ConvertMemoryToForm(const ImageBytes &image)
{
    if (!MemoryMap::IsSupportedFirmware(image[MemoryMap::FirmwareType]))
        return EditorMapping::UnsupportedFirmwareToForm;
    return MemoryToForm(image);
}

int TfrmEdit::MemoryToForm(const ImageBytes &image)
{
    EditorFields fields;
    const int result = EditorMapping::ImageToFields(image, m_state, fields);
    {
        m_state.Loading = true;
        const auto done = qScopeGuard([this] { m_state.Loading = false; });
        ShowFields(fields);
    }
    ui->cbbxLinkMode->setCurrentIndex(fields.LinkMode);
    return result;
}

int TfrmEdit::ConvertFormToMemory(ImageBytes &image)
{
    if (!MemoryMap::IsSupportedFirmware(image[MemoryMap::FirmwareType])) {
        DebugOutput(QStringLiteral("ConvertFormToMemory(): Invalid firmware type"));
        return EditorMapping::UnsupportedFirmwareToImage;
    }
    return FormToMemory(image);
}

int TfrmEdit::FormToMemory(ImageBytes &image)
{
    return EditorMapping::FieldsToImage(ReadFields(), m_state, image);
}

void TfrmEdit::ReportConversionResult(int result, const ImageBytes &image, const QString &section)
{
    QString message;
    if (result == EditorMapping::UnsupportedFirmwareToForm) {
        message = FormatText(m_state.LangIni.GetText(QStringLiteral("COMMON"), QStringLiteral("MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN")),
                             {QString::number(image[MemoryMap::FirmwareType])});
    } else if (result >= 0 && result < MemoryMap::ImageSize) {
        message = FormatText(m_state.LangIni.GetText(section, QStringLiteral("MESSAGE-ERROR_CONVERTING_DATA")),
                             {QString::number(image[result]), QString::number(result)});
    } else {
        return;
    }
    LangMessageDlg(message, DialogType::Error, DialogButton::Ok);
}
