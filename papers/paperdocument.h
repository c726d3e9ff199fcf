#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The frame every paper shares: one HTML document with its title, its paper size (a CSS @page
// rule, which browsers follow; the window gives its renderer the same size) and one style, and
// the pieces papers are made of. Every text put in goes through Escaped; the markup is this file's.
namespace Paper {

enum class Size { A4, Letter };
// A paper whose lists have many columns is turned on its side.
enum class Orientation { Portrait, Landscape };

// The margin of every page, in the HTML's @page rule and where Qt lays out the page.
inline constexpr int MarginMm = 15;

// The paper of the user's locale (LC_ALL, LC_PAPER, LANG, as the C library reads them): Letter
// where the locale's paper is 8.5 x 11 in, else A4. A locale that is not installed is judged by
// its territory.
Size LocaleSize();
// The size's name in a CSS @page rule.
QString CssName(Size size);

// text with &, <, >, " and ' written as character references.
QString Escaped(const QString &text);

// Label and value rows of a two-column table.
using Rows = std::vector<std::pair<QString, QString>>;

// Rows under a caption row (none when the caption is empty).
struct FieldGroup
{
    QString caption;
    Rows rows;
};

// The markup of a paper's body, piece by piece.
class Body
{
public:
    void Heading(int level, const QString &text);
    // One table of labels and their values, group after group; its columns line up with those of
    // every other such table on the paper.
    void Fields(const std::vector<FieldGroup> &groups);
    // A table of fixed-width cells: a header row, then rows that each start with a header cell.
    void Grid(const QStringList &header, const std::vector<QStringList> &rows);
    // A list of rows under a header row, which is repeated at the top of every page the list runs
    // onto; each column as wide as the percentage of the page widths gives.
    void List(const QStringList &header, const std::vector<int> &widths, const std::vector<QStringList> &rows);
    // Two lists of labels and their values beside each other, in one table.
    void SideBySide(const Rows &left, const Rows &right);
    // Places to sign, side by side and kept together on one page: each with who signs and their
    // name above the space to sign in, and what goes on the line below it.
    void Signatures(const Rows &signers, const QString &onTheLine);
    void SmallPrint(const QString &text);
    void Append(const Body &other) { m_markup += other.m_markup; }

    const QString &Markup() const { return m_markup; }

private:
    QString m_markup;
};

// A paper as made: its title (the PDF's, the browser's), the whole HTML document and how the page
// is turned, which the document's @page rule names too.
struct Document
{
    QString title;
    QString html;
    Orientation orientation = Orientation::Portrait;
};
Document Compose(const QString &title, Size size, const Body &body, Orientation orientation = Orientation::Portrait);

} // namespace Paper
