// File > Recent configurations: the list in the user's state folder, and the menu that shows it.
#include "tests/app/editorfixture.h"

#include "app/recentconfigurations.h"
#include "config/imagefile.h"

#include <QFileDialog>
#include <QMenu>

namespace {
// Flattens a menu into its action texts, with "---" for each separator, so that one comparison
// checks the order, the numbering and the separators together.
QStringList ItemTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *item : menu.actions())
        texts.append(item->isSeparator() ? QStringLiteral("---") : item->text());
    return texts;
}
} // namespace

// Every test gets a fresh EditorFixture from init(). A window exists only once start() runs or a
// test creates one itself, so the tests that drive RecentConfigurations directly never build a
// window.
class RecentConfigurationsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void the_list_lives_in_the_state_folder_data();
    void the_list_lives_in_the_state_folder();
    void keeps_the_last_eight_latest_first();
    void files_opened_and_saved_come_first_data();
    void files_opened_and_saved_come_first();
    void a_vanished_file_is_shown_and_leaves_when_chosen();
    void clear_empties_the_list();
    void a_list_that_cannot_be_kept_is_reported();

private:
    void start(const QString &languageCode = QStringLiteral("1033"));
    // work(QString()) names the work folder itself with a trailing slash, which is why folder
    // texts built from it use chopped(1).
    QString work(const QString &name) const { return m_home->path(QStringLiteral("work/") + name); }
    QString writeConfiguration(const QString &name) const;
    QMenu &recentMenu();
    QAction *recentItem(int number);

    // Declared before m_window; cleanup() resets them in the reverse order, so the window always
    // goes before the fixture that created it.
    std::unique_ptr<EditorFixture> m_home;
    std::unique_ptr<TfrmEdit> m_window;
};

void RecentConfigurationsTest::init()
{
    m_home = std::make_unique<EditorFixture>();
    // The work folder must exist before writeConfiguration saves into it and before a test makes
    // it the current directory.
    QVERIFY(QDir().mkpath(work(QString())));
}

void RecentConfigurationsTest::cleanup()
{
    m_window.reset();
    m_home.reset();
}

// A failing QVERIFY2 here returns only from start(), so the calling test still runs on. The
// failure text is every captured message joined by '|'.
void RecentConfigurationsTest::start(const QString &languageCode)
{
    m_home->shipShippedData();
    m_home->setInstallLanguageCode(languageCode);
    m_window = m_home->createWindow();
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
}

QString RecentConfigurationsTest::writeConfiguration(const QString &name) const
{
    // The shipped default image is loaded and saved again under the new name, so every file
    // written here is a configuration that LoadConfiguration accepts. The function returns a
    // QString, so the QVERIFY macros cannot be used in it; qFatal ends the whole run instead.
    ImageBytes image{};
    if (!LoadImageFile(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")), image)
        || !SaveImageFile(work(name), image))
        qFatal("cannot write %s", qPrintable(name));
    return work(name);
}

// The submenu as the File menu shows it.
QMenu &RecentConfigurationsTest::recentMenu()
{
    // Each call emits aboutToShow again, so the submenu reflects every list change since the last
    // call. Actions are therefore fetched anew each time instead of being kept across steps.
    emit m_window->findChild<QMenu *>(QStringLiteral("mnuFile"))->aboutToShow();
    return *m_window->findChild<QMenu *>(QStringLiteral("mnuFileRecent"));
}

QAction *RecentConfigurationsTest::recentItem(int number)
{
    // Items are numbered from 1. A number past the last item gives nullptr, and both the
    // collecting loop and the !recentItem checks rely on that.
    return recentMenu().findChild<QAction *>(QStringLiteral("mnuFileRecent_") + QString::number(number));
}

void RecentConfigurationsTest::the_list_lives_in_the_state_folder_data()
{
    QTest::addColumn<QString>("stateHome");
    QTest::addColumn<QString>("folder");
    // Rows: an absolute XDG_STATE_HOME inside the fixture is used as given; without it,
    // HOME/.local/state is used; a relative value is ignored, as the XDG base directory rules
    // require, so the result is the same as unset.
    QTest::newRow("XDG_STATE_HOME") << "state" << "state/QELT/VANTIRO Programmer";
    QTest::newRow("unset") << QString() << "home/.local/state/QELT/VANTIRO Programmer";
    QTest::newRow("relative, ignored") << "relative/state" << "home/.local/state/QELT/VANTIRO Programmer";
}

// In the user's state folder, private to the user where the program makes it; never in the
// settings file, which may be shared.
void RecentConfigurationsTest::the_list_lives_in_the_state_folder()
{
    QFETCH(QString, stateHome);
    QFETCH(QString, folder);
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home->path("home")));
    if (stateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.startsWith("relative") ? stateHome : m_home->path(stateHome)));
    const QString path = RecentConfigurations::DefaultPath();
    QCOMPARE(path, m_home->path(folder) + QStringLiteral("/RecentConfigurations"));

    RecentConfigurations recent(path);
    const bool added = bool(recent.Add(writeConfiguration("site.vantiro")));
    // HOME goes back right after the only call that needs the fake home, before the checks that
    // follow.
    qputenv("HOME", home);
    QVERIFY(added);
    QCOMPARE(recent.Paths(), QStringList{work("site.vantiro")});
    // section(u'/', 0, -3) drops the last two parts of the folder, the ones the program creates.
    // For example, "state/QELT/VANTIRO Programmer" gives "state", and the unset row gives
    // "home/.local/state". No group or other permission bit may be set there.
    const QFileInfo stateFolder(m_home->path(folder.section(u'/', 0, -3)));
    QCOMPARE(int(stateFolder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther
                                              | QFile::ExeGroup | QFile::ExeOther)),
             0);
}

