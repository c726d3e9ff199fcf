/*
 * Drives Help > About in a fresh editor home for each test and checks what the box shows. The
 * program texts come from the build information, the other texts from a fixture language file, and
 * the QMV line depends on how the simulated link answers. init builds the fixture, the application
 * windows and a simulator whose transport factory the window's link uses. showAbout installs a
 * dialog handler that records every label, the memo, the logo and the geometry, then presses OK.
 * Cases swap the factory or inject no-reply faults first, then check which requests reached the
 * simulator and that no transport was held while the box was up or after.
 */
#include "editorfixture.h"

#include "app/appwindows.h"
#include "config/buildinfo.h"
#include "sim/qmvsimulator.h"
#include "sim/simtransport.h"
#include "ui/centreover.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// A QMV that opens but cannot be configured.
class HalfOpenTransport : public SimTransport
{
public:
    using SimTransport::SimTransport;
    // Reports a configure failure of kind Other with empty further fields, so the port opens
    // through the simulator but is never usable; the half-opened row expects no request reaching
    // the simulator and "QMV is missing".
    QmvPortProblem configure() override { return {QmvOpenFailure::Other, {}, {}}; }
};

// How the QMV is set up before the About box opens; each value drives one row of
// shows_program_and_qmv_texts.
enum class Qmv { Attached, Absent, SilentOnce, Silent, HalfOpen };

// What the About box showed while it was open.
struct ShownAbout
{
    QString caption;
    QString applicationName;
    QString version;
    QString copyright;
    QString companyName;
    QString qmvInfo;
    // The memo split on newlines, so a blank line in it appears as an empty element.
    QStringList memo;
    QString okText;
    // Outer geometry including the window frame, whereas clientSize is the widget's own size
    // without it.
    QRect frame;
    QSize clientSize;
    QSize logoSize;
    bool logoVisible = false;
    // Whether the window's link held a transport at the moment the box was on screen.
    bool linkOpen = false;
};
} // namespace

class AboutBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shows_program_and_qmv_texts_data();
    void shows_program_and_qmv_texts();
    void second_opening_shows_the_contact_once();
    void centred_over_the_main_window();
    void first_opening_lands_where_later_ones_do();

private:
    // Help > About; the box is closed with its OK button.
    ShownAbout showAbout();

    std::unique_ptr<EditorFixture> m_home;
    std::unique_ptr<AppWindows> m_windows;  // destroyed in reverse order of creation
    TfrmEdit *m_window = nullptr;
    // Supplies the transport factory for the window's link and records each payload sent to it, so
    // tests can compare the request list.
    std::unique_ptr<QmvSimulator> m_sim;
};

void AboutBox::init()
{
    // A failed init skips cleanup; the previous home must be gone before the next one installs
    // its dialog handler.
    cleanup();
    m_home = std::make_unique<EditorFixture>();
    m_sim = std::make_unique<QmvSimulator>();
    m_home->shipShippedData();
    m_home->setInstallLanguageCode("1033");
    m_windows = std::make_unique<AppWindows>(CreateAppWindows({}));
    m_window = m_windows->frmEdit.get();
    // Creating the windows must raise no message box; any texts shown are joined with '|' into the
    // failure text.
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
    // Every text of the box is looked up as it opens.
    m_window->State().LangIni.LoadLanguageFile(EditorFixture::fixtureFile("about-texts.lang"));
    // Every link the window opens is built by the simulator's factory, so its requests land in
    // m_sim; tests that replace the factory do so after this point.
    m_window->State().Link.factory = m_sim->transportFactory();
}

void AboutBox::cleanup()
{
    // Windows go first, before the fixture home they were built in and the simulator their factory
    // points into; init also calls this, and resetting an empty unique_ptr does nothing.
    m_windows.reset();
    m_home.reset();
    m_sim.reset();
}

