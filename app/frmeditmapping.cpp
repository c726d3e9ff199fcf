// Converting between a parameter image and the editor's controls: the field rules are
// EditorMapping's, the copy to and from the controls FieldControls'.
#include "app/frmedit.h"
#include "app/fieldcontrols.h"

#include "link/debuglog.h"
#include "lang/textformat.h"
#include "ui/langmessagedlg.h"

#include <QScopeGuard>

int TfrmEdit::ConvertMemoryToForm(const ImageBytes &image)
{
    // On an unsupported firmware byte the controls are left untouched.
    if (!MemoryMap::IsSupportedFirmware(image[MemoryMap::FirmwareType]))
        return EditorMapping::UnsupportedFirmwareToForm;
    return MemoryToForm(image);
}

int TfrmEdit::MemoryToForm(const ImageBytes &image)
{
    EditorFields fields;
    // The result is computed first, but the fields are shown even when it reports a conversion
    // error.
    const int result = EditorMapping::ImageToFields(image, m_state, fields);
    {
        // Loading is true only while Show fills the controls. The scope guard clears it even if
        // Show throws, and ShowLinkMode then runs with it false.
        m_state.Loading = true;
        const auto done = qScopeGuard([this] { m_state.Loading = false; });
        m_fields->Show(fields);
    }
    m_fields->ShowLinkMode(fields.LinkMode);
    return result;
}

int TfrmEdit::ConvertFormToMemory(ImageBytes &image)
{
    if (!MemoryMap::IsSupportedFirmware(image[MemoryMap::FirmwareType])) {
        // Unlike the conversion to the form, a refusal here also leaves a debug line.
        DebugOutput(QStringLiteral("ConvertFormToMemory(): Invalid firmware type"));
        return EditorMapping::UnsupportedFirmwareToImage;
    }
    return FormToMemory(image);
}

int TfrmEdit::FormToMemory(ImageBytes &image)
{
    return EditorMapping::FieldsToImage(m_fields->Read(), m_state, image);
}

void TfrmEdit::ReportConversionResult(int result, const ImageBytes &image, const QString &section)
{
    QString message;
    // For example, result 12 names byte 12 and shows image[12] along with it. A negative result
    // other than the unsupported-firmware one, or any result at or past ImageSize, shows nothing.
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
