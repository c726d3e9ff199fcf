// File > Print... and File > Export sheet as PDF...: the configuration sheet of what the editor
// shows, read back from the PDF with pdftotext. Dialogs are answered through the modal seam.
#include "tests/app/editorfixture.h"

#include "config/buildinfo.h"
#include "config/imagefile.h"
#include "papers/sitereport.h"
#include "tests/common/latin1namedfile.h"
#include "tests/papers/sitelogfixture.h"
#include "ui/frmwriteseries.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {
// A PDF's text as laid out (pdftotext), ligatures split and white space made single spaces, and
// its number of pages and their size in points (pdfinfo).
struct PdfContent
{
    // Whole-document text; empty text or a failure text from Run means that pdftotext failed.
    QString text;
    // Stays 0 when pdfinfo fails or prints no Pages line. A test relies on this to show that no
    // PDF was made.
    int pages = 0;
    // Size as pdfinfo prints it, with the paper name in parentheses cut off.
    QString pageSize;
};

// Runs a program to completion and returns its standard output decoded as UTF-8.
QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A start failure, a timeout under waitForFinished's default, or a nonzero exit yields a
    // "failed" text holding stderr, so later comparisons fail and show why.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page, as PdfContent's.
QStringList PageTexts(const QString &path, int pages)
{
    // Runs pdftotext once per page with -f and -l both set to that page. Pages are counted from 1.
    QStringList texts;
    for (int page = 1; page <= pages; ++page) {
        const QString number = QString::number(page);
        // "-" sends the text to standard output; NFKC splits ligatures, and simplified makes every
        // run of white space one space.
        texts.append(Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                                                      QStringLiteral("-l"), number, path, QStringLiteral("-")})
                         .normalized(QString::NormalizationForm_KC)
                         .simplified());
    }
    return texts;
}

PdfContent ReadPdf(const QString &path)
{
    // Reads the whole text with pdftotext, then the page count and size with pdfinfo.
    PdfContent pdf;
    pdf.text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                   .normalized(QString::NormalizationForm_KC)
                   .simplified();
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            pdf.pages = line.section(u':', 1).trimmed().toInt();
        if (line.startsWith(QLatin1String("Page size:")))
            pdf.pageSize = line.section(u':', 1).section(u'(', 0, 0).simplified();
    }
    return pdf;
}
} // namespace

class PapersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void export_sheet_as_pdf_data();
    void export_sheet_as_pdf();
    void print_on_the_paper_of_the_locale();
    void export_asks_before_replacing_data();
    void export_asks_before_replacing();
    void nothing_is_made_of_an_editor_that_cannot_be_converted();
    void site_report_as_pdf_data();
    void site_report_as_pdf();
    void site_report_printed();
    void site_report_refused_data();
    void site_report_refused();
    void names_not_valid_in_the_encoding_are_refused_data();
    void names_not_valid_in_the_encoding_are_refused();

private:
    // Builds the window in a language and opens the prepared work/site.vantiro in it.
    void start(const QString &languageCode);
    QString work(const QString &name) const { return m_home->path(QStringLiteral("work/") + name); }
    // Triggers the QAction with the given object name under the window.
    void trigger(const char *action);
    QString statusText() const { return m_window->StatusText(); }
    // Write series > Report... on the site log at path.
    void requestReport(const QString &path);

    std::unique_ptr<EditorFixture> m_home;
    std::unique_ptr<TfrmEdit> m_window;
    QList<QString> m_dialogs;                            // objectNames of the dialogs shown
    std::function<int(QDialog &dialog)> m_answerDialog;  // what a dialog is answered
    QStringList m_answers;                               // per message box: the button text
};

