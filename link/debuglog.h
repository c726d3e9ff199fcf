#pragma once

#include <QLoggingCategory>
#include <QString>

// Diagnostic lines for technicians and tests (category "vantiro.debug"; enable with
// QT_LOGGING_RULES="vantiro.debug.debug=true"). Tests capture them with a message handler.
Q_DECLARE_LOGGING_CATEGORY(vantiroDebug)

void DebugOutput(const QString &line);
