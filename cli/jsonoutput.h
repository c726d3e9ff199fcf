#pragma once

#include "model/parametervalues.h"

#include <QCommandLineOption>
#include <QJsonObject>

class Terminal;

// --json: what a command prints as one JSON object instead of text. Every object carries
// "format": JsonFormat, which grows when a key changes its meaning or goes, so that a script can
// tell the shape it was written for; new keys may come without it.
inline constexpr int JsonFormat = 1;
extern const QCommandLineOption JsonOption;

// object with "format" added, indented, on stdout.
void PrintJson(Terminal &terminal, QJsonObject object);
// object with "format" added on one line of stdout: one of the objects a command prints as it goes.
void PrintJsonLine(Terminal &terminal, QJsonObject object);

// A parameter as {name, address, width}, and a value of it as {raw, value, text}.
QJsonObject ParameterJson(const Parameters::Parameter &parameter);
QJsonObject ShownJson(const Parameters::Shown &shown);
