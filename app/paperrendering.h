#pragma once

#include "papers/paperdocument.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

// Qt's rendering of the papers' HTML onto a printer or into a PDF file.
namespace PaperRendering {

// The paper turned as given, with the margins the papers' @page rule gives.
QPageLayout PageLayout(Paper::Size size, Paper::Orientation orientation);

// Lays html out for the device's page size and margins, as a browser lays it out at 96 dots per
// inch whatever the screen, and paints it page after page. False when the device refuses painting.
bool Render(const QString &html, QPagedPaintDevice &device);

} // namespace PaperRendering
