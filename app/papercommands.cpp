/*
 * Builds the printable papers, a sheet of the configuration being edited and a site report of a
 * series log, and either prints them through a print dialog or exports them as PDF through a save
 * dialog. MakeSheet converts the editor into a copy of the current image by way of FileCommands
 * before laying the sheet out. Sheet and report share PrintPaper and ExportPaper, which differ
 * only by the PaperWording that supplies their texts. The technician's name is kept between
 * reports, and the report's save dialog is made on its first export. Messages and status texts all
 * go through the EditorHost.
 */
#include "app/papercommands.h"

#include "app/filecommands.h"
#include "app/paperrendering.h"
#include "config/buildinfo.h"
#include "config/imagefile.h"
#include "config/regularfile.h"
#include "config/savefile.h"
#include "papers/configurationsheet.h"
#include "papers/paperwording.h"
#include "papers/sitereport.h"
#include "series/sitelogwording.h"
#include "ui/editorhost.h"
#include "ui/modal.h"
#include "ui/programmerstate.h"
#include "ui/chosenfile.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <cerrno>

namespace {
// Appended where missing and matched without regard to case.
const QString PdfExtension = QStringLiteral(".pdf");

// What the report dialog's buttons end it with.
enum ReportAction { PrintReport = QDialog::Accepted + 1, ExportReport };

// Written into print jobs and PDF metadata.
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
    // The conversion works on a copy, so the current image is not changed. If it fails, neither
    // printing nor export happens.
    source.image = current.Image;
    if (!m_files.ConvertEditorInto(source.image))
        return std::nullopt;
    switch (current.Origin) {
    case ProgData::OriginLoaded:
    case ProgData::OriginSaved:
        source.filePath = current.FileName;
        // The sheet is marked unsaved when the converted editor differs from the last saved image.
        source.unsaved = source.image != current.SavedImage;
        break;
    case ProgData::OriginNew: source.origin = Text("COMMON", "FORM_CAPTION-DEFAULT"); break;
    case ProgData::OriginDevice: source.origin = Text("COMMON", "FORM_CAPTION-READ_FROM_DEVICE"); break;
    // Any other origin leaves both the path and the origin text empty.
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
    // A real printer is named by its printer name, a file by its native path. The same text is
    // used in both messages.
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                              : QDir::toNativeSeparators(printer.outputFileName());
    // Success needs both a good render and a printer that is not in error.
    if (PaperRendering::Render(paper, printer) && printer.printerState() != QPrinter::Error)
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
    // A file name counts only for a loaded or saved configuration. For example, /home/x/site.cfg
    // proposes /home/x and site.pdf; otherwise the open/save folder and the sheet title are
    // proposed.
    const bool named = !current.FileName.isEmpty()
                       && (current.Origin == ProgData::OriginLoaded || current.Origin == ProgData::OriginSaved);
    const QFileInfo file(current.FileName);
    ExportPaper(*sheet, SheetWording, sdlgSaveSheet, named ? file.absolutePath() : m_state.OpenSaveDirectory,
                named ? file.completeBaseName() : Text(SheetWording.title));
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
    // For example, "report" becomes "report.pdf", while "report.PDF" is kept as it is.
    if (!path->endsWith(PdfExtension, Qt::CaseInsensitive))
        *path += PdfExtension;
    // Built before asking, with the permission-denied reason, for MayReplaceFile to show if an
    // existing file cannot be replaced.
    const QString readOnly = Text(wording.notSaved, {QDir::toNativeSeparators(*path), SaveResult::Failed(EACCES).reason});
    if (RefusesFileName(m_host, m_state.LangIni, *path)
        || !MayReplaceFile(m_host, m_state.LangIni, *path, readOnly, DialogType::Error))
        return;
    // The PDF is rendered into memory first, so the file is written only after rendering has
    // succeeded.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool rendered = false;
    {
        QPdfWriter writer(&pdf);
        writer.setPageLayout(PaperRendering::PageLayout(Paper::LocaleSize(), paper.orientation));
        writer.setTitle(paper.title);
        writer.setCreator(Creator());
        rendered = PaperRendering::Render(paper, writer);
    }
    const QString shown = QDir::toNativeSeparators(*path);
    // A paper whose list could not be read back from its spool is not saved in part.
    const SaveResult saved = rendered ? SaveDocument(*path, pdf.data())
                                      : SaveResult{false, paper.spool ? paper.spool->Error() : QString()};
    if (!saved) {
        m_host.LangMessageDlg(Text(wording.notSaved, {shown, saved.reason}), DialogType::Error, DialogButton::Ok);
        return;
    }
    m_host.SetStatusText(Text(wording.saved, {QFileInfo(*path).fileName()}));
}

// Reports a file that cannot be read differently from a log that was read but gives no report.
// Every failure shows its message and returns false.
bool PaperCommands::ReadLog(const QString &logPath, SiteReportRows &rows)
{
    const QString shown = QDir::toNativeSeparators(logPath);
    const auto unreadable = [&](const QString &reason) {
        m_host.LangMessageDlg(Text("PAPERS", "MESSAGE-CANNOT_READ_LOG_NN_NN", {shown, reason}), DialogType::Error,
                              DialogButton::Ok);
        return false;
    };
    const auto noReport = [&](const QString &reason) {
        m_host.LangMessageDlg(Text("PAPERS", "MESSAGE-NO_REPORT_OF_LOG_NN_NN", {shown, reason}), DialogType::Error,
                              DialogButton::Ok);
        return false;
    };
    // Directories and other non-regular files are refused before any open is tried.
    if (const QString notRegular = NotARegularFile(QFileInfo(logPath)); !notRegular.isEmpty())
        return unreadable(notRegular);
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return unreadable(log.errorString());
    switch (rows.ReadLog(log, m_state.LangIni)) {
    case SiteReportRows::Read::Done:
        return true;
    case SiteReportRows::Read::Refused:
        return noReport(ProblemReason(m_state.LangIni, rows.Problem()));
    case SiteReportRows::Read::Unreadable:
        return unreadable(rows.Error());
    case SiteReportRows::Read::NotKept:
        // NotKept falls through to the no-report message, with the rows' error as the reason.
        break;
    }
    return noReport(rows.Error());
}

// Returns PrintReport, ExportReport or Rejected. The two fields are read back trimmed even after a
// cancel.
int PaperCommands::AskReportDetails(QString &site, QString &technician, QWidget &over)
{
    // The dialog has only a title and a close box.
    QDialog dialog(&over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("dlgSiteReport"));
    dialog.setWindowTitle(Text(ReportWording.title));
    auto *form = new QFormLayout(&dialog);
    const auto field = [&](const char *name, const char *label, const QString &text) {
        auto *edit = new QLineEdit(text, &dialog);
        edit->setObjectName(QLatin1String(name));
        // About 40 average characters wide in the current font.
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
        // Each button ends the dialog with its own code. The roles only decide where the buttons
        // sit, since nothing connects the button box's signals to the dialog.
        QObject::connect(pushed, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        return pushed;
    };
    button("btnPrintReport", Text("PAPERS", "BUTTON-PRINT_REPORT"), QDialogButtonBox::ActionRole, PrintReport);
    // As the default button, Export is what Enter triggers.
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
    // A refused log name stops the report before the log is read.
    if (RefusesFileName(m_host, m_state.LangIni, logPath))
        return;
    SiteReportRows rows;
    if (!ReadLog(logPath, rows))
        return;
    SiteReportDetails details;
    details.logName = QFileInfo(logPath).fileName();
    details.site = SiteOfLog(logPath);
    // The name confirmed in the last report is offered first, and the account's full name only
    // before any report has been made.
    details.technician = m_technician ? *m_technician : AccountFullName();
    const int action = AskReportDetails(details.site, details.technician, over);
    if (action != PrintReport && action != ExportReport)
        return;
    // The technician is remembered only when the report is printed or exported, not on a cancel.
    m_technician = details.technician;
    details.made = QDateTime::currentDateTime();
    const Paper::Document report = ::SiteReport(rows, details, m_state.LangIni, Paper::LocaleSize());
    if (action == PrintReport) {
        PrintPaper(report, ReportWording, over);
        return;
    }
    // The report's save dialog is made at the first export, over the window that asked for the
    // report.
    if (!sdlgSaveReport)
        sdlgSaveReport.emplace(over, "sdlgSaveReport", QFileDialog::AcceptSave);
    const QString title = Text(ReportWording.title);
    // For example, site "North Hall" proposes "North Hall - " followed by the report title and
    // ".pdf", in the log's folder. An empty site proposes the title alone.
    ExportPaper(report, ReportWording, *sdlgSaveReport, QFileInfo(logPath).absolutePath(),
                details.site.isEmpty() ? title : details.site + QStringLiteral(" - ") + title);
}