void PapersTest::init()
{
    m_home = std::make_unique<EditorFixture>();
    m_dialogs.clear();
    m_answers.clear();
    m_answerDialog = nullptr;
    // Records every dialog's object name, then answers with m_answerDialog, or rejects when it is
    // unset; cancelling is the default.
    m_home->answerDialog = [this](QDialog &dialog) {
        m_dialogs.append(dialog.objectName());
        return m_answerDialog ? m_answerDialog(dialog) : int(QDialog::Rejected);
    };
    // Message boxes take the queued button texts in order, and an empty string once the queue is
    // empty.
    m_home->answerMessage = [this](const QMessageBox &) { return m_answers.isEmpty() ? QString() : m_answers.takeFirst(); };
    // The work folder must exist before any file is saved into it.
    QVERIFY(QDir().mkpath(work(QString())));
}

void PapersTest::cleanup()
{
    m_window.reset();
    m_home.reset();
    // Print tests set LC_PAPER, and the process environment outlives the test function.
    qunsetenv("LC_PAPER");
}

// The window in a language, with the shipped default configuration given radio ID 2B4C opened as
// work/site.vantiro.
void PapersTest::start(const QString &languageCode)
{
    m_home->shipShippedData();
    m_home->setInstallLanguageCode(languageCode);
    m_window = m_home->createWindow();
    // Zero-initialised before the shipped default is loaded into it.
    ImageBytes image{};
    QVERIFY(LoadImageFile(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")), image));
    // The two radio ID bytes are set to 2B and 4C, the code the sheets are expected to show.
    image[MemoryMap::RadioId] = 0x2B;
    image[MemoryMap::RadioId + 1] = 0x4C;
    QVERIFY(SaveImageFile(work(QStringLiteral("site.vantiro")), image));
    // Loading from the work folder makes site.vantiro the window's file, which the sheet names and
    // whose name the save dialog offers.
    m_window->Files().LoadConfiguration(work(QStringLiteral("site.vantiro")));
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
}

void PapersTest::trigger(const char *action)
{
    auto *item = m_window->findChild<QAction *>(QString::fromLatin1(action));
    // A failed QVERIFY returns from this helper only, so the calling test goes on after the
    // failure is recorded.
    QVERIFY(item);
    item->trigger();
}

void PapersTest::export_sheet_as_pdf_data()
{
    QTest::addColumn<QString>("languageCode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("pageOne");

    // Per language: the expected status, texts somewhere on the sheet, and the page label at its
    // end.
    QTest::newRow("English") << "1033" << "Configuration sheet sheet.pdf saved."
                             << QStringList{"Configuration sheet", "Radio ID code 2B4C", "Product type VANTIRO Push Button",
                                            "site.vantiro (changed in the editor, not saved)", "Date",
                                            "Alarm types, linking", "Alarm type for a normal press Emergency call",
                                            "Group code 00000000 (Not linked)", "Serial number 74565",
                                            "Bytes no parameter holds (.. marks a parameter's byte)",
                                            "0x60 .. .. .. .. .. FF FF FF FF FF FF FF FF FF FF FF"}
                             << "Page 1 of 1";
    QTest::newRow("German") << "1031" << "Konfigurationsblatt sheet.pdf gespeichert."
                            << QStringList{"Konfigurationsblatt", "Funk-ID-Code 2B4C", "Produkttyp VANTIRO Drucktaster",
                                           "site.vantiro (im Editor geändert, nicht gespeichert)", "Datum",
                                           "Alarmarten, Verknüpfung", "Alarmart bei normalem Tastendruck Notruf",
                                           "Gruppencode 00000000 (Nicht verknüpft)", "Seriennummer 74565",
                                           "Bytes, die kein Parameter belegt",
                                           "0x60 .. .. .. .. .. FF FF FF FF FF FF FF FF FF FF FF"}
                            << "Seite 1 von 1";
}

// The sheet of the editor as it is, edits not yet saved among them, on one A4 page in the
// window's language; a name typed without .pdf gets it.
void PapersTest::export_sheet_as_pdf()
{
    QFETCH(QString, languageCode);
    QFETCH(QString, status);
    QFETCH(QStringList, texts);
    QFETCH(QString, pageOne);
    start(languageCode);
    // Edited and left unsaved, so the sheet must show the edit and mark the file as changed.
    m_window->findChild<QComboBox *>(QStringLiteral("cbbxAlarmTypeNormal"))->setCurrentIndex(2);
    QString preset;
    // Records the file name the save dialog offers, then picks a name without .pdf.
    m_answerDialog = [&](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        preset = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        files.selectFile(work(QStringLiteral("sheet")));
        return int(QDialog::Accepted);
    };
    trigger("mnuFileExportSheet");
    QCOMPARE(m_dialogs, QList<QString>{"sdlgSaveSheet"});
    // The offered name is the configuration's base name with .pdf added.
    QCOMPARE(preset, "site.pdf");
    QCOMPARE(statusText(), status);
    // The saved file has .pdf appended to the chosen name.
    const PdfContent pdf = ReadPdf(work(QStringLiteral("sheet.pdf")));
    QCOMPARE(pdf.pages, 1);
    // A4 in points.
    QCOMPARE(pdf.pageSize, "595 x 842 pts");
    // pdftotext spaces the narrow cells of the grid of bytes as it likes.
    const QString unspaced = QString(pdf.text).remove(u' ');
    for (const QString &text : texts)
        QVERIFY2(unspaced.contains(QString(text).remove(u' ')), qPrintable(text + " is not in: " + pdf.text));
    // The sheet begins with its title and the configuration's file name.
    QVERIFY2(pdf.text.startsWith(texts.first() + " - site.vantiro "), qPrintable(pdf.text));
    // The sheet ends with the program name, build version and page label.
    QVERIFY2(pdf.text.endsWith("VANTIRO Programmer " + BuildInfo::version() + ' ' + pageOne), qPrintable(pdf.text));
}

// Printing goes through Qt's print dialog; where the locale's paper is Letter, the page is.
void PapersTest::print_on_the_paper_of_the_locale()
{
    // Set before the window is made, so the locale's Letter paper is in force when printing.
    qputenv("LC_PAPER", "en_US.UTF-8");
    start(QStringLiteral("1033"));
    const QString printed = work(QStringLiteral("printed.pdf"));
    m_answerDialog = [&](QDialog &dialog) {
        // Output goes to a PDF file rather than a device, so the printout can be read back.
        QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFileName(printed);
        return int(QDialog::Accepted);
    };
    trigger("mnuFilePrint");
    QCOMPARE(m_dialogs, QList<QString>{"dlgPrint"});
    QCOMPARE(statusText(), "The configuration sheet was sent to " + printed + ".");
    const PdfContent pdf = ReadPdf(printed);
    QCOMPARE(pdf.pages, 1);
    // US Letter in points.
    QCOMPARE(pdf.pageSize, "612 x 792 pts");
    QVERIFY2(pdf.text.contains("Configuration sheet"), qPrintable(pdf.text));
    QVERIFY2(pdf.text.contains("Radio ID code 2B4C File site.vantiro"), qPrintable(pdf.text));

    // Cancelled, nothing is printed and nothing said.
    m_window->SetStatusText(QString());
    // With no answerer set, init's hook rejects the print dialog.
    m_answerDialog = nullptr;
    QFile::remove(printed);
    trigger("mnuFilePrint");
    QVERIFY(!QFile::exists(printed));
    QVERIFY(statusText().isEmpty());
    QVERIFY(m_home->messages.isEmpty());
}

void PapersTest::export_asks_before_replacing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("replaced");

    // Rows: the user agrees, the user declines, the file may not be written, and the folder is
    // missing.
    QTest::newRow("replace") << "old.pdf" << false << "Yes" << "The file old.pdf already exists. Do you want to replace it?"
                             << true;
    QTest::newRow("keep") << "old.pdf" << false << "No" << "The file old.pdf already exists. Do you want to replace it?"
                          << false;
    // No question is expected for this row, so its queued answer is empty; %1 in the message is
    // filled with the path below.
    QTest::newRow("read-only") << "old.pdf" << true << QString()
                               << "The configuration sheet could not be saved to %1: Permission denied" << false;
    QTest::newRow("missing folder") << "gone/new.pdf" << false << QString()
                                    << "The configuration sheet could not be saved to %1: No such file or directory"
                                    << false;
}

// An existing file is replaced only when it may be written and the user agrees; a sheet that
// cannot be saved says why, and the file stays as it was.
void PapersTest::export_asks_before_replacing()
{
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(bool, replaced);
    start(QStringLiteral("1033"));
    QFile old(work(QStringLiteral("old.pdf")));
    // The marker "old" is three bytes long. Checking this exact content later shows that the file
    // was left untouched.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    if (readOnly)
        QVERIFY(old.setPermissions(QFile::ReadOwner));
    const QString path = work(name);
    m_answerDialog = [&](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(path);
        return int(QDialog::Accepted);
    };
    // One answer is queued for the single message box expected.
    m_answers = {answer};
    m_window->SetStatusText(QString());
    trigger("mnuFileExportSheet");
    // Only one message may appear, either the question or the error.
    QCOMPARE(m_home->messageTexts(), QStringList{message.contains("%1") ? message.arg(path) : message});
    const PdfContent pdf = ReadPdf(path);
    // pdfinfo fails on "old" or on a missing file, so 0 pages shows that no PDF was written.
    QCOMPARE(pdf.pages, replaced ? 1 : 0);
    // A status is set only when the sheet was saved.
    QCOMPARE(statusText().isEmpty(), !replaced);
    // Skipped for the missing folder row, where no file exists.
    if (!replaced && QFile::exists(path)) {
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), "old");
    }
}

