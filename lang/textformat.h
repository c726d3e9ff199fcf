#pragma once

#include <QString>
#include <QStringList>

// Expands a translator-written pattern: "%s" takes the next value, "%0:s", "%1:s", ... take
// the value with that index (and make the value after it the next one, so "%1:s %s" shows
// values 1 and 2), "%%" gives "%"; the type letter may also be "S". Everything else is copied literally, in one pass,
// so inserted values are never expanded again. A malformed specifier or a missing value
// throws CommandError.
QString FormatText(const QString &pattern, const QStringList &values);

// The indices of the values a pattern takes, one per placeholder in order of appearance
// ("%s %0:s" gives 0, 0). A malformed specifier throws CommandError.
QList<int> PatternValueIndices(const QString &pattern);
