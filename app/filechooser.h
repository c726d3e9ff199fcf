#pragma once

#include <QFileDialog>
#include <QString>

#include <memory>
#include <optional>

// A file dialog of a window (Qt's own, not the desktop's), made the first time it is shown and
// kept for the rest of the run, so that it remembers its size and history. Making one lists a
// folder, reads the file types and loads icons: work a start-up must not wait for.
class FileChooser
{
public:
    FileChooser(QWidget &parent, const char *objectName, QFileDialog::AcceptMode mode);

    // Shows the dialog through the modal seam, with a title, one name filter ("description
    // (*.ext)"), a folder and a preset name (an empty name empties the name field). Names that do
    // not exist come back too, and nothing is asked before one is replaced: the command asks its
    // own questions. The chosen path, or nothing when the user cancelled.
    std::optional<QString> Choose(const QString &title, const QString &filter, const QString &folder,
                                  const QString &name);

private:
    QWidget &m_parent;
    const char *m_objectName;
    QFileDialog::AcceptMode m_mode;
    QFileDialog *m_dialog = nullptr;  // a child of m_parent once made
};