ShownAbout AboutBox::showAbout()
{
    ShownAbout shown;
    int shownCount = 0;
    // The fixture passes the box to this handler, which reads everything while the box is still
    // built, clicks OK and returns the dialog's result as the outcome of showing it.
    m_home->answerDialog = [&](QDialog &dialog) {
        ++shownCount;
        // findChild returns null for a missing name, so each label must exist under exactly this
        // object name.
        auto text = [&](const char *name) { return dialog.findChild<QLabel *>(name)->text(); };
        shown.caption = dialog.windowTitle();
        shown.applicationName = text("lblApplicationName");
        shown.version = text("lblApplicationVersion");
        shown.copyright = text("lblCopyright");
        shown.companyName = text("lblCompanyName");
        shown.qmvInfo = text("lblQmvInfo");
        shown.memo = dialog.findChild<QPlainTextEdit *>("mmoInfo")->toPlainText().split(u'\n');
        const auto *logo = dialog.findChild<QLabel *>("imgLogo");
        shown.logoSize = logo->pixmap().size();
        shown.logoVisible = logo->isVisibleTo(&dialog);
        shown.frame = dialog.frameGeometry();
        shown.clientSize = dialog.size();
        // Read inside the handler, so this is the link state while the box is up, not after it
        // closes.
        shown.linkOpen = m_window->State().Link.transport != nullptr;
        auto *ok = dialog.findChild<QPushButton *>("btnOk");
        shown.okText = ok->text();
        ok->click();
        return dialog.result();
    };
    m_window->findChild<QAction *>("mnuHelpAbout")->trigger();
    // Cleared so that no later dialog reaches a handler whose captured locals are gone.
    m_home->answerDialog = nullptr;
    // Zero means the action opened no box and two means it opened twice; either way the record is
    // stale or partial, and the warning says why the comparisons that follow fail.
    if (shownCount != 1)
        qWarning() << "the About box was shown" << shownCount << "times";
    return shown;
}

void AboutBox::shows_program_and_qmv_texts_data()
{
    QTest::addColumn<Qmv>("qmv");
    QTest::addColumn<QString>("qmvInfo");
    QTest::addColumn<QList<QByteArray>>("payloads");

    // The payload list is every request the simulator received, in order; an attached QMV answers
    // the first "v".
    QTest::newRow("attached") << Qmv::Attached << "QMV is 17-1.04.023" << QList<QByteArray>{"v"};
    // No transport is ever built, so nothing is sent.
    QTest::newRow("absent") << Qmv::Absent << "QMV is missing" << QList<QByteArray>{};
    // One lost reply proves nothing: the QMV is asked once more.
    QTest::newRow("silent once") << Qmv::SilentOnce << "QMV is 17-1.04.023" << QList<QByteArray>{"v", "v"};
    // Both replies lost: the box stops after the second request and reports the QMV missing.
    QTest::newRow("silent") << Qmv::Silent << "QMV is missing" << QList<QByteArray>{"v", "v"};
    QTest::newRow("half-opened") << Qmv::HalfOpen << "QMV is missing" << QList<QByteArray>{};
}

