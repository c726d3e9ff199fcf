#pragma once

#include <QRect>
#include <QWidget>

// Places own centred over window: left = window left + (window width - own width) / 2, top
// likewise, halves truncated toward zero, no clamping to the screen.
inline void CentreOver(QWidget &own, const QWidget &window)
{
    const QRect area = window.frameGeometry();
    const QSize size = own.frameGeometry().size();
    own.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}