void RecentConfigurationsTest::keeps_the_last_eight_latest_first()
{
    RecentConfigurations recent(m_home->path("state/list"));
    QVERIFY(recent.Paths().isEmpty());
    QStringList added;
    // The ten files are never written, so Add does not need a file to exist. Prepending keeps
    // `added` newest first, 10 down to 1. Only 10 down to 3 survive, the eight latest.
    for (int i = 1; i <= 10; ++i) {
        added.prepend(work(QStringLiteral("%1.vantiro").arg(i)));
        QVERIFY(recent.Add(added.first()));
    }
    QCOMPARE(recent.Paths(), added.mid(0, 8));
    // Again, it moves up instead of standing twice.
    QVERIFY(recent.Add(work("5.vantiro")));
    // Adding 5 again moves it to the front: 5, 10, 9 and so on. The count stays at 8, and no entry
    // is pushed out.
    QCOMPARE(recent.Paths().mid(0, 3), (QStringList{work("5.vantiro"), work("10.vantiro"), work("9.vantiro")}));
    QCOMPARE(recent.Paths().size(), 8);
    // Any name a file system allows, relative ones made absolute.
    QVERIFY(QDir::setCurrent(work(QString())));
    const QString odd = QStringLiteral("100% \"new\"\nline & #1?.vantiro");
    QVERIFY(recent.Add(odd));
    QCOMPARE(recent.Paths().first(), work(odd));
    // Once the odd entry is removed, 5 is at the front again, so removal does not reorder the
    // others.
    QVERIFY(recent.Remove(work(odd)));
    QCOMPARE(recent.Paths().first(), work("5.vantiro"));
}

