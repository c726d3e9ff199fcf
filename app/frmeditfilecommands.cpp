// The File menu of the main window; the commands themselves are FileCommands' and PaperCommands'.
#include "app/frmedit.h"
#include "ui_frmedit.h"

#include "lang/textformat.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

void TfrmEdit::mnuFileNewClick(QObject *sender)
{
    // New is told whether the sender is a menu action. A null sender or any other object gives
    // false.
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

void TfrmEdit::mnuFileRecentClick(QObject *sender)
{
    // The action's data holds the full path that RefreshRecentMenu stored. The menu is rebuilt
    // afterwards in every case, so it shows the list as OpenRecent left it.
    if (auto *item = qobject_cast<QAction *>(sender))
        m_fileCommands.OpenRecent(item->data().toString());
    RefreshRecentMenu();
}

void TfrmEdit::mnuFileRecentClearClick()
{
    m_fileCommands.ClearRecent();
    RefreshRecentMenu();
}

void TfrmEdit::mnuFilePrintClick()
{
    m_paperCommands.Print();
}

void TfrmEdit::mnuFileExportSheetClick()
{
    m_paperCommands.ExportSheet();
}

void TfrmEdit::RefreshRecentMenu()
{
    QMenu *menu = ui->mnuFileRecent;
    // An item may be the one being triggered: it goes once that is over.
    for (QAction *item : menu->actions()) {
        // Everything but Clear goes, the old separator included, because a new separator is
        // inserted on every refresh.
        if (item != ui->mnuFileRecentClear) {
            menu->removeAction(item);
            item->setParent(nullptr);
            // The triggered item may still be running its signal, so it is detached now and
            // deleted only once control returns to the event loop.
            item->deleteLater();
        }
    }
    const QStringList paths = m_recent.Paths();
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    // Each item is inserted before this separator, so the items keep the order of m_recent.Paths()
    // and Clear stays last.
    QAction *end = menu->insertSeparator(ui->mnuFileRecentClear);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QFileInfo file(paths[i]);
        // The name says which configuration it is; the folder only where two share a name.
        QString shown = names[i];
        // Names are compared across all entries. For example, /a/x.cfg and /b/x.cfg become "x.cfg
        // (/a)" and "x.cfg  (/b)", while a unique name is shown bare.
        if (names.count(names[i]) > 1)
            shown += QStringLiteral("  (") + QDir::toNativeSeparators(file.absolutePath()) + u')';
        if (!file.exists())
            shown = FormatText(m_state.LangIni.GetText(QStringLiteral("MENU"), QStringLiteral("FILE-RECENT-MISSING_NN")),
                               {shown});
        // The number is the item's key; an "&" of the name stays a character.
        auto *item = new QAction(u'&' + QString::number(i + 1) + u' ' + shown.replace(u'&', QStringLiteral("&&")), menu);
        item->setObjectName(QStringLiteral("mnuFileRecent_") + QString::number(i + 1));
        item->setData(paths[i]);
        item->setToolTip(QDir::toNativeSeparators(paths[i]));
        menu->insertAction(end, item);
        // The item passes itself as sender, so the click handler reads the path from its data.
        connect(item, &QAction::triggered, this, [this, item] { WindowCommand([this, item] { mnuFileRecentClick(item); }); });
    }
    // With no entries the whole submenu is disabled.
    menu->setEnabled(!paths.isEmpty());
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
    // toLocalFile gives an empty string for a URL that is not a local file, so such paths reach
    // DropFiles empty.
    for (const QUrl &url : event->mimeData()->urls())
        paths.append(url.toLocalFile());
    event->acceptProposedAction();
    // The drop is accepted before the command runs, so it counts as accepted even when
    // WindowCommand ignores it during a device operation.
    WindowCommand([&] { m_fileCommands.DropFiles(paths); });
}
