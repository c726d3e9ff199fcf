#include "app/appwindows.h"
#include "app/errorreport.h"

int main(int argc, char *argv[])
{
    VantiroApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VANTIRO Programmer"));
    const AppWindows windows = CreateAppWindows(QApplication::arguments().mid(1));
    windows.frmEdit->show();
    return app.exec();
}
