#include "app/errorreport.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    VantiroApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VANTIRO Programmer"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VANTIRO Programmer"));
    window.show();
    return app.exec();
}
