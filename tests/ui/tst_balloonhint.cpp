/*
 * Checks that BalloonHint, once attached, swallows the platform's own tooltip event, shows the
 * control's tool tip only after the pointer has rested for at least BalloonHint::ShowAfter, and
 * hides it again when the pointer leaves.
 */
#include "ui/balloonhint.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QTest>
#include <QToolTip>

class Balloon : public QObject
{
    Q_OBJECT

private slots:
    void shows_the_hint_after_resting_and_hides_on_leave();
};

void Balloon::shows_the_hint_after_resting_and_hides_on_leave()
{
    QComboBox control;
    control.setToolTip("Hint");
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    BalloonHint hint(&control);
    hint.attach(&control);

    QHelpEvent platformTip(QEvent::ToolTip, {1, 1}, control.mapToGlobal(QPoint(1, 1)));
    QVERIFY(QCoreApplication::sendEvent(&control, &platformTip));  // the platform's timing does not apply
    QVERIFY(!QToolTip::isVisible());

    // The timer starts before the enter event, so the elapsed time covers the whole rest before
    // the hint appears.
    QElapsedTimer rested;
    rested.start();
    QEnterEvent enter({1, 1}, {1, 1}, control.mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(&control, &enter);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(std::chrono::milliseconds(rested.elapsed()) >= BalloonHint::ShowAfter);
    QCOMPARE(QToolTip::text(), "Hint");

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&control, &leave);
    QTRY_VERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(Balloon)
#include "tst_balloonhint.moc"
