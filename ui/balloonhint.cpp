/*
 * Filters the Enter, Leave and ToolTip events of attached controls. Enter remembers the control
 * and starts a single-shot timer whose timeout shows that control's tooltip at the pointer. Leave
 * stops the timer and hides any tooltip. The platform's ToolTip event is swallowed, so only this
 * timing applies. All attached controls share the one timer and the one remembered control.
 */
#include "ui/balloonhint.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

BalloonHint::BalloonHint(QObject *parent) : QObject(parent)
{
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(ShowAfter);
    m_showTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_showTimer, &QTimer::timeout, this, &BalloonHint::showHint);
}

void BalloonHint::attach(QWidget *control)
{
    control->installEventFilter(this);
}

bool BalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_control = qobject_cast<QWidget *>(watched);
        m_showTimer.start();
        break;
    case QEvent::Leave:
        m_showTimer.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        return true;  // the platform's own timing does not apply here
    default:
        break;
    }
    return false;
}

void BalloonHint::showHint()
{
    // m_control is a QPointer, so a control destroyed before the timeout leaves it null, and
    // nothing is shown.
    if (m_control && !m_control->toolTip().isEmpty())
        QToolTip::showText(QCursor::pos(), m_control->toolTip(), m_control, {}, HideAfter.count());
}
