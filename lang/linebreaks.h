#pragma once

#include <QString>

// The text with each line break as one "\n": the pairs "\r\n" and "\n\r" and a lone "\r" or
// "\n" are one break each. Texts written for other systems break lines with such pairs, which
// a Qt label would show as two breaks.
QString UnifyLineBreaks(const QString &text);
