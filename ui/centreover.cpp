#include "ui/centreover.h"

#include <QWidget>
#include <QWindow>

namespace {
// The frame the window manager draws around widget's window; none before it has been shown.
QMargins frameMargins(const QWidget &widget)
{
    const QWindow *window = widget.windowHandle();
    return window ? window->frameMargins() : QMargins();
}
} // namespace

QPoint CentredFramePosition(const QRect &area, const QSize &frameSize)
{
    return {area.left() + (area.width() - frameSize.width()) / 2, area.top() + (area.height() - frameSize.height()) / 2};
}

void CentreOver(QWidget &own, const QWidget &window)
{
    const QMargins known = frameMargins(own);
    const QMargins frame = known.isNull() ? frameMargins(window) : known;
    QPoint corner = CentredFramePosition(window.frameGeometry(), own.size().grownBy(frame));
    // move() places the frame's corner, except on a window that exists but has not been shown:
    // not knowing its frame yet, Qt puts the client area's corner there.
    if (known.isNull() && own.testAttribute(Qt::WA_WState_Created))
        corner += QPoint(frame.left(), frame.top());
    own.move(corner);
}