// The words a save uses when the editor holds counts it cannot store; no dialog, no file.
void PapersTest::nothing_is_made_of_an_editor_that_cannot_be_converted()
{
    start(QStringLiteral("1033"));
    // Both counts are set to 0, which the save cannot store.
    m_window->findChild<QLineEdit *>(QStringLiteral("edtMaxShortTx"))->setText(QStringLiteral("0"));
    m_window->findChild<QLineEdit *>(QStringLiteral("edtMaxLongTx"))->setText(QStringLiteral("0"));
    for (const char *action : {"mnuFileExportSheet", "mnuFilePrint"}) {
        // Cleared for each action, so each action is shown to raise exactly one message on its
        // own.
        m_home->messages.clear();
        trigger(action);
        // m_dialogs is not cleared, so this proves that neither action opened a dialog.
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(m_home->messages.size(), 1);
        QVERIFY2(m_home->messages.first().text.contains("50"), qPrintable(m_home->messageTexts().join('|')));
    }
}

void PapersTest::requestReport(const QString &path)
{
    TfrmWriteSeries &series = m_window->WriteSeriesDialog();
    series.edtLogFile->setText(path);
    // The button is enabled only while a log path is entered.
    QVERIFY(series.btnReport->isEnabled());
    series.btnReport->click();
}

