#include "app/papercommands.h"

#include "app/filecommands.h"
#include "app/paperrendering.h"
#include "config/buildinfo.h"
#include "config/savefile.h"
#include "papers/configurationsheet.h"
#include "ui/editorhost.h"
#include "ui/modal.h"
#include "ui/programmerstate.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <cerrno>

namespace {
const QString PdfExtension = QStringLiteral(".pdf");

QString Creator()
{
    return BuildInfo::description() + u' ' + BuildInfo::version();
}
} // namespace

PaperCommands::PaperCommands(EditorHost &host, ProgrammerState &state, FileCommands &files, QWidget &window)
    : m_host(host),
      m_state(state),
      m_files(files),
      m_window(window),
      sdlgSaveSheet(window, "sdlgSaveSheet", QFileDialog::AcceptSave)
{
}

QString PaperCommands::Text(const char *section, const char *key, const QStringList &values) const
{
    return m_state.LangIni.Format(QLatin1String(section), QLatin1String(key), values);
}

std::optional<Paper::Document> PaperCommands::MakeSheet()
{
    const ProgData &current = m_state.CurrentData;
    SheetSource source;
    source.image = current.Image;
    if (!m_files.ConvertEditorInto(source.image))
        return std::nullopt;
    switch (current.Origin) {
    case ProgData::OriginLoaded:
    case ProgData::OriginSaved:
        source.filePath = current.FileName;
        source.unsaved = source.image != current.SavedImage;
        break;
    case ProgData::OriginNew: source.origin = Text("COMMON", "FORM_CAPTION-DEFAULT"); break;
    case ProgData::OriginDevice: source.origin = Text("COMMON", "FORM_CAPTION-READ_FROM_DEVICE"); break;
    default: break;
    }
    source.made = QDateTime::currentDateTime();
    return ConfigurationSheet(source, m_state.LangIni, Paper::LocaleSize());
}

void PaperCommands::Print()
{
    const std::optional<Paper::Document> sheet = MakeSheet();
    if (!sheet)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PaperRendering::PageLayout(Paper::LocaleSize()));
    printer.setDocName(sheet->title);
    printer.setCreator(Creator());
    QPrintDialog dialog(&printer, &m_window);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setMinMax(1, 1);
    if (Modal::exec(dialog) != QDialog::Accepted)
        return;
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                              : QDir::toNativeSeparators(printer.outputFileName());
    if (PaperRendering::Render(sheet->html, printer) && printer.printerState() != QPrinter::Error)
        m_host.SetStatusText(Text("FILE", "STATUS-SHEET_PRINTED_NN", {target}));
    else
        m_host.LangMessageDlg(Text("FILE", "MESSAGE-SHEET_NOT_PRINTED_NN", {target}), DialogType::Error,
                              DialogButton::Ok);
}

std::optional<QString> PaperCommands::ChoosePdfFile()
{
    const ProgData &current = m_state.CurrentData;
    const bool named = !current.FileName.isEmpty()
                       && (current.Origin == ProgData::OriginLoaded || current.Origin == ProgData::OriginSaved);
    const QFileInfo file(current.FileName);
    const std::optional<QString> chosen
        = sdlgSaveSheet.Choose(Text("FILE", "TITLE-EXPORT_SHEET"),
                               Text("FILE", "FILTER-PDF_DOCUMENT") + QStringLiteral(" (*") + PdfExtension + u')',
                               named ? file.absolutePath() : m_state.OpenSaveDirectory,
                               (named ? file.completeBaseName() : Text("PAPERS", "TITLE-CONFIGURATION_SHEET"))
                                   + PdfExtension);
    if (!chosen)
        return std::nullopt;
    return chosen->endsWith(PdfExtension, Qt::CaseInsensitive) ? *chosen : *chosen + PdfExtension;
}

// A new name is written; an existing file only when it may be written and the user agrees.
bool PaperCommands::MayReplace(const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists())
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    if (IsReadOnlyFile(target)) {
        m_host.LangMessageDlg(Text("PAPERS", "MESSAGE-SHEET_NN_NOT_SAVED_NN", {shown, SaveResult::Failed(EACCES).reason}),
                              DialogType::Error, DialogButton::Ok);
        return false;
    }
    return m_host.LangMessageDlg(Text("FILE", "MESSAGE-FILE_NN_EXISTS_DO_YOU_WANT_TO_OVERWRITE", {target.fileName()}),
                                 DialogType::Information, DialogButton::Yes | DialogButton::No)
           == ModalResult::Yes;
}

void PaperCommands::ExportSheet()
{
    const std::optional<Paper::Document> sheet = MakeSheet();
    if (!sheet)
        return;
    const std::optional<QString> path = ChoosePdfFile();
    if (!path || !MayReplace(*path))
        return;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(PaperRendering::PageLayout(Paper::LocaleSize()));
        writer.setTitle(sheet->title);
        writer.setCreator(Creator());
        PaperRendering::Render(sheet->html, writer);
    }
    const QString shown = QDir::toNativeSeparators(*path);
    if (const SaveResult saved = SaveFileAtomically(*path, pdf.data()); !saved) {
        m_host.LangMessageDlg(Text("PAPERS", "MESSAGE-SHEET_NN_NOT_SAVED_NN", {shown, saved.reason}),
                              DialogType::Error, DialogButton::Ok);
        return;
    }
    m_host.SetStatusText(Text("PAPERS", "STATUS-SHEET_NN_SAVED", {QFileInfo(*path).fileName()}));
}
