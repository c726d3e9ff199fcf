#include "app/paperrendering.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace {
constexpr qreal CssDpi = 96;
constexpr qreal PointsPerInch = 72;
constexpr qreal InchesPerMetre = 39.37007874;
// As the margin boxes of the papers' @page rule.
constexpr qreal FramePoints = 7;
const QColor FrameColour(0x60, 0x60, 0x60);

// Qt divides a table between two pages wherever its content reaches the end of one; a paper's
// last table (the places to sign, the bytes no parameter holds) is one piece that is moved whole
// to the next page instead where it fits on one, as browsers do for the style's break-inside.
void KeepLastTableTogether(QTextDocument &document)
{
    QTextTable *last = nullptr;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            last = table;
    }
    if (!last)
        return;
    const QRectF box = document.documentLayout()->frameBoundingRect(last);
    const qreal page = document.pageSize().height();
    if (box.height() > page || std::floor(box.top() / page) == std::floor((box.bottom() - 1) / page))
        return;
    QTextTableFormat format = last->format();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    last->setFormat(format);
}
} // namespace

namespace PaperRendering {

QPageLayout PageLayout(Paper::Size size, Paper::Orientation orientation)
{
    const QPageSize page(size == Paper::Size::Letter ? QPageSize::Letter : QPageSize::A4);
    const auto turned = orientation == Paper::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(page, turned, QMarginsF(Paper::MarginMm, Paper::MarginMm, Paper::MarginMm, Paper::MarginMm), QPageLayout::Millimeter);
}

bool Render(const Paper::Document &paper, QPagedPaintDevice &device)
{
    // Laid out on a device of 96 dots per inch, the lengths of the style sheet (px) and of the
    // fonts (pt) keep their CSS meaning, on any screen.
    QImage cssPixels(1, 1, QImage::Format_RGB32);
    cssPixels.setDotsPerMeterX(qRound(CssDpi * InchesPerMetre));
    cssPixels.setDotsPerMeterY(qRound(CssDpi * InchesPerMetre));
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&cssPixels);
    document.setDocumentMargin(0);
    const std::optional<QString> html = paper.Html();
    if (!html)
        return false;
    document.setHtml(*html);

    // The frame's lines take a band at the top and the foot of the printable area.
    // Sized in CSS pixels, which the painter's scale turns into the device's.
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(FramePoints * CssDpi / PointsPerInch));
    const qreal line = QFontMetricsF(font, &cssPixels).height();
    const qreal band = line * 2;
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Point).size() * (CssDpi / PointsPerInch);
    const QSizeF page(area.width(), area.height() - 2 * band);
    document.setPageSize(page);
    KeepLastTableTogether(document);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.width() / area.width(), device.height() / area.height());
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        const QRectF shown(QPointF(0, i * page.height()), page);
        painter.save();
        painter.translate(0, band - shown.top());
        document.drawContents(&painter, shown);
        painter.restore();

        painter.setFont(font);
        painter.setPen(FrameColour);
        const QRectF top(0, 0, area.width(), line);
        const QRectF foot(0, area.height() - line, area.width(), line);
        painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, paper.title);
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, paper.frame.date);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, paper.frame.program);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, paper.frame.PageText(i + 1, pages));
    }
    return painter.end();
}

} // namespace PaperRendering
