#include "app/appwindows.h"
#include "app/errorreport.h"
#include "config/folderowner.h"

#include <QIcon>

namespace {
// The sizes a window manager shows in title bars, task bars and switchers. Qt decodes every size
// of a window icon as the window is shown; the larger pictures (the 256 pixel one alone takes
// as long as all others together) come from the icon theme through the desktop entry.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/pictures/vantiro-programmer-%1.png").arg(size), QSize(size, size));
    return icon;
}
} // namespace

int main(int argc, char *argv[])
{
    VantiroApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VANTIRO Programmer"));
    app.setDesktopFileName(QStringLiteral("vantiro-programmer"));
    app.setWindowIcon(ApplicationIcon());
    int status = 0;
    {
        const AppWindows windows = CreateAppWindows(QApplication::arguments().mid(1));
        windows.frmEdit->show();
        status = app.exec();
    }
    // The windows took their file dialogs with them, and those their last write of Qt's settings.
    GiveQtSettingsToFolderOwner();
    return status;
}
