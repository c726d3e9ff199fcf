#include "app/filechooser.h"

#include "ui/modal.h"

#include <QFileDialog>
#include <QLineEdit>

namespace {
// QFileDialog ignores an empty name in selectFile(), so the name field is emptied directly.
void presetFileName(QFileDialog &dialog, const QString &name)
{
    if (!name.isEmpty()) {
        dialog.selectFile(name);
        return;
    }
    if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->clear();
}
} // namespace

std::optional<QString> ChooseFile(QFileDialog &dialog, const QString &title, const QString &filter,
                                  const QString &folder, const QString &name)
{
    dialog.setNameFilter(filter);
    dialog.setWindowTitle(title);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(folder);
    presetFileName(dialog, name);
    if (Modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}
