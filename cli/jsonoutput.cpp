#include "cli/jsonoutput.h"

#include "cli/terminal.h"

#include <QJsonArray>
#include <QJsonDocument>

const QCommandLineOption JsonOption(QStringLiteral("json"), QStringLiteral("Prints one JSON object instead of text."));

namespace {
QString Indented(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)).trimmed();
}
} // namespace

void PrintJson(Terminal &terminal, QJsonObject object)
{
    object.insert(QStringLiteral("format"), JsonFormat);
    terminal.Out(Indented(object));
}

JsonArrayStream::JsonArrayStream(Terminal &terminal, QJsonObject object, const QString &arrayKey)
    : m_output(terminal)
{
    // The object as PrintJson prints it, with one item in the array that marks where the items go.
    object.insert(QStringLiteral("format"), JsonFormat);
    object.insert(arrayKey, QJsonArray{0});
    const QString whole = Indented(object);
    const QString opening = u'"' + arrayKey + QStringLiteral("\": [\n");
    const qsizetype items = whole.indexOf(opening) + opening.size();
    m_output.Append(whole.first(items));
    m_end = whole.sliced(whole.indexOf(u'\n', items)) + u'\n';
}

void JsonArrayStream::Add(const QJsonObject &item)
{
    if (!m_empty)
        m_output.Append(QStringLiteral(",\n"));
    m_empty = false;
    // Two levels in: inside the object, inside the array.
    m_output.Append(QStringLiteral("        ") + Indented(item).replace(u'\n', QStringLiteral("\n        ")));
}

void JsonArrayStream::Finish()
{
    m_output.Append(m_end);
    m_output.Flush();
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
