#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The frame every paper shares: one HTML document with its title, its paper size (a CSS @page
// rule, which browsers follow; the window gives its renderer the same size), what stands at the
// top and the foot of every page, one style, and the pieces papers are made of. Every text put in
// goes through Escaped; the markup is this file's.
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

// text with &, <, >, " and ' written as character references, and a control character (a NUL a
// spreadsheet or a broken write left in a log), which has no place in HTML, as the replacement
// character; tabs and line breaks stay white space.
QString Escaped(const QString &text);

// What stands on every page beside the paper's title (which names what it is of: the site, the
// file): at the top the date it was made, at the foot the program with its version and the page's
// number among all. A browser puts them into the page's margins (@page margin boxes); the window
// paints them.
struct PageFrame
{
    // Where pageOf takes the page's number and the number of pages.
    static constexpr QChar PageMark = QChar(0xE000);
    static constexpr QChar PagesMark = QChar(0xE001);

    QString date;
    QString program;
    QString pageOf;  // "Page <PageMark> of <PagesMark>" in the paper's language

    QString PageText(int page, int pages) const;
};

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
    // onto; each column as wide as the percentage of the page widths gives. Its rows (ListRow,
    // ListNote), which may be many, are made one by one; ListEnd closes it.
    void ListHead(const QStringList &header, const std::vector<int> &widths);
    static QString ListRow(const QStringList &cells);
    // A row of the list that says something across all of its columns.
    static QString ListNote(const QString &text, qsizetype columns);
    void ListEnd();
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

// Markup kept in a temporary file while a paper is made, so that a list as long as a site log
// never has to fit into memory.
class Spool
{
public:
    // False, with the system's reason in Error(), when no temporary file can be made.
    bool Open();
    bool Append(const QString &markup);
    // Gives what was appended to sink piece by piece; false when it cannot be read back or sink
    // refuses a piece.
    bool CopyTo(const std::function<bool(QByteArrayView)> &sink) const;
    QString Error() const { return m_error; }

private:
    mutable QTemporaryFile m_file;  // flushed before it is read back
    mutable QString m_error;
};

// A paper as made: its title (the PDF's, the browser's, the top of every page), the frame of its
// pages, how the page is turned (which the document's @page rule names too) and the HTML document:
// head, what a spool holds (if any) and tail, in this order.
struct Document
{
    QString title;
    PageFrame frame;
    Orientation orientation = Orientation::Portrait;
    QString head;
    std::shared_ptr<const Spool> spool;
    QString tail;

    // The document as UTF-8, piece by piece; false when sink refuses a piece or the spool cannot
    // be read (its Error() says why).
    bool WriteTo(const std::function<bool(QByteArrayView)> &sink) const;
    // The whole document, for a renderer that needs it in one piece; nothing when the spool cannot
    // be read back (its Error() says why).
    std::optional<QString> Html() const;
};
// The document of body, then what spool holds (if any), then after.
Document Compose(const QString &title, Size size, const PageFrame &frame, const Body &body,
                 Orientation orientation = Orientation::Portrait, std::shared_ptr<const Spool> spool = {},
                 const Body &after = Body());

} // namespace Paper
