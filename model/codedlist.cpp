/*
 * Looks up entries of coded lists, where the code is what precedes the first '=' and the text what
 * follows it. Every lookup scans the list in order and takes the first match.
 */
#include "model/codedlist.h"

#include <algorithm>

namespace {

QStringView codePart(QStringView entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    // An entry without '=' has no code part, so its code reads as 0.
    return eq < 0 ? QStringView() : entry.first(eq);
}

QStringView textPart(QStringView entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    // An entry without '=', or with '=' first, has no text: "=Yes" gives an empty text.
    return eq <= 0 ? QStringView() : entry.sliced(eq + 1);
}

// A decimal integer with an optional sign; anything else, overflow included, reads as 0.
int codeValue(QStringView code)
{
    bool ok = false;
    const int value = code.toInt(&ok, 10);
    // Besides toInt succeeding, every character after an optional sign must be a digit 0 to 9.
    const bool plainDigits = !code.isEmpty()
        && std::all_of(code.begin() + ((code[0] == u'-' || code[0] == u'+') ? 1 : 0), code.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
    return ok && plainDigits ? value : 0;
}

} // namespace

namespace CodedList {

QStringList ListTexts(const QStringList &list)
{
    QStringList texts;
    texts.reserve(list.size());
    for (const QString &entry : list)
        texts.append(textPart(entry).toString());
    return texts;
}

int CodeOfText(const QStringList &list, const QString &text)
{
    for (const QString &entry : list) {
        if (textPart(entry) == text)
            return codeValue(codePart(entry));
    }
    return 0;
}

int IndexOfCode(const QStringList &list, int code)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Codes compare as values, so "07=x" is found for code 7.
        if (codeValue(codePart(list.at(i))) == code)
            return int(i);
    }
    return -1;
}

QString TextOfCode(const QStringList &list, int code)
{
    const QString wanted = QString::number(code);
    for (const QString &entry : list) {
        // Unlike IndexOfCode, the code text itself must equal the decimal form: "7=x" is found for
        // 7, "07=x" is not.
        if (codePart(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return textPart(entry).toString();
    }
    return {};
}

} // namespace CodedList
