/*
 * Shows the critical error box, and sends every dispatched event through the guarded runner so
 * that an error escaping a handler is reported over the active window.
 */
#include "app/errorreport.h"

#include "ui/modal.h"

#include <QMessageBox>

void ErrorReport::show(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorReportBox"));
    Modal::exec(box);
}

bool VantiroApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    ErrorReport::guarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
