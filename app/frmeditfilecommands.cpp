// The file commands that start-up and shutdown rely on.
#include "app/frmedit.h"

#include "config/imagefile.h"
#include "lang/textformat.h"
#include "ui/langmessagedlg.h"

#include <QFileInfo>

void TfrmEdit::mnuFileNewClick(QObject * /*sender*/)
{
    if (Loading)
        return;
    if (!LoadImageFile(DefaultConfigPath, CurrentData.Image)) {
        if (QFileInfo::exists(DefaultConfigPath))
            LangMessageDlg(LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION")),
                           MsgDlg::mtError, MsgDlg::mbOK);
        return;
    }
    CurrentData.TakeSnapshot();
    ResetWriteOptions();
    ReportConversionResult(ConvertMemoryToForm(CurrentData.Image), CurrentData.Image, QStringLiteral("COMMON"));
    CurrentData.FileName.clear();
    CurrentData.Origin = ProgData::OriginNew;
    UpdateFormCaption();
    SetStatusText(FormatText(LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("STATUS-CONFIGURATION_NN_LOADED")),
                             {QFileInfo(DefaultConfigPath).fileName()}));
}

void TfrmEdit::LoadConfiguration(const QString &path)
{
    if (!LoadImageFile(path, CurrentData.Image)) {
        LangMessageDlg(LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION")),
                       MsgDlg::mtError, MsgDlg::mbOK);
        return;
    }
    CurrentData.FileName = path;
    CurrentData.TakeSnapshot();
    CurrentData.Origin = ProgData::OriginLoaded;
    UpdateFormCaption();
    ResetWriteOptions();
    const int result = ConvertMemoryToForm(CurrentData.Image);
    if (result == EditorMapping::Converted)
        SetStatusText(FormatText(LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("STATUS-CONFIGURATION_NN_LOADED")),
                                 {QFileInfo(path).fileName()}));
    else
        ReportConversionResult(result, CurrentData.Image, QStringLiteral("COMMON"));
}

bool TfrmEdit::CheckUnsavedChanges()
{
    ConvertFormToMemory(CurrentData.CheckImage);
    if (!CurrentData.IsUnchanged()) {
        const int answer = LangMessageDlg(
            LangIni.GetText(QStringLiteral("FILE"), QStringLiteral("MESSAGE-DO_YOU_WANT_TO_SAVE_CHANGES")),
            MsgDlg::mtInformation, MsgDlg::mbYes | MsgDlg::mbNo | MsgDlg::mbCancel);
        if (answer != MsgDlg::mrYes && answer != MsgDlg::mrNo)
            return false;
    }
    SettingsFile.WriteString(SettingsSection, QStringLiteral("OpenSaveDirectory"), OpenSaveDirectory);
    return true;
}
