/*
 * Builds the printable HTML of a paper. Body gathers markup section by section, escaping every
 * text it takes, and Compose places it in a head that holds the @page rule and the style sheet,
 * ahead of a tail that closes the document. A document may also carry a Spool, a file of markup
 * appended elsewhere, which WriteTo streams between head and tail so that long lists need not sit
 * in memory; Html collects the same bytes into one string. LocaleSize picks Letter or A4 from the
 * C library's paper height, or else from the territory named by the locale environment variables.
 */
#include "papers/paperdocument.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <clocale>
#include <cstdint>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

namespace {
// Where the paper is 8.5 x 11 in (the Unicode CLDR's list of US-Letter territories).
const QStringList LetterTerritories = QStringLiteral("BZ CA CL CO CR GT MX NI PA PH PR SV US VE").split(u' ');
// The paper height, in millimetres, that LocaleSize takes for Letter; any other height counts as
// A4.
constexpr int LetterHeightMm = 279;

// The locale name the C library takes the paper from.
QByteArray PaperLocaleName()
{
    // Checked in the C library's order of precedence, LC_ALL over LC_PAPER over LANG; a variable
    // set to empty is passed over like an unset one.
    for (const char *variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty())
            return name;
    }
    // Empty when none is set, which gives an empty territory and so A4.
    return {};
}

// "en_US.UTF-8@euro" -> "US".
QString Territory(const QByteArray &locale)
{
    // Encoding and modifier are cut off before the territory is taken, and a name with no
    // underscore, such as "C", gives an empty territory.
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
table.grid, table.signatures { break-inside: avoid; page-break-inside: avoid; }
)";

// Neither XML nor HTML takes it: C0 controls but tab and line breaks, DEL and C1, noncharacters.
bool IsControl(QChar c)
{
    // Qt holds text as UTF-16 code units, so each half of a surrogate pair is tested on its own
    // and passes.
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || (code >= 0x7F && code <= 0x9F)
           || code == 0xFFFE || code == 0xFFFF;
}

// text as a CSS string: the characters that could end it, the style element or the document's
// markup (which must stay well-formed XML) as escapes, control characters replaced.
QString CssString(const QString &text)
{
    QString css(u'"');
    for (const QChar c : text) {
        // Backslash, both quotes, the angle brackets and the ampersand each become a CSS
        // hexadecimal escape ended by a space, so '<' becomes "\3c ". None of them can then close
        // the string or the style element or break the XML form of the markup.
        if (IsControl(c))
            css += QChar::ReplacementCharacter;
        else if (QStringView(u"\\\"'<>&").contains(c))
            css += u'\\' + QString::number(c.unicode(), 16) + u' ';
        else
            css += c;
    }
    return css + u'"';
}

// The page-of words as CSS content: the strings between the marks and the page counters at them.
QString PageCounters(const QString &pageOf)
{
    QString content;
    QString text;
    // Text between marks goes out as one quoted string, and only when it is not empty, so
    // neighbouring marks give no empty strings.
    const auto flush = [&] {
        if (!text.isEmpty())
            content += CssString(text) + u' ';
        text.clear();
    };
    for (const QChar c : pageOf) {
        // For pageOf = "Page ", PageMark, " of ", PagesMark, the content is "Page " counter(page)
        // " of " counter(pages).
        if (c == Paper::PageFrame::PageMark || c == Paper::PageFrame::PagesMark) {
            flush();
            content += c == Paper::PageFrame::PageMark ? QStringLiteral("counter(page) ") : QStringLiteral("counter(pages) ");
        } else {
            text += c;
        }
    }
    flush();
    // Drops the space left after the last item.
    return content.trimmed();
}

// The @page rule: the paper, its margins and what stands in them on every page.
QString PageRule(const QString &title, Paper::Size size, Paper::Orientation orientation, const Paper::PageFrame &frame)
{
    // The CSS paper name, with " landscape" after it when turned, such as "A4 landscape".
    const QString page = Paper::CssName(size) + (orientation == Paper::Orientation::Landscape ? QStringLiteral(" landscape") : QString());
    const auto box = [](const char *where, const QString &content) {
        return QStringLiteral("  @") + QLatin1String(where) + QStringLiteral(" { content: ") + content
               + QStringLiteral("; font-family: sans-serif; font-size: 7pt; color: #606060; }\n");
    };
    // The margin boxes sit inside the @page block; title and date go in as CSS strings rather than
    // markup, hence CssString and not Escaped.
    return QStringLiteral("@page { size: ") + page + QStringLiteral("; margin: ") + QString::number(Paper::MarginMm)
           + QStringLiteral("mm;\n") + box("top-left", CssString(title)) + box("top-right", CssString(frame.date))
           + box("bottom-left", CssString(frame.program)) + box("bottom-right", PageCounters(frame.pageOf))
           + QStringLiteral("}");
}

