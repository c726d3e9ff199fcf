#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Top-left corner of a frame of frameSize centred over area: left = area left + (area width -
// frame width) / 2, top likewise, halves truncated toward zero, no clamping to the screen.
QPoint CentredFramePosition(const QRect &area, const QSize &frameSize);

// Places own, frame included, centred over window's frame as the window manager draws them
// (title bar included). Until own has been on screen the window manager has not told its frame;
// the frame it gave window stands in, so a dialog's first showing lands where later ones do.
void CentreOver(QWidget &own, const QWidget &window);
