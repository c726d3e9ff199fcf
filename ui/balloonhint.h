#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QWidget;

// The hint window of a few controls: a control's tooltip appears after the pointer has rested
// on it for ShowAfter and disappears after HideAfter. Controls without tooltip show nothing.
class BalloonHint : public QObject
{
public:
    static constexpr std::chrono::milliseconds ShowAfter{1000};
    // In the int milliseconds QToolTip takes.
    static constexpr std::chrono::duration<int, std::milli> HideAfter{5000};

    explicit BalloonHint(QObject *parent);
    void attach(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHint();

    QTimer m_showTimer;
    QPointer<QWidget> m_control;
};
