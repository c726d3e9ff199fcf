#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// The hint window of a few controls: a control's tooltip appears after the pointer has rested
// on it for ShowAfterMs and disappears after HideAfterMs. Controls without tooltip show nothing.
class BalloonHint : public QObject
{
public:
    static constexpr int ShowAfterMs = 1000;
    static constexpr int HideAfterMs = 5000;

    explicit BalloonHint(QObject *parent);
    void attach(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHint();

    QTimer m_showTimer;
    QPointer<QWidget> m_control;
};
