// The File menu of the main window; the commands themselves are FileCommands'.
#include "app/frmedit.h"


#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

void TfrmEdit::mnuFileNewClick(QObject *sender)
{
    m_fileCommands.New(qobject_cast<QAction *>(sender) != nullptr);
}

void TfrmEdit::mnuFileOpenClick()
{
    m_fileCommands.Open();
}

void TfrmEdit::mnuFileSaveClick()
{
    m_fileCommands.Save();
}

void TfrmEdit::mnuFileSaveAsClick()
{
    m_fileCommands.SaveAs();
}

void TfrmEdit::mnuFileChangeDefaultConfigClick()
{
    m_fileCommands.ChangeDefaultConfig();
}

void TfrmEdit::ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

void TfrmEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmEdit::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        paths.append(url.toLocalFile());
    event->acceptProposedAction();
    WindowCommand([&] { m_fileCommands.DropFiles(paths); });
}
