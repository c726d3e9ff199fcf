#pragma once

// Reads a paper's HTML back as XML (which it must be: well formed whatever texts went in) into
// its title, headings and table rows, each row the texts of its cells:
//
//   const SheetContent sheet = ReadSheet(html);
//   QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
//   QCOMPARE(sheet.value("Radio ID code"), "2B4C");

#include "lang/listini.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>

// The texts of the language file at path, falling back on the shipped English file as the
// programs do.
inline std::unique_ptr<ListIni> PaperLanguage(const QString &path)
{
    auto texts = std::make_unique<ListIni>();
    texts->LoadLanguageFile(path);
    texts->SetFallback(ListIni::LoadFallback(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang")));
    return texts;
}

struct SheetContent
{
    QString error;
    QString title;
    QString style;
    QStringList headings;      // h1, h2, ... in order
    QList<QStringList> rows;   // every table row: the texts of its cells, trimmed; a table in a
                               // cell has rows of its own
    QString text;              // every text, spaced

    // The cell after the first label cell (the first, third, ... of a row of labels and values)
    // that says label; a null text when there is none.
    QString value(const QString &label) const
    {
        for (const QStringList &row : rows) {
            for (qsizetype i = 0; row.size() % 2 == 0 && i < row.size(); i += 2) {
                if (row.at(i) == label)
                    return row.at(i + 1);
            }
        }
        return {};
    }
};

inline SheetContent ReadSheet(const QString &html)
{
    SheetContent sheet;
    QXmlStreamReader xml(html);
    QList<QStringList> rows;  // the rows being read, innermost last
    QStringList cells;        // the cells being read, innermost last
    QString element;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            element = xml.name().toString();
            if (element == u"tr")
                rows.append(QStringList());
            else if (element == u"td" || element == u"th")
                cells.append(QString());
            break;
        case QXmlStreamReader::EndElement: {
            const QString name = xml.name().toString();
            if ((name == u"td" || name == u"th") && !cells.isEmpty() && !rows.isEmpty())
                rows.last().append(cells.takeLast().trimmed());
            else if (name == u"tr" && !rows.isEmpty())
                sheet.rows.append(rows.takeLast());
            element.clear();
            break;
        }
        case QXmlStreamReader::Characters: {
            const QString text = xml.text().toString();
            if (element == u"title")
                sheet.title += text;
            else if (element == u"style")
                sheet.style += text;
            else if (element.size() == 2 && element.startsWith(u'h') && element.at(1).isDigit())
                sheet.headings.append(text);
            if (!cells.isEmpty() && (element == u"td" || element == u"th"))
                cells.last() += text;
            if (element != u"style" && !xml.isWhitespace())
                sheet.text += text + u' ';
            break;
        }
        default: break;
        }
    }
    if (xml.hasError())
        sheet.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return sheet;
}