void AboutBox::shows_program_and_qmv_texts()
{
    QFETCH(Qmv, qmv);
    QFETCH(QString, qmvInfo);
    QFETCH(QList<QByteArray>, payloads);
    switch (qmv) {
    case Qmv::Attached:
        break;
    case Qmv::Absent:
        // The factory returns an empty pointer, which the absent row expects to show as missing
        // with no request sent.
        m_window->State().Link.factory = [] { return std::unique_ptr<QmvTransport>(); };
        break;
    case Qmv::Silent:
        // Each injected fault swallows one "v" reply, so two cover both tries.
        m_sim->injectFaultAt("v", QmvSimulator::Fault::NoReply);
        m_sim->injectFaultAt("v", QmvSimulator::Fault::NoReply);
        break;
    case Qmv::SilentOnce:
        m_sim->injectFaultAt("v", QmvSimulator::Fault::NoReply);
        break;
    case Qmv::HalfOpen:
        // Captures this rather than the simulator, so the transport is built on whatever m_sim
        // holds when the box opens.
        m_window->State().Link.factory = [this] { return std::make_unique<HalfOpenTransport>(m_sim.get()); };
        break;
    }

    const ShownAbout shown = showAbout();

    QCOMPARE(shown.qmvInfo, qmvInfo);
    QCOMPARE(m_sim->payloads(), payloads);
    // The link must be closed both while the box shows and once it has gone.
    QVERIFY(!shown.linkOpen);
    QVERIFY(!m_window->State().Link.transport);
    QCOMPARE(shown.caption, "About this");
    // Program texts come from the build information; caption, memo and OK text are the values
    // expected from the loaded fixture language file.
    QCOMPARE(shown.applicationName, BuildInfo::description());
    QCOMPARE(shown.version, "Version " + BuildInfo::version());
    QCOMPARE(shown.copyright, BuildInfo::legalCopyright());
    QCOMPARE(shown.companyName, BuildInfo::companyName());
    QCOMPARE(shown.memo, QStringList({"a", "", "b"}));
    QCOMPARE(shown.okText, "Fine");
    QCOMPARE(shown.logoSize, QSize(80, 80));
    QVERIFY(shown.logoVisible);
}

void AboutBox::second_opening_shows_the_contact_once()
{
    // The first opening runs against an attached QMV; then both tries of the second opening go
    // unanswered.
    showAbout();
    m_sim->injectFaultAt("v", QmvSimulator::Fault::NoReply);
    m_sim->injectFaultAt("v", QmvSimulator::Fault::NoReply);

    const ShownAbout shown = showAbout();

    // After the second opening the memo still holds its three lines once, and the QMV line
    // reflects that opening's own query, not the first one's.
    QCOMPARE(shown.memo, QStringList({"a", "", "b"}));
    QCOMPARE(shown.qmvInfo, "QMV is missing");
}

void AboutBox::centred_over_the_main_window()
{
    // A negative x leaves the window partly off screen; the exact comparison below shows the box
    // is still centred on this frame and not moved back on screen.
    m_window->move(-41, 17);
    const QRect main = m_window->frameGeometry();

    const ShownAbout shown = showAbout();

    // The client size is fixed; the frame around it can be larger once decorations are added.
    QCOMPARE(shown.clientSize, QSize(356, 319));
    // Integer division rounds toward zero: a 900-wide main frame and a 366-wide box frame give
    // left = main.left() + 267.
    QCOMPARE(shown.frame.topLeft(), QPoint(main.left() + (main.width() - shown.frame.width()) / 2,
                                           main.top() + (main.height() - shown.frame.height()) / 2));
}

// Until a window has been on screen its frame is unknown; the main window's stands in for it.
void AboutBox::first_opening_lands_where_later_ones_do()
{
    // Shown and exposed so that the main window has a real frame for the box to centre on.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QRect main = m_window->frameGeometry();
    QList<QRect> frames;
    m_home->answerDialog = [&](QDialog &dialog) {
        // Queued, so it runs inside exec's event loop after the box is on screen and has its
        // frame; done() then ends that exec with Ok.
        QTimer::singleShot(0, &dialog, [&] {
            frames.append(dialog.frameGeometry());
            dialog.done(static_cast<int>(ModalResult::Ok));
        });
        return dialog.exec();
    };

    // Two openings: the first before the box has ever been on screen, the second after.
    for (int opening = 0; opening < 2; ++opening)
        m_window->findChild<QAction *>("mnuHelpAbout")->trigger();

    QCOMPARE(frames.size(), 2);
    QVERIFY(frames[0].size() != QSize(356, 319));  // the frame is drawn around the box
    // Both openings land at the same place, so the first one did not centre with an unknown frame
    // size.
    QCOMPARE(frames[0], frames[1]);
    QCOMPARE(frames[0].topLeft(), CentredFramePosition(main, frames[0].size()));
}

QTEST_MAIN(AboutBox)
#include "tst_about.moc"
