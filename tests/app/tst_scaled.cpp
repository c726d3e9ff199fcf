// The windows at 200 % on a 1920 x 1080 screen (960 x 540 in Qt's scaled pixels) and on a laptop's
// 1366 x 768 beside it: each fits its screen, the editor scrolls where the screen is too small for
// it, and no two controls overlap at a window's least size.
#include "editorfixture.h"

#include "app/papercommands.h"
#include "tests/papers/sitelogfixture.h"
#include "ui/langmessagedlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>

#include <optional>

namespace {
// Sizes in device pixels. With Scale 2, the desk screen is 960 x 540 in Qt's scaled pixels and the
// laptop is 683 x 384.
constexpr QSize Screen(1920, 1080);
constexpr QSize Laptop(1366, 768);
constexpr double Scale = 2;

// Only leaf-like widgets and group boxes count. Containers such as tab widgets and scroll areas
// hold other controls and would always overlap them.
bool IsControl(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QGroupBox *>(w);
}

// Visible controls of one parent whose places overlap.
QStringList Overlapping(const QWidget &window)
{
    QStringList found;
    QList<const QWidget *> controls;
    // Hidden controls, such as those on a page that is not current, are skipped, so each tab page
    // must be made current to be checked. Child widgets that are windows of their own are left out
    // too.
    for (const QWidget *w : window.findChildren<QWidget *>())
        if (IsControl(w) && w->isVisible() && !w->isWindow())
            controls.append(w);
    // Each pair is compared once (k > i). geometry() is in the parent's coordinates, so only
    // siblings are compared. Each hit is reported as "name/name".
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype k = i + 1; k < controls.size(); ++k)
            if (controls[i]->parentWidget() == controls[k]->parentWidget()
                && controls[i]->geometry().intersects(controls[k]->geometry()))
                found.append(controls[i]->objectName() + u'/' + controls[k]->objectName());
    return found;
}

// Formats a rectangle as "x,y wxh" for failure messages.
QString Describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class Scaled : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void screen_is_scaled();
    void main_window_fits_and_scrolls_data();
    void main_window_fits_and_scrolls();
    void dialogs_fit_data();
    void dialogs_fit();

private:
    void start(const QString &language, const QStringList &arguments = {});
    // Checks window as shown, at its least size: within the screen, no overlapping controls.
    void checkShown(QWidget &window);

    std::unique_ptr<EditorFixture> m_home;
    // Points into the AppWindows owned by the fixture, so it is valid only while m_home lives.
    AppWindows *m_windows = nullptr;
};

void Scaled::init()
{
    m_home = std::make_unique<EditorFixture>();
}

void Scaled::cleanup()
{
    m_home.reset();
}

void Scaled::start(const QString &language, const QStringList &arguments)
{
    m_windows = &m_home->startApp(language, arguments);
    // Waiting for exposure makes the screen and the geometry real before any check reads them.
    QVERIFY(QTest::qWaitForWindowExposed(m_windows->frmEdit.get()));
}

void Scaled::checkShown(QWidget &window)
{
    // The least size is the larger of minimumSize and minimumSizeHint in each direction. The frame
    // geometry, title bar included, must lie inside the screen's available area.
    window.resize(window.minimumSize().expandedTo(window.minimumSizeHint()));
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(window.objectName() + ": " + Describe(window.frameGeometry()) + " on " + Describe(screen)));
    // QTRY_ retries while the layouts settle through events after the resize.
    QTRY_VERIFY2(Overlapping(window).isEmpty(), qPrintable(Overlapping(window).join(", ")));
}

void Scaled::screen_is_scaled()
{
    // The screens come from the configuration file main() writes. 1920 x 1080 / 2 = 960 x 540, and
    // there are two screens.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), Screen / Scale);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), Scale);
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void Scaled::main_window_fits_and_scrolls_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("laptop");
    // These switches show extra diagnostic controls, which make the editor larger.
    const QStringList diagnostic{"-debug_view_all", "-debug_write_product"};
    QTest::newRow("English") << "1033" << QStringList{} << false;
    QTest::newRow("German") << "1031" << QStringList{} << false;
    QTest::newRow("German, diagnostic controls") << "1031" << diagnostic << false;
    QTest::newRow("English, laptop") << "1033" << QStringList{} << true;
    QTest::newRow("German, diagnostic controls, laptop") << "1031" << diagnostic << true;
}

