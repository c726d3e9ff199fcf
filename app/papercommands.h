#pragma once

#include "app/filechooser.h"
#include "lang/devicewording.h"
#include "papers/paperdocument.h"

#include <QString>
#include <QStringList>

#include <optional>

class EditorHost;
class FileCommands;
class QWidget;
class SiteReportRows;
struct PaperWording;
struct ProgrammerState;

// The papers of the window, in the language in use, on the locale's paper, rendered by Qt onto a
// printer or into a PDF file: File > Print... and File > Export sheet as PDF... (the configuration
// sheet of what the editor shows, papers/configurationsheet) and Write series > Report... (the
// site report of a site log, papers/sitereport). A failure ends in a message with its reason.
class PaperCommands
{
public:
    // window: the parent of the sheet's print and file dialogs.
    PaperCommands(EditorHost &host, ProgrammerState &state, FileCommands &files, QWidget &window);

    void Print();
    void ExportSheet();
    // Reads the site log at logPath, asks for the site's and the technician's names and whether to
    // print the report or export it as PDF, and does so; its dialogs show over the window over (the
    // Write series dialog, always the same).
    void SiteReport(const QString &logPath, QWidget &over);

private:
    // The sheet of the editor; nothing when the editor holds what it cannot convert (said so).
    std::optional<Paper::Document> MakeSheet();
    // Reads the site log into rows; false when it cannot be read or used (said so).
    bool ReadLog(const QString &logPath, SiteReportRows &rows);
    // Asks for the report's site and technician, and whether to print or export it: the answer of
    // the dialog (PrintReport, ExportReport, else nothing).
    int AskReportDetails(QString &site, QString &technician, QWidget &over);
    QString Text(const char *section, const char *key, const QStringList &values = {}) const;
    QString Text(const TextKey &key, const QStringList &values = {}) const
    {
        return Text(key.section, key.key, values);
    }
    void PrintPaper(const Paper::Document &paper, const PaperWording &wording, QWidget &over);
    // Exports paper to a PDF file chosen in chooser, which proposes name in folder.
    void ExportPaper(const Paper::Document &paper, const PaperWording &wording, FileChooser &chooser,
                     const QString &folder, const QString &name);

    EditorHost &m_host;
    ProgrammerState &m_state;
    FileCommands &m_files;
    QWidget &m_window;
    FileChooser sdlgSaveSheet;
    std::optional<FileChooser> sdlgSaveReport;  // over the Write series dialog, once it has been shown
    std::optional<QString> m_technician;  // as last typed
};
