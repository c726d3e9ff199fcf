// Shows every window of the programmer in turn, for check-accessible-names.py to walk through the
// accessibility bus: first in English, then after switching the language to German. For each
// window (each page of the main window) it prints a line "SHOW <tab> title <tab> what" once the
// window is up, and goes on when a line arrives on standard input; "DONE" at the end.
//
// Adding a window to the check is a line in Windows below.
#include "tests/app/editorfixture.h"
#include "tests/papers/sitelogfixture.h"

#include "app/papercommands.h"
#include "lang/devicewording.h"
#include "ui/frmreceiveradio.h"
#include "ui/langmessagedlg.h"
#include "ui/modal.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QSocketNotifier>
#include <QTabWidget>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

class Showcase
{
public:
    Showcase()
    {
        // Every diagnostic control, each bit box within reach.
        m_windows = &m_home.startApp(QStringLiteral("1033"),
                                     {QStringLiteral("-debug_view_all"), QStringLiteral("-debug_write_product"),
                                      QStringLiteral("-debug_write_delivery_date")});
        m_windows->frmEdit->findChild<QAbstractButton *>(QStringLiteral("cbProductBitsWrite"))->click();
        m_windows->frmEdit->findChild<QAbstractButton *>(QStringLiteral("cbDeliveryDateWrite"))->click();
        m_home.answerDialog = [this](QDialog &dialog) { return Show(dialog); };
        m_home.answerMessage = [this](const QMessageBox &box) {
            Show(const_cast<QMessageBox &>(box));
            return QString();
        };
        m_log = m_home.path(QStringLiteral("Care home.csv"));
        WriteSiteLog(m_log, SiteLogBytes(SiteUnits(3)));
    }

    TfrmEdit &Editor() { return *m_windows->frmEdit; }
    TfrmReceiveRadio &WaitDialog() { return *m_windows->frmReceiveRadio; }
    const ListIni &Texts() { return Editor().State().LangIni; }
    const QString &Log() const { return m_log; }

    // Shows each page of the main window in turn.
    void Pages()
    {
        Editor().show();
        Expose(Editor());
        auto *pages = Editor().findChild<QTabWidget *>(QStringLiteral("pgcEdit"));
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            Pause(Editor(), QStringLiteral("main window, page ") + pages->tabText(i));
        }
        pages->setCurrentIndex(0);
    }

    int Show(QDialog &dialog)
    {
        dialog.show();
        Expose(dialog);
        Pause(dialog, m_what);
        dialog.hide();
        return QDialog::Rejected;
    }

    static void Expose(QWidget &window)
    {
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("showcase: %s was not shown", qPrintable(window.objectName()));
    }

    void Pause(const QWidget &window, const QString &what)
    {
        QCoreApplication::processEvents();
        std::printf("SHOW\t%s\t%s (%s)\n", qPrintable(window.windowTitle()), qPrintable(what),
                    qPrintable(m_language));
        std::fflush(stdout);
        // The bus's questions are answered by the event loop, so the wait for the go-ahead runs it.
        QEventLoop loop;
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
            char line[64];
            if (::read(STDIN_FILENO, line, sizeof line) >= 0)
                loop.quit();
        });
        loop.exec();
    }

    void Run(const QString &language, const std::function<void(Showcase &)> &step, const QString &what)
    {
        m_language = language;
        m_what = what;
        step(*this);
    }

    void SwitchTo(const QString &shownName)
    {
        for (QAction *item : Editor().findChild<QMenu *>(QStringLiteral("mnuFileLanguage"))->actions())
            if (item->text() == shownName)
                item->trigger();
    }

private:
    EditorFixture m_home;
    AppWindows *m_windows;
    QString m_log;
    QString m_language;
    QString m_what;
};

struct Window
{
    const char *what;
    std::function<void(Showcase &)> show;
};

const Window Windows[] = {
    {"main window", [](Showcase &s) { s.Pages(); }},
    {"About box", [](Showcase &s) { s.Editor().mnuHelpAboutClick(); }},
    {"Change ID code dialog", [](Showcase &s) { s.Editor().mnuCommChangeIdCodeClick(); }},
    {"wait dialog",
     [](Showcase &s) {
         const PromptTexts prompt = PromptFor(s.Texts(), {DeviceOperation::Read, true, WaitPrompt::Picture::Standard});
         s.WaitDialog().SetTitle(prompt.title);
         s.WaitDialog().SetGroupCaption(prompt.groupCaption);
         s.WaitDialog().SetActionText(prompt.action);
         s.WaitDialog().SetAbortText(prompt.abortText);
         s.WaitDialog().ShowTransmitterPicture(WaitPrompt::Picture::Standard);
         s.Show(s.WaitDialog());
     }},
    {"message box",
     [](Showcase &s) {
         s.Editor().LangMessageDlg(s.Texts().GetText(QStringLiteral("FILE"), QStringLiteral("MESSAGE-DO_YOU_WANT_TO_SAVE_CHANGES")),
                                   DialogType::Information, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
     }},
    {"Site report dialog",
     [](Showcase &s) {
         PaperCommands papers(s.Editor(), s.Editor().State(), s.Editor().Files(), s.Editor());
         papers.SiteReport(s.Log(), s.Editor());
     }},
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("VANTIRO_QMV_PORT", "/nonexistent/qmv");  // the About box asks no real port
    QApplication application(argc, argv);
    Showcase showcase;
    for (const auto &[language, shown] : {std::pair{"English", "English"}, std::pair{"German", "Deutsch"}}) {
        showcase.SwitchTo(QLatin1String(shown));
        for (const Window &window : Windows)
            showcase.Run(QLatin1String(language), window.show, QLatin1String(window.what));
    }
    std::printf("DONE\n");
    std::fflush(stdout);
    return 0;
}
