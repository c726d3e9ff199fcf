#pragma once

#include "cli/terminal.h"
#include "model/parametervalues.h"

#include <QCommandLineOption>
#include <QJsonObject>

#include <initializer_list>

// --json: what a command prints as one JSON object instead of text. Every object carries
// "format": JsonFormat, which grows when a key changes its meaning or goes, so that a script can
// tell the shape it was written for; new keys may come without it.
inline constexpr int JsonFormat = 1;
extern const QCommandLineOption JsonOption;

// object with "format" added, indented, on stdout.
void PrintJson(Terminal &terminal, QJsonObject object);
// object with "format" added on one line of stdout: one of the objects a command prints as it goes.
void PrintJsonLine(Terminal &terminal, QJsonObject object);

// What PrintJson prints of object with an array under arrayKey, the array's items printed one a
// line as they come (Add) rather than kept (ChunkedOutput); Finish prints the rest of the object.
// For a list that may grow with the input.
class JsonArrayStream
{
public:
    // A member of an item: its name, and a text or null (a null QString).
    struct Member
    {
        const char *name;
        QString text;
    };

    JsonArrayStream(Terminal &terminal, QJsonObject object, const QString &arrayKey);
    // An object of these members, in the order given: the order of their names, as PrintJson
    // prints them. Written here rather than through QJsonObject, which took most of the time of a
    // long list.
    void Add(std::initializer_list<Member> item);
    void Finish();

private:
    ChunkedOutput m_output;
    QString m_end;  // what follows the last item
    bool m_empty = true;
};

// A parameter as {name, address, width}, and a value of it as {raw, value, text}.
QJsonObject ParameterJson(const Parameters::Parameter &parameter);
QJsonObject ShownJson(const Parameters::Shown &shown);
