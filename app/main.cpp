#include "app/errorreport.h"
#include "app/frmedit.h"

int main(int argc, char *argv[])
{
    VantiroApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VANTIRO Programmer"));
    TfrmEdit frmEdit(QApplication::arguments().mid(1));
    frmEdit.show();
    return app.exec();
}
