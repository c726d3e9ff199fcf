#include "app/appwindows.h"
#include "app/errorreport.h"

#include <QIcon>

namespace {
QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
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
    const AppWindows windows = CreateAppWindows(QApplication::arguments().mid(1));
    windows.frmEdit->show();
    return app.exec();
}
