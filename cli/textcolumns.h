#pragma once

#include <QString>

// The pieces of the tool's text tables.

// value in upper-case hexadecimal, digits wide with leading zeros.
QString Hex(int value, int digits);
// An image address: "0x2D".
QString Address(int address);
// The columns a text takes on a terminal: a combining mark none, an East Asian wide or full-width
// character two.
qsizetype DisplayWidth(const QString &text);
// text padded to width columns, or followed by one space where it is as wide or wider.
QString Column(const QString &text, qsizetype width);
