#pragma once

#include "app/filechooser.h"
#include "papers/paperdocument.h"

#include <QString>
#include <QStringList>

#include <optional>

class EditorHost;
class FileCommands;
class QWidget;
struct ProgrammerState;

// File > Print... and File > Export sheet as PDF...: the configuration sheet of what the editor
// shows (papers/configurationsheet), in the language in use, on the locale's paper, rendered by
// Qt onto a printer or into a PDF file. A failure ends in a message with its reason.
class PaperCommands
{
public:
    // window: the parent of the print and file dialogs.
    PaperCommands(EditorHost &host, ProgrammerState &state, FileCommands &files, QWidget &window);

    void Print();
    void ExportSheet();

private:
    // The sheet of the editor; nothing when the editor holds what it cannot convert (said so).
    std::optional<Paper::Document> MakeSheet();
    QString Text(const char *section, const char *key, const QStringList &values = {}) const;
    std::optional<QString> ChoosePdfFile();
    bool MayReplace(const QString &path);

    EditorHost &m_host;
    ProgrammerState &m_state;
    FileCommands &m_files;
    QWidget &m_window;
    FileChooser sdlgSaveSheet;
};
