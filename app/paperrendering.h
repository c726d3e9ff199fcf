#pragma once

#include "papers/paperdocument.h"

#include <QPageLayout>

class QPagedPaintDevice;

// Qt's rendering of the papers onto a printer or into a PDF file.
namespace PaperRendering {

// The paper turned as given, with the margins the papers' @page rule gives.
QPageLayout PageLayout(Paper::Size size, Paper::Orientation orientation);

// Lays the paper's HTML out for the device's page size and margins, as a browser lays it out at 96
// dots per inch whatever the screen, and paints it page after page, each under a line with the
// paper's title and date and above one with the program and the page's number among all (what a
// browser puts into the page's margin boxes). False when the device refuses painting or the
// paper's spool cannot be read back.
bool Render(const Paper::Document &paper, QPagedPaintDevice &device);

} // namespace PaperRendering
