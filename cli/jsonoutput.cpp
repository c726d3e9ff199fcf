#include "cli/jsonoutput.h"

#include "cli/terminal.h"

#include <QJsonDocument>

const QCommandLineOption JsonOption(QStringLiteral("json"), QStringLiteral("Prints one JSON object instead of text."));

void PrintJson(Terminal &terminal, QJsonObject object)
{
    object.insert(QStringLiteral("format"), JsonFormat);
    terminal.Out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)).trimmed());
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