void PapersTest::site_report_as_pdf_data()
{
    QTest::addColumn<QString>("languageCode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QStringList>("lastPage");
    // %3 is filled with the report's date and time pattern and %4 with the version; ".*" skips the
    // page's body.
    QTest::addColumn<QString>("pageOf");  // %1 this page, %2 all

    QTest::newRow("English") << "1033" << "Site report report.pdf saved."
                             << "No. Location"
                             << QStringList{"Transmitters 200", "Failed 21", "Not written 12"}
                             << QStringList{"Technician Customer Max Muster Date, signature Date, signature"}
                             << "Site report - Care home %3 .* VANTIRO Programmer %4 Page %1 of %2";
    QTest::newRow("German") << "1031" << "Anlagenbericht report.pdf gespeichert."
                            << "Nr. Einbauort"
                            << QStringList{"Sender 200", "Fehlgeschlagen 21", "Nicht geschrieben 12"}
                            << QStringList{"Techniker Kunde Max Muster Datum, Unterschrift Datum, Unterschrift"}
                            << "Anlagenbericht - Care home %3 .* VANTIRO Programmer %4 Seite %1 von %2";
}

// A site of 200 transmitters runs over several pages, each with the list's header at its top and
// the frame that ties it to its site and date; the title block comes first and the signatures
// last, in the window's language.
void PapersTest::site_report_as_pdf()
{
    QFETCH(QString, languageCode);
    QFETCH(QString, status);
    QFETCH(QString, header);
    QFETCH(QStringList, totals);
    QFETCH(QStringList, lastPage);
    QFETCH(QString, pageOf);
    start(languageCode);
    const QString log = work(QStringLiteral("Care home.csv"));
    // Two hundred units make the list run over several pages.
    QVERIFY(WriteSiteLog(log, SiteLogBytes(SiteUnits(200))));
    QString site;
    QString preset;
    m_answerDialog = [&](QDialog &dialog) {
        // The report dialog takes the preset site, a technician name and an Export click; the
        // result the click leaves on the dialog is returned.
        if (dialog.objectName() == u"dlgSiteReport") {
            site = dialog.findChild<QLineEdit *>(QStringLiteral("edtSite"))->text();
            dialog.findChild<QLineEdit *>(QStringLiteral("edtTechnician"))->setText(QStringLiteral("Max Muster"));
            dialog.findChild<QPushButton *>(QStringLiteral("btnExportReport"))->click();
            return dialog.result();
        }
        // Any other dialog is the save dialog, which receives a name without .pdf.
        auto &files = static_cast<QFileDialog &>(dialog);
        preset = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        files.selectFile(work(QStringLiteral("report")));
        return int(QDialog::Accepted);
    };
    requestReport(log);
    QCOMPARE(m_dialogs, (QList<QString>{"dlgSiteReport", "sdlgSaveReport"}));
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
    // The site is preset from the log's file name without its extension.
    QCOMPARE(site, "Care home");
    QVERIFY2(preset.startsWith("Care home - "), qPrintable(preset));
    QCOMPARE(statusText(), status);
    const QString pdfPath = work(QStringLiteral("report.pdf"));
    const PdfContent pdf = ReadPdf(pdfPath);
    // A4 in landscape, in points.
    QCOMPARE(pdf.pageSize, "842 x 595 pts");
    const QStringList pages = PageTexts(pdfPath, pdf.pages);
    int listed = 0;  // pages of the list
    for (const QString &page : pages) {
        // Only pages holding ", bed 1 " count as pages of the list.
        if (!page.contains(", bed 1 "))
            continue;
        ++listed;
        QVERIFY2(page.contains(header) && page.contains("CRC-32"), qPrintable(page));
    }
    QVERIFY2(listed >= 4, qPrintable(QString::number(listed)));
    // Every page tied to its site and date, numbered among all.
    const QString date = QDateTime::currentDateTime().toString("yyyy-MM-dd");
    for (int page = 1; page <= pages.size(); ++page) {
        // arg fills the lowest placeholder first, so the calls fill %1 to %4 in order. Page 2 of 5
        // must end in "Page 2 of 5" and begin with the site and a yyyy-MM-dd hh:mm time.
        const QRegularExpression frame('^' + pageOf.arg(page).arg(pages.size()).arg(QRegularExpression::escape(date) + " \\d\\d:\\d\\d")
                                                 .arg(QRegularExpression::escape(BuildInfo::version())) + '$');
        QVERIFY2(frame.match(pages.at(page - 1)).hasMatch(), qPrintable(pages.at(page - 1)));
    }
    // The first page carries the log's site, its time and its configuration file with checksum.
    QVERIFY2(pages.first().contains("Care home"), qPrintable(pages.first()));
    QVERIFY2(pages.first().contains("2024-05-17 09:00"), qPrintable(pages.first()));
    QVERIFY2(pages.first().contains("/site/ward.vantiro, CRC-32 0x89ABCDEF"), qPrintable(pages.first()));
    // The totals after the list, the places to sign last, on one page.
    const QString end = pages.mid(pages.size() - 2).join(u' ');
    for (const QString &text : totals)
        QVERIFY2(end.contains(text), qPrintable(text + " is not in: " + end));
    for (const QString &text : lastPage)
        QVERIFY2(pages.last().contains(text), qPrintable(text + " is not in: " + pages.last()));
}

// Printed, the report goes through Qt's print dialog, every page of it; the names typed last time
// are offered again.
void PapersTest::site_report_printed()
{
    start(QStringLiteral("1033"));
    const QString log = work(QStringLiteral("site.csv"));
    // Three units are enough for a printed report.
    QVERIFY(WriteSiteLog(log, SiteLogBytes(SiteUnits(3))));
    const QString printed = work(QStringLiteral("printed.pdf"));
    QStringList offered;
    // Records the technician name offered, types another, and clicks Print; the print dialog then
    // writes to a file.
    m_answerDialog = [&](QDialog &dialog) {
        if (dialog.objectName() == u"dlgSiteReport") {
            auto *technician = dialog.findChild<QLineEdit *>(QStringLiteral("edtTechnician"));
            offered.append(technician->text());
            technician->setText(QStringLiteral("Erika Muster"));
            dialog.findChild<QPushButton *>(QStringLiteral("btnPrintReport"))->click();
            return dialog.result();
        }
        static_cast<QPrintDialog &>(dialog).printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    };
    requestReport(log);
    QCOMPARE(m_dialogs, (QList<QString>{"dlgSiteReport", "dlgPrint"}));
    QCOMPARE(statusText(), "The site report was sent to " + printed + ".");
    const PdfContent pdf = ReadPdf(printed);
    QCOMPARE(pdf.pageSize, "842 x 595 pts");
    // The site is taken from the log's file name, site.csv.
    QVERIFY2(pdf.text.contains("Site site Configuration file /site/ward.vantiro"), qPrintable(pdf.text));
    QVERIFY2(pdf.text.contains("Technician Erika Muster"), qPrintable(pdf.text));

    // Cancelled, nothing is made and nothing said.
    m_window->SetStatusText(QString());
    // Cleared, so the cancelled run is checked on its own dialogs.
    m_dialogs.clear();
    // This answerer rejects the report dialog, so no print dialog may follow.
    m_answerDialog = [&](QDialog &dialog) {
        offered.append(dialog.findChild<QLineEdit *>(QStringLiteral("edtTechnician"))->text());
        return int(QDialog::Rejected);
    };
    requestReport(log);
    QCOMPARE(m_dialogs, QList<QString>{"dlgSiteReport"});
    // The first run offered the account's full name, and the second offers the name typed in the
    // first run.
    QCOMPARE(offered, QStringList({AccountFullName(), "Erika Muster"}));
    QVERIFY(statusText().isEmpty());
    QVERIFY(m_home->messages.isEmpty());
}

void PapersTest::site_report_refused_data()
{
    // A null array means no file is written at all.
    QTest::addColumn<QByteArray>("log");  // null: none
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << QByteArray() << "The site log %1 cannot be read: No such file or directory.";
    QTest::newRow("a site plan") << QByteArray("Location,Radio ID\r\nHall,0x0101\r\n")
                                 << "No site report can be made of %1: its first line is not the header of a site log "
                                    "of this program.";
    QTest::newRow("a radio ID made a number") << SiteLogBytes(SiteUnits(2)).replace("0x0101", "257")
                                              << "No site report can be made of %1: line 3 holds \"257\" where a "
                                                 "radio ID code belongs.";
}

// A log that cannot be read or used is named with the reason, before anything is asked; without a
// log named there is no report to ask for.
void PapersTest::site_report_refused()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, message);
    start(QStringLiteral("1033"));
    TfrmWriteSeries &series = m_window->WriteSeriesDialog();
    series.edtLogFile->clear();
    // With no log named, the report cannot be asked for.
    QVERIFY(!series.btnReport->isEnabled());
    const QString path = work(QStringLiteral("site.csv"));
    // A null log leaves the path missing.
    if (!log.isNull())
        QVERIFY(WriteSiteLog(path, log));
    requestReport(path);
    // The log is refused before the report dialog is shown.
    QVERIFY(m_dialogs.isEmpty());
    QCOMPARE(m_home->messageTexts(), QStringList{message.arg(path)});
}

