#pragma once

#include <QString>

#include <optional>

class QFileDialog;

// Shows a file dialog of the window through the modal seam, with a title, one name filter
// ("description (*.ext)"), a folder and a preset name (an empty name empties the name field).
// Names that do not exist come back too, and nothing is asked before one is replaced: the
// command asks its own questions. The chosen path, or nothing when the user cancelled.
std::optional<QString> ChooseFile(QFileDialog &dialog, const QString &title, const QString &filter,
                                  const QString &folder, const QString &name);
