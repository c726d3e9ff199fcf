/*
 * Writes diagnostic lines, unquoted, to a category whose debug messages start disabled.
 */
#include "link/debuglog.h"

Q_LOGGING_CATEGORY(vantiroDebug, "vantiro.debug", QtWarningMsg)

void DebugOutput(const QString &line)
{
    qCDebug(vantiroDebug).noquote() << line;
}
