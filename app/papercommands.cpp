#include "app/papercommands.h"

#include "app/filecommands.h"
#include "app/paperrendering.h"
#include "config/buildinfo.h"
#include "config/imagefile.h"
#include "papers/configurationsheet.h"
#include "papers/sitereport.h"
#include "series/regularfile.h"
#include "series/sitelogformat.h"
#include "series/sitelogwording.h"
#include "ui/editorhost.h"
#include "ui/modal.h"
#include "ui/programmerstate.h"
#include "ui/chosenfile.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cerrno>
#include <variant>

// How each paper tells how it fared.
struct PaperWording
{
    TextKey printed;     // the printer or file
    TextKey notPrinted;  // the printer
    TextKey saved;       // the file
    TextKey notSaved;    // the file, the reason
    TextKey exportTitle;
};

namespace {
const QString PdfExtension = QStringLiteral(".pdf");

const PaperWording SheetWording{{"FILE", "STATUS-SHEET_PRINTED_NN"},
                                {"FILE", "MESSAGE-SHEET_NOT_PRINTED_NN"},
                                {"PAPERS", "STATUS-SHEET_NN_SAVED"},
                                {"PAPERS", "MESSAGE-SHEET_NN_NOT_SAVED_NN"},
                                {"FILE", "TITLE-EXPORT_SHEET"}};
const PaperWording ReportWording{{"PAPERS", "STATUS-REPORT_PRINTED_NN"},
                                 {"PAPERS", "MESSAGE-REPORT_NOT_PRINTED_NN"},
                                 {"PAPERS", "STATUS-REPORT_NN_SAVED"},
                                 {"PAPERS", "MESSAGE-REPORT_NN_NOT_SAVED_NN"},
                                 {"PAPERS", "TITLE-EXPORT_REPORT"}};

// What the report dialog's buttons end it with.
enum ReportAction { PrintReport = QDialog::Accepted + 1, ExportReport };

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
    if (const std::optional<Paper::Document> sheet = MakeSheet())
        PrintPaper(*sheet, SheetWording, m_window);
}

void PaperCommands::PrintPaper(const Paper::Document &paper, const PaperWording &wording, QWidget &over)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PaperRendering::PageLayout(Paper::LocaleSize(), paper.orientation));
    printer.setDocName(paper.title);
    printer.setCreator(Creator());
    QPrintDialog dialog(&printer, &over);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    // Every page is printed.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Printing to a file names it in the dialog.
    if (Modal::exec(dialog) != QDialog::Accepted || RefusesFileName(m_host, m_state.LangIni, printer.outputFileName()))
        return;
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                              : QDir::toNativeSeparators(printer.outputFileName());
    if (PaperRendering::Render(paper.html, printer) && printer.printerState() != QPrinter::Error)
        m_host.SetStatusText(Text(wording.printed, {target}));
    else
        m_host.LangMessageDlg(Text(wording.notPrinted, {target}), DialogType::Error, DialogButton::Ok);
}

void PaperCommands::ExportSheet()
{
    const std::optional<Paper::Document> sheet = MakeSheet();
    if (!sheet)
        return;
    const ProgData &current = m_state.CurrentData;
    const bool named = !current.FileName.isEmpty()
                       && (current.Origin == ProgData::OriginLoaded || current.Origin == ProgData::OriginSaved);
    const QFileInfo file(current.FileName);
    ExportPaper(*sheet, SheetWording, sdlgSaveSheet, named ? file.absolutePath() : m_state.OpenSaveDirectory,
                named ? file.completeBaseName() : Text("PAPERS", "TITLE-CONFIGURATION_SHEET"));
}

void PaperCommands::ExportPaper(const Paper::Document &paper, const PaperWording &wording, FileChooser &chooser,
                                const QString &folder, const QString &name)
{
    std::optional<QString> path = chooser.Choose(Text(wording.exportTitle),
                                                 Text("FILE", "FILTER-PDF_DOCUMENT") + QStringLiteral(" (*")
                                                     + PdfExtension + u')',
                                                 folder, name + PdfExtension);
    if (!path)
        return;
    if (!path->endsWith(PdfExtension, Qt::CaseInsensitive))
        *path += PdfExtension;
    const QString readOnly = Text(wording.notSaved, {QDir::toNativeSeparators(*path), SaveResult::Failed(EACCES).reason});
    if (RefusesFileName(m_host, m_state.LangIni, *path)
        || !MayReplaceFile(m_host, m_state.LangIni, *path, readOnly, DialogType::Error))
        return;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(PaperRendering::PageLayout(Paper::LocaleSize(), paper.orientation));
        writer.setTitle(paper.title);
        writer.setCreator(Creator());
        PaperRendering::Render(paper.html, writer);
    }
    const QString shown = QDir::toNativeSeparators(*path);
    if (const SaveResult saved = SaveDocument(*path, pdf.data()); !saved) {
        m_host.LangMessageDlg(Text(wording.notSaved, {shown, saved.reason}), DialogType::Error, DialogButton::Ok);
        return;
    }
    m_host.SetStatusText(Text(wording.saved, {QFileInfo(*path).fileName()}));
}

