#include "papers/paperdocument.h"

#include <QByteArray>

#include <algorithm>
#include <clocale>
#include <cstdint>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

namespace {
// Where the paper is 8.5 x 11 in (the Unicode CLDR's list of US-Letter territories).
const QStringList LetterTerritories = QStringLiteral("BZ CA CL CO CR GT MX NI PA PH PR SV US VE").split(u' ');
constexpr int LetterHeightMm = 279;

// The locale name the C library takes the paper from.
QByteArray PaperLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

// "en_US.UTF-8@euro" -> "US".
QString Territory(const QByteArray &locale)
{
    const QString name = QString::fromLatin1(locale).section(u'.', 0, 0).section(u'@', 0, 0);
    return name.section(u'_', 1, 1).toUpper();
}

const char *StyleSheet = R"(
body { font-family: sans-serif; font-size: 8.5pt; }
h1 { font-size: 14pt; margin-top: 0; margin-bottom: 4pt; }
h2 { font-size: 10pt; margin-top: 6pt; margin-bottom: 2pt; }
table.fields, table.grid { border-collapse: collapse; }
table.fields td, table.fields th, table.grid td, table.grid th { border: 1px solid #a0a0a0; padding: 1px 3px; }
th.caption { background-color: #e6e6e6; text-align: left; }
td.label { color: #303030; }
td.value { font-weight: bold; }
table.grid td, table.grid th { font-family: monospace; font-size: 7.5pt; text-align: center; }
table.grid th { background-color: #e6e6e6; }
p.small { font-size: 7pt; color: #606060; margin-top: 4pt; }
table.list { border-collapse: collapse; }
table.list thead { display: table-header-group; }
table.list td, table.list th { border: 1px solid #a0a0a0; padding: 1px 3px; font-size: 7pt; text-align: left; vertical-align: top; }
table.list th { background-color: #e6e6e6; }
p.gap { margin-top: 12pt; }
td.signer { font-weight: bold; }
td.signline { border-top: 1px solid #000000; font-size: 7pt; color: #606060; }
)";

QString Cell(const QString &tag, const QString &text, const QString &attributes = {})
{
    return u'<' + tag + attributes + u'>' + Paper::Escaped(text) + QStringLiteral("</") + tag + u'>';
}
} // namespace

namespace Paper {

Size LocaleSize()
{
#if defined(__GLIBC__)
    if (locale_t locale = ::newlocale(LC_PAPER_MASK, "", locale_t(0))) {
        const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
        ::freelocale(locale);
        return height == LetterHeightMm ? Size::Letter : Size::A4;
    }
#endif
    return LetterTerritories.contains(Territory(PaperLocaleName())) ? Size::Letter : Size::A4;
}

QString CssName(Size size)
{
    return size == Size::Letter ? QStringLiteral("letter") : QStringLiteral("A4");
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

void Body::Heading(int level, const QString &text)
{
    const QString tag = u'h' + QString::number(level);
    m_markup += u'<' + tag + u'>' + Escaped(text) + QStringLiteral("</") + tag + QStringLiteral(">\n");
}

void Body::Fields(const std::vector<FieldGroup> &groups)
{
    m_markup += QStringLiteral("<table class=\"fields\" width=\"100%\" cellspacing=\"0\">\n");
    for (const FieldGroup &group : groups) {
        if (!group.caption.isEmpty())
            m_markup += QStringLiteral("<tr><th class=\"caption\" colspan=\"2\">") + Escaped(group.caption)
                        + QStringLiteral("</th></tr>\n");
        for (const auto &[label, value] : group.rows)
            m_markup += QStringLiteral("<tr><td class=\"label\" width=\"55%\">") + Escaped(label)
                        + QStringLiteral("</td><td class=\"value\">") + Escaped(value) + QStringLiteral("</td></tr>\n");
    }
    m_markup += QStringLiteral("</table>\n");
}

void Body::Grid(const QStringList &header, const std::vector<QStringList> &rows)
{
    m_markup += QStringLiteral("<table class=\"grid\" cellspacing=\"0\">\n<tr>");
    for (const QString &cell : header)
        m_markup += QStringLiteral("<th>") + Escaped(cell) + QStringLiteral("</th>");
    m_markup += QStringLiteral("</tr>\n");
    for (const QStringList &row : rows) {
        m_markup += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < row.size(); ++i) {
            const QString tag = i == 0 ? QStringLiteral("th") : QStringLiteral("td");
            m_markup += u'<' + tag + u'>' + Escaped(row.at(i)) + QStringLiteral("</") + tag + u'>';
        }
        m_markup += QStringLiteral("</tr>\n");
    }
    m_markup += QStringLiteral("</table>\n");
}

void Body::List(const QStringList &header, const std::vector<int> &widths, const std::vector<QStringList> &rows)
{
    // Qt repeats a table's thead rows on every page; browsers do for display: table-header-group.
    m_markup += QStringLiteral("<table class=\"list\" width=\"100%\" cellspacing=\"0\">\n<thead><tr>");
    for (qsizetype i = 0; i < header.size(); ++i) {
        const std::size_t column = std::size_t(i);
        m_markup += Cell(QStringLiteral("th"), header.at(i),
                         column < widths.size() ? QStringLiteral(" width=\"") + QString::number(widths[column]) + QStringLiteral("%\"")
                                                : QString());
    }
    m_markup += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const QStringList &row : rows) {
        m_markup += QStringLiteral("<tr>");
        for (const QString &cell : row)
            m_markup += Cell(QStringLiteral("td"), cell);
        m_markup += QStringLiteral("</tr>\n");
    }
    m_markup += QStringLiteral("</tbody>\n</table>\n");
}

void Body::SideBySide(const Rows &left, const Rows &right)
{
    const auto cells = [](const Rows &rows, std::size_t i) {
        const auto &[label, value] = i < rows.size() ? rows[i] : Rows::value_type();
        return QStringLiteral("<td class=\"label\">") + Escaped(label) + QStringLiteral("</td><td class=\"value\">")
               + Escaped(value) + QStringLiteral("</td>");
    };
    m_markup += QStringLiteral("<table class=\"fields\" width=\"100%\" cellspacing=\"0\">\n");
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i)
        m_markup += QStringLiteral("<tr>") + cells(left, i) + cells(right, i) + QStringLiteral("</tr>\n");
    m_markup += QStringLiteral("</table>\n");
}

void Body::Signatures(const Rows &signers, const QString &onTheLine)
{
    // One row of the outer table, which a page break does not divide.
    constexpr int GapPercent = 10;
    const int count = std::max(int(signers.size()), 1);
    const QString width = QStringLiteral(" width=\"") + QString::number((100 - GapPercent * (count - 1)) / count)
                          + QStringLiteral("%\"");
    m_markup += QStringLiteral("<p class=\"gap\">&#160;</p>\n<table width=\"100%\" cellspacing=\"0\">\n<tr>");
    for (std::size_t i = 0; i < signers.size(); ++i) {
        if (i > 0)
            m_markup += QStringLiteral("<td width=\"") + QString::number(GapPercent) + QStringLiteral("%\"></td>");
        const auto &[signer, name] = signers[i];
        // Line breaks make the space to sign in, as Qt does not pad a cell at its foot.
        m_markup += QStringLiteral("<td") + width + QStringLiteral("><table width=\"100%\" cellspacing=\"0\">\n<tr>")
                    + Cell(QStringLiteral("td"), signer, QStringLiteral(" class=\"signer\"")) + QStringLiteral("</tr>\n<tr><td>")
                    + Escaped(name) + QStringLiteral("<br/><br/><br/><br/></td></tr>\n<tr>")
                    + Cell(QStringLiteral("td"), onTheLine, QStringLiteral(" class=\"signline\""))
                    + QStringLiteral("</tr>\n</table></td>");
    }
    m_markup += QStringLiteral("</tr>\n</table>\n");
}

void Body::SmallPrint(const QString &text)
{
    m_markup += QStringLiteral("<p class=\"small\">") + Escaped(text) + QStringLiteral("</p>\n");
}

Document Compose(const QString &title, Size size, const Body &body, Orientation orientation)
{
    const QString page = CssName(size) + (orientation == Orientation::Landscape ? QStringLiteral(" landscape") : QString());
    return {title,
            QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>") + Escaped(title)
                + QStringLiteral("</title>\n<style>\n@page { size: ") + page + QStringLiteral("; margin: ") + QString::number(MarginMm) + QStringLiteral("mm; }")
                + QLatin1String(StyleSheet) + QStringLiteral("</style>\n</head>\n<body>\n") + body.Markup()
                + QStringLiteral("</body>\n</html>\n"),
            orientation};
}

} // namespace Paper
