/*
 * Prints command results as JSON, each object tagged with "format". JsonArrayStream prints
 * PrintJson's indented text of the object around a placeholder array. The text before the array
 * goes out at construction, each item is written by hand as Add receives it, and the rest goes out
 * at Finish. Every part goes through the same ChunkedOutput, so Finish must follow the last Add.
 */
#include "cli/jsonoutput.h"

#include "cli/terminal.h"

#include <QJsonArray>
#include <QJsonDocument>

const QCommandLineOption JsonOption(QStringLiteral("json"), QStringLiteral("Prints one JSON object instead of text."));

namespace {
QString JsonText(const QJsonObject &object, QJsonDocument::JsonFormat layout = QJsonDocument::Indented)
{
    // Indented output ends with a newline, which trimmed removes.
    return QString::fromUtf8(QJsonDocument(object).toJson(layout)).trimmed();
}

// A JSON string in UTF-8: the quotation mark, the backslash and the control characters escaped.
void AppendJsonString(QByteArray &json, const QString &text)
{
    json += '"';
    for (const char byte : text.toUtf8()) {
        switch (byte) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (static_cast<unsigned char>(byte) < 0x20)
                json += "\\u00" + QByteArray::number(byte, 16).rightJustified(2, '0');
            else
                json += byte;
        }
    }
    json += '"';
}
} // namespace

void PrintJson(Terminal &terminal, QJsonObject object)
{
    object.insert(QStringLiteral("format"), JsonFormat);
    terminal.Out(JsonText(object));
}

void PrintJsonLine(Terminal &terminal, QJsonObject object)
{
    object.insert(QStringLiteral("format"), JsonFormat);
    terminal.Out(JsonText(object, QJsonDocument::Compact));
}

JsonArrayStream::JsonArrayStream(Terminal &terminal, QJsonObject object, const QString &arrayKey)
    : m_output(terminal)
{
    // The object as PrintJson prints it, with one item in the array that marks where the items go.
    object.insert(QStringLiteral("format"), JsonFormat);
    // QJsonObject sorts its keys, so the array's place is found in the printed text rather than
    // assumed.
    object.insert(arrayKey, QJsonArray{0});
    const QString whole = JsonText(object);
    const QString opening = u'"' + arrayKey + QStringLiteral("\": [\n");
    // items is the offset just past "[\n", where the first item goes.
    const qsizetype items = whole.indexOf(opening) + opening.size();
    m_output.Append(whole.first(items).toUtf8());
    // m_end starts at the newline after the placeholder item and runs through the closing bracket
    // and the rest of the object, plus one newline.
    m_end = whole.sliced(whole.indexOf(u'\n', items)) + u'\n';
}

// One item a line, two levels in: inside the object, inside the array.
void JsonArrayStream::Add(std::initializer_list<Member> item)
{
    // The eight spaces match the indentation of array items two levels deep in QJsonDocument's
    // four-space output.
    QByteArray json = m_empty ? "        {" : ",\n        {";
    m_empty = false;
    for (const Member &member : item) {
        if (json.back() != '{')
            json += ',';
        json += '"' + QByteArray(member.name) + "\":";
        if (member.text.isNull())
            json += "null";
        else
            AppendJsonString(json, member.text);
    }
    m_output.Append(json + '}');
}

void JsonArrayStream::Finish()
{
    // With no items, the leading newline is dropped so that no blank line stands between "[" and
    // "]".
    m_output.Append((m_empty ? m_end.sliced(1) : m_end).toUtf8());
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
