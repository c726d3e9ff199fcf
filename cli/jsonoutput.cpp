#include "cli/jsonoutput.h"

#include "cli/terminal.h"

#include <QJsonDocument>

const QCommandLineOption JsonOption(QStringLiteral("json"), QStringLiteral("Prints one JSON object instead of text."));

namespace {
void Print(Terminal &terminal, QJsonObject object, QJsonDocument::JsonFormat layout)
{
    object.insert(QStringLiteral("format"), JsonFormat);
    terminal.Out(QString::fromUtf8(QJsonDocument(object).toJson(layout)).trimmed());
}
} // namespace

void PrintJson(Terminal &terminal, QJsonObject object)
{
    Print(terminal, std::move(object), QJsonDocument::Indented);
}

void PrintJsonLine(Terminal &terminal, QJsonObject object)
{
    Print(terminal, std::move(object), QJsonDocument::Compact);
}

QJsonObject ParameterJson(const Parameters::Parameter &parameter)
{
    return {{QStringLiteral("name"), QLatin1String(parameter.name)},
            {QStringLiteral("address"), parameter.address},
            {QStringLiteral("width"), parameter.width}};
}

QJsonObject ShownJson(const Parameters::Shown &shown)
{
    return {{QStringLiteral("raw"), shown.raw},
            {QStringLiteral("value"), QJsonValue::fromVariant(shown.value)},
            {QStringLiteral("text"), shown.text.isEmpty() ? QJsonValue() : QJsonValue(shown.text)}};
}