void PapersTest::names_not_valid_in_the_encoding_are_refused_data()
{
    QTest::addColumn<QString>("way");
    // Four ways a chosen or named file can carry the name: two for the sheet and two for the
    // report.
    QTest::newRow("sheet exported") << "sheet";
    QTest::newRow("sheet printed to a file") << "print";
    QTest::newRow("report exported") << "report";
    QTest::newRow("report's site log") << "log";
}

// A chosen file whose name holds a Latin-1 byte comes with a replacement character in its place,
// which names another file: nothing is written under it, nor read from it, and nothing is said
// to be saved.
void PapersTest::names_not_valid_in_the_encoding_are_refused()
{
    QFETCH(QString, way);
    start(QStringLiteral("1033"));
    // For the log way, the file holds a usable site log, so only its name can be the reason it is
    // refused.
    const QByteArray old = way == "log" ? SiteLogBytes(SiteUnits(2)) : QByteArray("old");
    const Latin1NamedFile file(m_home->path(QStringLiteral("work")), old, way == "log" ? "caf\xE9.csv" : "caf\xE9.pdf");
    QVERIFY(file.made());
    // The name Qt reports for the file, with the replacement character in it.
    const QString seen = file.seen();
    const QString log = work(QStringLiteral("site.csv"));
    // A valid log is used for the report way, so only the chosen PDF name is at fault.
    QVERIFY(WriteSiteLog(log, SiteLogBytes(SiteUnits(2))));
    // The report dialog is exported; the print dialog or the save dialog is then given the decoded
    // name.
    m_answerDialog = [&](QDialog &dialog) {
        if (dialog.objectName() == u"dlgSiteReport") {
            dialog.findChild<QPushButton *>(QStringLiteral("btnExportReport"))->click();
            return dialog.result();
        }
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog))
            print->printer()->setOutputFileName(seen);
        else
            static_cast<QFileDialog &>(dialog).selectFile(seen);
        return int(QDialog::Accepted);
    };
    m_window->SetStatusText(QStringLiteral("before"));

    if (way == "sheet")
        trigger("mnuFileExportSheet");
    else if (way == "print")
        trigger("mnuFilePrint");
    else
        requestReport(way == "log" ? seen : log);

    // Exactly one message, the language file's text with the decoded name filled in.
    QCOMPARE(m_home->messageTexts(), QStringList{m_window->State().LangIni.Format("FILE", "MESSAGE-FILE_NAME_NN_NOT_IN_ENCODING", {seen})});
    // The dialogs each way opens before the refusal; a log is refused before any dialog.
    const QHash<QString, QList<QString>> dialogs{{"sheet", {"sdlgSaveSheet"}},
                                                 {"print", {"dlgPrint"}},
                                                 {"report", {"dlgSiteReport", "sdlgSaveReport"}},
                                                 {"log", {}}};
    QCOMPARE(m_dialogs, dialogs.value(way));
    QCOMPARE(statusText(), "before");
    // Nothing is created under the decoded name.
    QVERIFY(!QFileInfo::exists(seen));
    // The file with the Latin-1 byte in its name keeps its content.
    QCOMPARE(file.content(), old);
}

QTEST_MAIN(PapersTest)
#include "tst_papers.moc"
