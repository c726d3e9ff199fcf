#include "app/paperrendering.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {
constexpr qreal CssDpi = 96;
constexpr qreal PointsPerInch = 72;
constexpr qreal InchesPerMetre = 39.37007874;
// As the margin boxes of the papers' @page rule.
constexpr qreal FramePoints = 7;
const QColor FrameColour(0x60, 0x60, 0x60);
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
    document.setHtml(paper.Html());

    // The frame's lines take a band at the top and the foot of the printable area.
    QFont frameFont(QStringLiteral("sans-serif"));
    frameFont.setStyleHint(QFont::SansSerif);
    frameFont.setPointSizeF(FramePoints);
    const QFont font(frameFont, &cssPixels);
    const qreal line = QFontMetricsF(font, &cssPixels).height();
    const qreal band = line * 2;
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Point).size() * (CssDpi / PointsPerInch);
    const QSizeF page(area.width(), area.height() - 2 * band);
    document.setPageSize(page);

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