void RecentConfigurationsTest::files_opened_and_saved_come_first_data()
{
    QTest::addColumn<QString>("languageCode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("clear");
    QTest::newRow("English") << "1033" << "&Recent configurations" << "&Clear list";
    QTest::newRow("German") << "1031" << "&Zuletzt verwendete Konfigurationen" << "Liste &leeren";
}

// Opened (the dialog, the command line, a drop) and saved files go first, numbered, by their name
// (the whole path in the tip); an "&" in a name stays a character.
void RecentConfigurationsTest::files_opened_and_saved_come_first()
{
    QFETCH(QString, languageCode);
    QFETCH(QString, title);
    QFETCH(QString, clear);
    writeConfiguration("b&b.vantiro");
    m_home->shipShippedData();
    m_home->setInstallLanguageCode(languageCode);
    // The file is given as a command-line argument, which puts it on the list as an opened file.
    m_window = m_home->createWindow({work("b&b.vantiro")});
    QCOMPARE(recentMenu().title(), title);
    // The "&1" is the item's accelerator. The name's own "&" is doubled so that it shows as a
    // literal character.
    QCOMPARE(ItemTexts(recentMenu()), (QStringList{"&1 b&&b.vantiro", "---", clear}));
    QCOMPARE(recentItem(1)->toolTip(), work("b&b.vantiro"));

    m_window->Files().LoadConfiguration(writeConfiguration("site.vantiro"));
    // The hook answers the Save As file dialog with "work/saved". The list shows ".vantiro" added
    // to that name.
    m_home->answerDialog = [this](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(work("saved"));
        return int(QDialog::Accepted);
    };
    m_window->findChild<QAction *>(QStringLiteral("mnuFileSaveAs"))->trigger();
    QCOMPARE(m_home->messages.size(), 0);
    QStringList items;
    // Each item's data holds the full path, newest first. The loop stops at the first number with
    // no item.
    for (int number = 1; QAction *item = recentItem(number); ++number)
        items.append(item->data().toString());
    QCOMPARE(items, (QStringList{work("saved.vantiro"), work("site.vantiro"), work("b&b.vantiro")}));
    QVERIFY(recentMenu().isEnabled());
    // The list never goes into the settings file.
    QVERIFY(m_home->setting(QStringLiteral("RecentConfigurations")).isEmpty());

    // Chosen, one is opened.
    recentItem(2)->trigger();
    QCOMPARE(m_window->State().CurrentData.FileName, work("site.vantiro"));
    QCOMPARE(recentItem(1)->data().toString(), work("site.vantiro"));

    // Two of one name are told apart by their folders.
    QVERIFY(QDir().mkpath(work("other")));
    m_window->Files().LoadConfiguration(writeConfiguration("other/site.vantiro"));
    // Names that appear twice get two spaces and their folder, without its trailing slash, in
    // parentheses. The newer "other" entry comes first.
    QCOMPARE(ItemTexts(recentMenu()).mid(0, 2),
             (QStringList{"&1 site.vantiro  (" + work("other") + ")", "&2 site.vantiro  (" + work(QString()).chopped(1) + ")"}));
}

// Marked as gone in the menu; chosen, it is said so, leaves the list, and the editor stays.
void RecentConfigurationsTest::a_vanished_file_is_shown_and_leaves_when_chosen()
{
    // Language code 1031 gives the German texts compared below, including the " (nicht gefunden)"
    // marker.
    start(QStringLiteral("1031"));
    m_window->Files().LoadConfiguration(writeConfiguration("gone.vantiro"));
    m_window->Files().LoadConfiguration(writeConfiguration("here.vantiro"));
    QVERIFY(QFile::remove(work("gone.vantiro")));
    QCOMPARE(recentItem(2)->text(), "&2 gone.vantiro (nicht gefunden)");

    recentItem(2)->trigger();
    QCOMPARE(m_home->messageTexts(),
             QStringList{"Die Konfiguration " + work("gone.vantiro")
                         + " wurde nicht gefunden. Sie wurde aus den zuletzt verwendeten Konfigurationen entfernt."});
    // The failed open leaves the file already open in place.
    QCOMPARE(m_window->State().CurrentData.FileName, work("here.vantiro"));
    // Only "here" remains, so no second item exists any more.
    QVERIFY(!recentItem(2));
    QCOMPARE(recentItem(1)->data().toString(), work("here.vantiro"));
}

void RecentConfigurationsTest::clear_empties_the_list()
{
    start();
    // The submenu is disabled while the list is empty.
    QVERIFY(!recentMenu().isEnabled());
    m_window->Files().LoadConfiguration(writeConfiguration("site.vantiro"));
    QVERIFY(recentMenu().isEnabled());
    m_window->findChild<QAction *>(QStringLiteral("mnuFileRecentClear"))->trigger();
    QVERIFY(!recentItem(1));
    QVERIFY(!recentMenu().isEnabled());
    // A new RecentConfigurations built without a path also finds the list empty, so Clear empties
    // the stored list and not only the menu.
    QVERIFY(RecentConfigurations().Paths().isEmpty());
}

// A state folder that cannot be made: opening still works; clearing says why it did not.
void RecentConfigurationsTest::a_list_that_cannot_be_kept_is_reported()
{
    // A plain file named "state" takes the place where the state folder would be made. The message
    // at the end shows the list's path under it.
    QFile blocker(m_home->path("state"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    start();
    // ignoreMessage also fails the test if this warning is never logged, so the failed save during
    // loading must be reported there.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^The recent configurations cannot be saved to .*: "));
    m_window->Files().LoadConfiguration(writeConfiguration("site.vantiro"));
    QCOMPARE(m_window->State().CurrentData.FileName, work("site.vantiro"));
    // Loading succeeds and shows no message box; only the log warns.
    QVERIFY(m_home->messages.isEmpty());

    m_window->findChild<QAction *>(QStringLiteral("mnuFileRecentClear"))->trigger();
    // Creating a folder over the existing "state" file fails with "File exists", and Clear reports
    // that reason in its message.
    QCOMPARE(m_home->messageTexts(),
             QStringList{"The list of recent configurations could not be saved to " + m_home->path("state")
                         + "/QELT/VANTIRO Programmer/RecentConfigurations: File exists"});
}

// QTEST_MAIN builds the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(RecentConfigurationsTest)
#include "tst_recentconfigurations.moc"
