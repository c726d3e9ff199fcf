/*
 * Makes one Qt file dialog per chooser the first time Choose runs, parents it to the window and
 * reuses it afterwards. Every call sets the filter, title, file mode, folder and preset name
 * again, so nothing carries over from the previous use except what the dialog keeps itself.
 */
#include "app/filechooser.h"

#include "ui/modal.h"

#include <QLineEdit>

namespace {
// QFileDialog ignores an empty name in selectFile(), so the name field is emptied directly.
void presetFileName(QFileDialog &dialog, const QString &name)
{
    if (!name.isEmpty()) {
        dialog.selectFile(name);
        return;
    }
    // The name field is found by its object name; if it is not found, the previous name simply
    // stays.
    if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->clear();
}
} // namespace

FileChooser::FileChooser(QWidget &parent, const char *objectName, QFileDialog::AcceptMode mode)
    : m_parent(parent), m_objectName(objectName), m_mode(mode)
{
}

std::optional<QString> FileChooser::Choose(const QString &title, const QString &filter, const QString &folder,
                                           const QString &name)
{
    // As a child of m_parent the dialog is deleted with the window, so the chooser never deletes
    // it itself.
    if (!m_dialog) {
        m_dialog = new QFileDialog(&m_parent);
        m_dialog->setObjectName(QLatin1String(m_objectName));
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        m_dialog->setAcceptMode(m_mode);
    }
    QFileDialog &dialog = *m_dialog;
    dialog.setNameFilter(filter);
    dialog.setWindowTitle(title);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(folder);
    presetFileName(dialog, name);
    if (Modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection or an empty path is treated as a cancel.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}
