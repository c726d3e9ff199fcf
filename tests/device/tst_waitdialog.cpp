/*
 * Checks the transmitter wait dialog on its own. Each test builds a TfrmReceiveRadio from a fresh
 * poll timer and an empty ListIni, then inspects its widgets in one of three states: just after
 * construction, after its texts are set, or after a picture kind is shown. The last test shows the
 * dialog modally and ends it from a single-shot timer in each way a dialog can close. It checks
 * that ShowModal turns each way into a WaitEnd and leaves the dialog hidden.
 */
#include "lang/listini.h"
#include "ui/frmreceiveradio.h"
#include "ui/modal.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class WaitDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyWithoutCloseBox();
    void actionTextTakesMostOfTheGroupWidth();
    void transmitterPictureByKind_data();
    void transmitterPictureByKind();
    void everyWayOutIsAnAnswer_data();
    void everyWayOutIsAnAnswer();
};

// With no texts loaded, the title, caption and action label stay empty and the frame has no close
// box. The standard picture already holds a pixmap while the ID picture holds none.
void WaitDialogTest::startsEmptyWithoutCloseBox()
{
    QTimer pollTimer;
    const ListIni texts;
    TfrmReceiveRadio dialog(pollTimer, texts);
    QCOMPARE(dialog.windowTitle(), QString());
    QCOMPARE(dialog.gbReceiveRadio->title(), QString());
    QCOMPARE(dialog.lblAction->text(), QString());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(dialog.size(), QSize(408, 230));
    QVERIFY(!dialog.imgTransmitter_STD->pixmap().isNull());
    QVERIFY(dialog.imgTransmitter_ID->pixmap().isNull());
}

void WaitDialogTest::actionTextTakesMostOfTheGroupWidth()
{
    QTimer pollTimer;
    const ListIni texts;
    TfrmReceiveRadio dialog(pollTimer, texts);
    dialog.SetTitle(QStringLiteral("Read"));
    dialog.SetGroupCaption(QStringLiteral("Waiting"));
    const QString text = QStringLiteral("Press the button on the transmitter again to read its configuration.");
    dialog.SetActionText(text);
    QCOMPARE(dialog.gbReceiveRadio->width(), 392);
    // The label gets 227 of the group's 392 pixels. The height check means a long text keeps the
    // full height it needs at that width instead of being cut.
    QCOMPARE(dialog.lblAction->width(), 227);
    QCOMPARE(dialog.lblAction->text(), text);
    QVERIFY(dialog.lblAction->height() >= dialog.lblAction->heightForWidth(227));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Read"));
    QCOMPARE(dialog.gbReceiveRadio->title(), QStringLiteral("Waiting"));
}

void WaitDialogTest::transmitterPictureByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("id");
    // Kinds 0 and 3 show neither picture, only 1 shows the standard one and only 2 shows the ID
    // one.
    QTest::newRow("0") << 0 << false << false;
    QTest::newRow("1") << 1 << true << false;
    QTest::newRow("2") << 2 << false << true;
    QTest::newRow("3") << 3 << false << false;
}

void WaitDialogTest::transmitterPictureByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, standard);
    QFETCH(bool, id);
    QTimer pollTimer;
    const ListIni texts;
    TfrmReceiveRadio dialog(pollTimer, texts);
    // isVisibleTo is measured against the dialog, which is never shown here, so plain isVisible
    // would be false for both pictures.
    dialog.ShowTransmitterPicture(WaitPrompt::Picture(kind));
    QCOMPARE(dialog.imgTransmitter_STD->isVisibleTo(&dialog), standard);
    QCOMPARE(dialog.imgTransmitter_ID->isVisibleTo(&dialog), id);
}

void WaitDialogTest::everyWayOutIsAnAnswer_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<WaitEnd>("end");
    QTest::newRow("abort button") << "abort" << WaitEnd::UserAborted;
    QTest::newRow("Escape") << "escape" << WaitEnd::UserAborted;
    QTest::newRow("window closed") << "close" << WaitEnd::UserAborted;
    QTest::newRow("done OK") << "ok" << WaitEnd::JobsDone;
    QTest::newRow("done Ignore") << "ignore" << WaitEnd::GaveUp;
    // The bare QDialog::done goes past any override in TfrmReceiveRadio, and it must still read as
    // an abort. The Ok and Ignore rows pass ModalResult codes through the dialog's own done.
    QTest::newRow("rejected") << "reject" << WaitEnd::UserAborted;
}

void WaitDialogTest::everyWayOutIsAnAnswer()
{
    QFETCH(QString, way);
    QFETCH(WaitEnd, end);
    QTimer pollTimer;
    const ListIni texts;
    TfrmReceiveRadio dialog(pollTimer, texts);
    // The timer is parented to the dialog and fires inside ShowModal's event loop, so each way out
    // happens while the modal wait runs. The reference capture holds because the test returns only
    // after ShowModal does.
    QTimer::singleShot(std::chrono::milliseconds(50), &dialog, [&] {
        if (way == u"abort")
            dialog.btbtnAbort->click();
        else if (way == u"escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (way == u"close")
            dialog.close();
        else if (way == u"ok")
            dialog.done(static_cast<int>(ModalResult::Ok));
        else if (way == u"ignore")
            dialog.done(static_cast<int>(ModalResult::Ignore));
        else
            dialog.QDialog::done(QDialog::Rejected);
    });
    QCOMPARE(dialog.ShowModal(), end);
    QVERIFY(!dialog.isVisible());
    // The abort button still carries its icon after the modal run has ended.
    QVERIFY(!dialog.btbtnAbort->icon().isNull());
}

QTEST_MAIN(WaitDialogTest)
#include "tst_waitdialog.moc"
