#include "app/paperrendering.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace {
constexpr qreal CssDpi = 96;
constexpr qreal PointsPerInch = 72;
constexpr qreal InchesPerMetre = 39.37007874;
} // namespace

namespace PaperRendering {

QPageLayout PageLayout(Paper::Size size, Paper::Orientation orientation)
{
    const QPageSize page(size == Paper::Size::Letter ? QPageSize::Letter : QPageSize::A4);
    const auto turned = orientation == Paper::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(page, turned, QMarginsF(Paper::MarginMm, Paper::MarginMm, Paper::MarginMm, Paper::MarginMm), QPageLayout::Millimeter);
}

bool Render(const QString &html, QPagedPaintDevice &device)
{
    // Laid out on a device of 96 dots per inch, the lengths of the style sheet (px) and of the
    // fonts (pt) keep their CSS meaning, on any screen.
    QImage cssPixels(1, 1, QImage::Format_RGB32);
    cssPixels.setDotsPerMeterX(qRound(CssDpi * InchesPerMetre));
    cssPixels.setDotsPerMeterY(qRound(CssDpi * InchesPerMetre));
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&cssPixels);
    document.setDocumentMargin(0);
    document.setHtml(html);
    const QSizeF page = device.pageLayout().paintRect(QPageLayout::Point).size() * (CssDpi / PointsPerInch);
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.width() / page.width(), device.height() / page.height());
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        const QRectF shown(QPointF(0, i * page.height()), page);
        painter.save();
        painter.translate(0, -shown.top());
        document.drawContents(&painter, shown);
        painter.restore();
    }
    return painter.end();
}

} // namespace PaperRendering