QString Cell(const QString &tag, const QString &text, const QString &attributes = {})
{
    // Tag and attributes go in as given; only the text is escaped.
    return u'<' + tag + attributes + u'>' + Paper::Escaped(text) + QStringLiteral("</") + tag + u'>';
}
} // namespace

namespace Paper {

Size LocaleSize()
{
#if defined(__GLIBC__)
    // A locale for LC_PAPER alone, built from the environment (the empty name); when that fails,
    // the environment variables are read directly instead.
    if (locale_t locale = ::newlocale(LC_PAPER_MASK, "", locale_t(0))) {
        // glibc returns this numeric item as an integer held in the pointer itself, not as text,
        // hence the cast back through intptr_t.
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
    // toHtmlEscaped covers <, >, & and double quotes; the single quote is added so the text may
    // also stand inside a single-quoted attribute. Entities hold no control characters, so
    // replacing those afterwards cannot spoil them.
    QString escaped = text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
    std::replace_if(escaped.begin(), escaped.end(), IsControl, QChar(QChar::ReplacementCharacter));
    return escaped;
}

QString PageFrame::PageText(int page, int pages) const
{
    QString text;
    // The marks of the page rule filled with numbers: for page 2 of 5, PageMark gives "2" and
    // PagesMark "5", and every other character is copied.
    for (const QChar c : pageOf) {
        if (c == PageMark)
            text += QString::number(page);
        else if (c == PagesMark)
            text += QString::number(pages);
        else
            text += c;
    }
    return text;
}

void Body::Heading(int level, const QString &text)
{
    // The style sheet sizes only h1 and h2; level is not checked.
    const QString tag = u'h' + QString::number(level);
    m_markup += u'<' + tag + u'>' + Escaped(text) + QStringLiteral("</") + tag + QStringLiteral(">\n");
}

void Body::Fields(const std::vector<FieldGroup> &groups)
{
    m_markup += QStringLiteral("<table class=\"fields\" width=\"100%\" cellspacing=\"0\">\n");
    for (const FieldGroup &group : groups) {
        // A group with an empty caption gets no caption row, so its rows follow the previous
        // group's in the same table.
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
            // Each row's first cell is a header cell, which the style sheet shades like the column
            // header.
            const QString tag = i == 0 ? QStringLiteral("th") : QStringLiteral("td");
            m_markup += u'<' + tag + u'>' + Escaped(row.at(i)) + QStringLiteral("</") + tag + u'>';
        }
        m_markup += QStringLiteral("</tr>\n");
    }
    m_markup += QStringLiteral("</table>\n");
}

void Body::ListHead(const QStringList &header, const std::vector<int> &widths)
{
    // Qt repeats a table's thead rows on every page; browsers do for display: table-header-group.
    m_markup += QStringLiteral("<table class=\"list\" width=\"100%\" cellspacing=\"0\">\n<thead><tr>");
    // Columns beyond the widths given get no width attribute.
    for (qsizetype i = 0; i < header.size(); ++i) {
        const std::size_t column = std::size_t(i);
        m_markup += Cell(QStringLiteral("th"), header.at(i),
                         column < widths.size() ? QStringLiteral(" width=\"") + QString::number(widths[column]) + QStringLiteral("%\"")
                                                : QString());
    }
    // The table is left open. ListRow and ListNote return their markup instead of adding it, so
    // their rows reach the document only where the caller puts them, and ListEnd must follow to
    // close tbody and table.
    m_markup += QStringLiteral("</tr></thead>\n<tbody>\n");
}

QString Body::ListRow(const QStringList &cells)
{
    // Made once for every row of a log: grown once rather than cell by cell.
    constexpr qsizetype MarkupPerCell = 24;
    qsizetype length = 0;
    for (const QString &cell : cells)
        length += cell.size() + MarkupPerCell;
    QString row;
    // The estimate is doubled to leave room for the entities that escaping adds.
    row.reserve(length * 2);
    row += QStringLiteral("<tr>");
    for (const QString &cell : cells)
        row += Cell(QStringLiteral("td"), cell);
    return row + QStringLiteral("</tr>\n");
}

QString Body::ListNote(const QString &text, qsizetype columns)
{
    // columns becomes the colspan, so the note spans the whole list when it equals the header's
    // column count.
    return QStringLiteral("<tr>")
           + Cell(QStringLiteral("td"), text, QStringLiteral(" colspan=\"") + QString::number(columns) + u'"')
           + QStringLiteral("</tr>\n");
}

void Body::ListEnd()
{
    m_markup += QStringLiteral("</tbody>\n</table>\n");
}

void Body::SideBySide(const Rows &left, const Rows &right)
{
    const auto cells = [](const Rows &rows, std::size_t i) {
        // The shorter side is padded with empty label and value cells, so every row keeps four
        // cells.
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
    // One row of the outer table, which a page break is not to divide.
    constexpr int GapPercent = 10;
    // With no signers, count is 1, so the division below stays defined; the row then has no cells.
    const int count = std::max(int(signers.size()), 1);
    // Cells share what the gaps leave: three signers give (100 - 2 * 10) / 3 = 26 percent each,
    // the integer division dropping the remainder.
    const QString width = QStringLiteral(" width=\"") + QString::number((100 - GapPercent * (count - 1)) / count)
                          + QStringLiteral("%\"");
    m_markup += QStringLiteral("<p class=\"gap\">&#160;</p>\n<table class=\"signatures\" width=\"100%\" cellspacing=\"0\">\n<tr>");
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

bool Spool::Open()
{
    // On failure the reason is kept in m_error, as in Append and CopyTo.
    if (m_file.open())
        return true;
    m_error = m_file.errorString();
    return false;
}

bool Spool::Append(const QString &markup)
{
    const QByteArray bytes = markup.toUtf8();
    // A short write counts as a failure.
    if (m_file.write(bytes) == bytes.size())
        return true;
    m_error = m_file.errorString();
    return false;
}

bool Spool::CopyTo(const std::function<bool(QByteArrayView)> &sink) const
{
    // Read through a file of its own, which leaves the spool's own position where it is.
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        return false;
    }
    QFile spooled(m_file.fileName());
    if (!spooled.open(QIODevice::ReadOnly)) {
        m_error = spooled.errorString();
        return false;
    }
    // Copies in 64 KiB pieces into one reused buffer, so the spool never has to fit in memory at
    // once; only the first got bytes are passed on.
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = spooled.read(piece.data(), piece.size());
        if (got < 0) {
            m_error = spooled.errorString();
            return false;
        }
        if (got == 0)
            return true;
        // A sink returning false stops the copy without setting m_error, which keeps whatever it
        // held before.
        if (!sink(QByteArrayView(piece.constData(), got)))
            return false;
    }
}

bool Document::WriteTo(const std::function<bool(QByteArrayView)> &sink) const
{
    // Stops at the first failure, so the tail is not written after a failing sink or spool; a
    // document without a spool goes straight from head to tail.
    return sink(head.toUtf8()) && (!spool || spool->CopyTo(sink)) && sink(tail.toUtf8());
}

std::optional<QString> Document::Html() const
{
    QByteArray html;
    // This sink always accepts, so only a failing spool copy makes Html return nothing.
    if (!WriteTo([&html](QByteArrayView bytes) {
            html.append(bytes);
            return true;
        }))
        return std::nullopt;
    return QString::fromUtf8(html);
}

Document Compose(const QString &title, Size size, const PageFrame &frame, const Body &body, Orientation orientation,
                 std::shared_ptr<const Spool> spool, const Body &after)
{
    // The spool is moved in, so the document shares ownership of it with any other holder; head
    // and tail are filled below.
    Document document{title, frame, orientation, {}, std::move(spool), {}};
    // The body's markup is copied into head at this point, so later additions to body do not reach
    // the document; after's markup is likewise copied into tail, ahead of the closing tags.
    document.head = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>") + Escaped(title)
                    + QStringLiteral("</title>\n<style>\n") + PageRule(title, size, orientation, frame)
                    + QLatin1String(StyleSheet) + QStringLiteral("</style>\n</head>\n<body>\n") + body.Markup();
    document.tail = after.Markup() + QStringLiteral("</body>\n</html>\n");
    return document;
}

} // namespace Paper