std::optional<QList<QStringList>> PaperCommands::ReadLogRows(const QString &logPath)
{
    const QString shown = QDir::toNativeSeparators(logPath);
    QString error;
    const std::optional<QByteArray> bytes = ReadRegularFile(logPath, error);
    if (!bytes) {
        m_host.LangMessageDlg(Text("PAPERS", "MESSAGE-CANNOT_READ_LOG_NN_NN", {shown, error}), DialogType::Error,
                              DialogButton::Ok);
        return std::nullopt;
    }
    auto read = SiteLogFormat::Read(*bytes);
    if (const FileProblem *problem = std::get_if<FileProblem>(&read)) {
        m_host.LangMessageDlg(
            Text("PAPERS", "MESSAGE-NO_REPORT_OF_LOG_NN_NN", {shown, ProblemReason(m_state.LangIni, *problem)}),
            DialogType::Error, DialogButton::Ok);
        return std::nullopt;
    }
    return std::move(std::get<SiteLogFormat::Log>(read).rows);
}

int PaperCommands::AskReportDetails(QString &site, QString &technician, QWidget &over)
{
    QDialog dialog(&over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("dlgSiteReport"));
    dialog.setWindowTitle(Text("PAPERS", "TITLE-SITE_REPORT"));
    auto *form = new QFormLayout(&dialog);
    const auto field = [&](const char *name, const char *label, const QString &text) {
        auto *edit = new QLineEdit(text, &dialog);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
        form->addRow(Text("PAPERS", label), edit);
        return edit;
    };
    QLineEdit *edtSite = field("edtSite", "LABEL-REPORT_SITE", site);
    QLineEdit *edtTechnician = field("edtTechnician", "LABEL-REPORT_TECHNICIAN", technician);
    auto *buttons = new QDialogButtonBox(&dialog);
    const auto button = [&](const char *name, const QString &text, QDialogButtonBox::ButtonRole role, int result) {
        QPushButton *pushed = buttons->addButton(text, role);
        pushed->setObjectName(QLatin1String(name));
        QObject::connect(pushed, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        return pushed;
    };
    button("btnPrintReport", Text("PAPERS", "BUTTON-PRINT_REPORT"), QDialogButtonBox::ActionRole, PrintReport);
    button("btnExportReport", Text("PAPERS", "BUTTON-EXPORT_REPORT"), QDialogButtonBox::ActionRole, ExportReport)
        ->setDefault(true);
    button("btnCancel", Text("COMMON", "BUTTON-CANCEL"), QDialogButtonBox::RejectRole, QDialog::Rejected);
    form->addRow(buttons);
    const int action = Modal::exec(dialog);
    site = edtSite->text().trimmed();
    technician = edtTechnician->text().trimmed();
    return action;
}

void PaperCommands::SiteReport(const QString &logPath, QWidget &over)
{
    if (RefusesFileName(m_host, m_state.LangIni, logPath))
        return;
    std::optional<QList<QStringList>> rows = ReadLogRows(logPath);
    if (!rows)
        return;
    SiteReportSource source;
    source.rows = std::move(*rows);
    source.logName = QFileInfo(logPath).fileName();
    source.site = SiteOfLog(logPath);
    source.technician = m_technician ? *m_technician : AccountFullName();
    const int action = AskReportDetails(source.site, source.technician, over);
    if (action != PrintReport && action != ExportReport)
        return;
    m_technician = source.technician;
    source.made = QDateTime::currentDateTime();
    const Paper::Document report = ::SiteReport(source, m_state.LangIni, Paper::LocaleSize());
    if (action == PrintReport) {
        PrintPaper(report, ReportWording, over);
        return;
    }
    if (!sdlgSaveReport)
        sdlgSaveReport.emplace(over, "sdlgSaveReport", QFileDialog::AcceptSave);
    const QString title = Text("PAPERS", "TITLE-SITE_REPORT");
    ExportPaper(report, ReportWording, *sdlgSaveReport, QFileInfo(logPath).absolutePath(),
                source.site.isEmpty() ? title : source.site + QStringLiteral(" - ") + title);
}