void Scaled::main_window_fits_and_scrolls()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(bool, laptop);
    start(language, arguments);
    TfrmEdit &window = *m_windows->frmEdit;
    if (laptop) {
        // The laptop is the second screen, placed to the right of the desk screen. The native
        // window is moved there and to its top-left corner, and the test waits until screen()
        // reports the change.
        QScreen *small = QGuiApplication::screens().at(1);
        window.windowHandle()->setScreen(small);
        window.move(small->geometry().topLeft());
        QTRY_COMPARE(window.screen(), small);
    }
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("pgcEdit"));
    auto *scroll = window.findChild<QScrollArea *>(QStringLiteral("scrEditor"));
    // Each page is made current in turn, because Overlapping skips the controls of hidden pages.
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        checkShown(window);
    }
    // Where the editor is taller than the screen's room, it scrolls, down to its last field.
    const bool tooTall = scroll->widget()->minimumHeight() > scroll->viewport()->height();
    // Only the laptop, at 384 scaled pixels high, lacks the room. The desk screen's 540 pixels fit
    // the editor without scrolling.
    QCOMPARE(tooTall, laptop);
    if (!tooTall)
        return;
    QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());  // the window has room for the scroll bar
    QWidget *last = window.findChild<QWidget *>(QStringLiteral("edtEquipmentType"));
    pages->setCurrentIndex(0);
    scroll->ensureWidgetVisible(last);
    // The field's rectangle, mapped into viewport coordinates, must lie wholly inside the viewport
    // once it has been scrolled to.
    QTRY_VERIFY(scroll->viewport()->rect().contains(QRect(last->mapTo(scroll->viewport(), QPoint()), last->size())));
}

void Scaled::dialogs_fit_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "1033";
    QTest::newRow("German") << "1031";
}

void Scaled::dialogs_fit()
{
    QFETCH(QString, language);
    start(language);
    QStringList checked;
    // The hook shows each dialog a command opens, checks it, records its name and then rejects it
    // so the command returns. A dialog that is never exposed goes unrecorded, which the final
    // comparison catches.
    m_home->answerDialog = [&](QDialog &dialog) {
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog)) {
            checkShown(dialog);
            checked.append(dialog.objectName());
        }
        return int(QDialog::Rejected);
    };
    TfrmEdit &window = *m_windows->frmEdit;
    window.mnuHelpAboutClick();
    window.mnuCommChangeIdCodeClick();
    // The receive-radio window is not opened through the hook, so it is given a prompt text and
    // the standard picture, then shown, checked and hidden by hand.
    m_windows->frmReceiveRadio->SetActionText(
        window.State().LangIni.GetText(QStringLiteral("DEVICE"), QStringLiteral("LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION")));
    m_windows->frmReceiveRadio->ShowTransmitterPicture(WaitPrompt::Picture::Standard);
    m_windows->frmReceiveRadio->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_windows->frmReceiveRadio.get()));
    checkShown(*m_windows->frmReceiveRadio);
    m_windows->frmReceiveRadio->hide();
    PaperCommands papers(window, window.State(), window.Files(), window);
    const QString log = m_home->path(QStringLiteral("site.csv"));
    // A site log with two units, from which the site report dialog is built.
    QVERIFY(WriteSiteLog(log, SiteLogBytes(SiteUnits(2))));
    papers.SiteReport(log, window);
    QCOMPARE(checked, (QStringList{"frmAbout", "frmChangeCode", "dlgSiteReport"}));

    // A message box with a long text and the most buttons any command asks with.
    m_home->answerMessage = [&](const QMessageBox &box) {
        auto &shown = const_cast<QMessageBox &>(box);
        shown.show();
        if (QTest::qWaitForWindowExposed(&shown))
            checkShown(shown);
        return QString();
    };
    window.LangMessageDlg(window.State().LangIni.GetText(QStringLiteral("DEVICE"),
                                                         QStringLiteral("MESSAGE-QMV_NO_ANSWER_TRANSMITTER_MAY_BE_CHANGED")),
                          DialogType::Information, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    // Exactly one message box went through the hook.
    QCOMPARE(m_home->messages.size(), 1);
}

// The offscreen platform reads its screens from a JSON file, and QT_SCALE_FACTOR sets the scale.
// Both must be in the environment before QApplication is built, which is why main is written out
// instead of using QTEST_MAIN. The temporary folder outlives the application because it is
// declared first.
int main(int argc, char *argv[])
{
    // A 1920 x 1080 screen at 200 %: set before the application reads them.
    QTemporaryDir folder;
    const QString configuration = folder.filePath(QStringLiteral("screen.json"));
    QFile file(configuration);
    // An unwritable configuration file ends the run with status 1 before any test runs.
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // Each screen has a dpr of 1 in the file, so all the scaling comes from QT_SCALE_FACTOR.
    file.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %1, "height": %2,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                                 {"name": "laptop", "x": %1, "y": 0, "width": %3, "height": %4,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(Screen.width())
                   .arg(Screen.height())
                   .arg(Laptop.width())
                   .arg(Laptop.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configuration));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale));
    QApplication application(argc, argv);
    Scaled test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaled.moc"
