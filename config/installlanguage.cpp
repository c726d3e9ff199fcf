/*
 * Reads the installer's language code from the system-wide native settings and never writes to
 * them.
 */
#include "config/installlanguage.h"

#include <QSettings>

QString ReadInstallLanguageCode()
{
    const QSettings installer(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("QELT"),
                              QStringLiteral("VANTIRO Programmer"));
    return installer.value(QStringLiteral("Install Language Code")).toString();
}
