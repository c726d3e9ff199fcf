/*
 * Checks how the editor window starts: which language file it picks (from the setting, the install
 * code, the locale or a fallback), where it makes the data folders and settings and with which
 * owners and modes, how it copies or stands in for the default configuration, how command-line
 * arguments act, and how closing asks about changes. Each test builds its own EditorFixture,
 * prepares shipped files, settings and environment, then creates the window with createWindow or
 * createStartedWindow. It then inspects State(), the captured message boxes, the status text and
 * the written settings. Some tests change process-wide state (environment, umask, file-size limit,
 * QSettings paths), and several put it back with scope guards or by hand.
 */
#include "editorfixture.h"
#include "config/folderowner.h"
#include "config/programsettings.h"
#include "lang/textformat.h"
#include "tests/common/debugcapture.h"
#include "tests/common/latin1namedfile.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QSignalSpy>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Shown once its page is the current one: nothing between it and its page is hidden.
bool shownOnItsPage(const QWidget *control)
{
    // Walks up through the parents to the first widget whose name starts with "tbs", a tab page.
    // isHidden, not isVisible, is used, so the result does not depend on which page is current or
    // on whether the window is shown. A control with no such page above it is checked up to the
    // top.
    for (; control && !control->objectName().startsWith("tbs"); control = control->parentWidget())
        if (control->isHidden())
            return false;
    return true;
}
} // namespace

class StartUp : public QObject
{
    Q_OBJECT

private slots:
    void chooses_the_language_data();
    void chooses_the_language();
    void language_menu_is_sorted_and_fallback_takes_its_first();
    void without_language_files_reports_and_writes_no_settings();
    void own_language_file_wins_over_the_shipped_one_data();
    void own_language_file_wins_over_the_shipped_one();
    void shipped_upgrade_reaches_the_user_at_the_next_start();
    void starts_with_shipped_languages_when_the_own_folder_cannot_be_made();
    void creates_data_folders_data();
    void creates_data_folders();
    void qt_settings_of_the_file_dialogs_go_to_the_homes_owner();
    void shows_the_default_configuration_on_the_radio_page();
    void first_start_under_a_file_size_limit_data();
    void first_start_under_a_file_size_limit();
    void stored_default_configuration_data();
    void stored_default_configuration();
    void command_line_data();
    void command_line();
    void command_line_name_not_in_the_encoding();
    void broken_language_text_ends_only_its_own_step();
    void exit_without_changes_writes_the_open_save_folder();
    void settings_the_shared_file_refuses_data();
    void settings_the_shared_file_refuses();
    void closing_asks_and_cancel_keeps_the_window();
};

void StartUp::chooses_the_language_data()
{
    QTest::addColumn<QStringList>("extraFiles");  // copies of the English file under these names
    QTest::addColumn<QString>("languageSetting");
    QTest::addColumn<QString>("installCode");
    QTest::addColumn<QByteArray>("locale");  // LANG; empty: C
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<QString>("fallbackNames");  // empty: no information message
    QTest::addColumn<bool>("checked");

    // Without a setting or install code, the locale picks the language when a file for it exists.
    // An install code of three or six characters matches no file, even one named with that code,
    // so English is used with the information message. A setting wins over everything but falls
    // back when its file is gone.
    QTest::newRow("first start") << QStringList{} << "" << "" << QByteArray() << "English-1033.lang" << "" << true;
    QTest::newRow("first start, German locale")
        << QStringList{} << "" << "" << QByteArray("de_AT.UTF-8") << "Deutsch-1031.lang" << "" << true;
    QTest::newRow("first start, locale without a file")
        << QStringList{} << "" << "" << QByteArray("fr_FR.UTF-8") << "English-1033.lang" << "" << true;
    QTest::newRow("first start, locale of a shipped language")
        << QStringList{"Francais-1036.lang"} << "" << "" << QByteArray("fr_FR.UTF-8") << "Francais-1036.lang" << ""
        << true;
    QTest::newRow("install code wins over the locale")
        << QStringList{} << "" << "1033" << QByteArray("de_DE.UTF-8") << "English-1033.lang" << "" << true;
    QTest::newRow("install code 1031") << QStringList{} << "" << "1031" << QByteArray() << "Deutsch-1031.lang" << ""
                                       << true;
    QTest::newRow("install code of 3 characters")
        << QStringList{"Klingon-103.lang"} << "" << "103" << QByteArray() << "English-1033.lang" << "English" << true;
    QTest::newRow("install code of 6 characters") << QStringList{"Vulcan-103100.lang"} << "" << "103100" << QByteArray()
                                                  << "English-1033.lang" << "English" << true;
    QTest::newRow("unknown install code")
        << QStringList{} << "" << "1036" << QByteArray("fr_FR.UTF-8") << "English-1033.lang" << "English" << true;
    QTest::newRow("setting wins over install code")
        << QStringList{} << "Deutsch-1031.lang" << "1033" << QByteArray() << "Deutsch-1031.lang" << "" << true;
    QTest::newRow("stale setting") << QStringList{} << "Francais-1036.lang" << "" << QByteArray() << "English-1033.lang"
                                   << "English" << true;
    // Found without regard to case, yet the menu's check mark compares exactly.
    QTest::newRow("setting in other letter case")
        << QStringList{} << "deutsch-1031.lang" << "" << QByteArray() << "deutsch-1031.lang" << "" << false;
}

void StartUp::chooses_the_language()
{
    QFETCH(QStringList, extraFiles);
    QFETCH(QString, languageSetting);
    QFETCH(QString, installCode);
    QFETCH(QByteArray, locale);
    QFETCH(QString, expectedFile);
    QFETCH(QString, fallbackNames);
    QFETCH(bool, checked);

    EditorFixture home;
    // LANG is set only for rows that give a locale.
    if (!locale.isEmpty())
        qputenv("LANG", locale);
    home.shipShippedData();
    for (const QString &name : extraFiles)
        home.ship(EditorFixture::shippedFile("English-1033.lang"), name);
    if (!languageSetting.isEmpty()) {
        // The settings file is in the language folder, which must exist before the setting can be
        // written.
        QDir().mkpath(home.languageFolder());
        SettingsFile settings;
        settings.Open(home.settingsPath());
        QVERIFY(settings.WriteString("VANTIRO Programmer", "Language", languageSetting));
    }
    if (!installCode.isEmpty())
        home.setInstallLanguageCode(installCode);

    const auto window = home.createWindow();

    QCOMPARE(window->State().LanguageFile, expectedFile);
    // The chosen file is written back as the setting, and the default configuration's path points
    // into the configuration folder.
    QCOMPARE(home.setting("Language"), expectedFile);
    QCOMPARE(home.setting("DefaultVantiroConfig"), home.configFolder() + "Default_VANTIRO.vantiro");
    if (fallbackNames.isEmpty()) {
        QVERIFY2(home.messages.isEmpty(), qPrintable(home.messageTexts().join('|')));
    } else {
        QCOMPARE(home.messages.size(), 1);
        QCOMPARE(home.messages[0].icon, QMessageBox::Information);
        QCOMPARE(home.messages[0].text, "The install language was not found.\nVANTIRO Programmer will start in '"
                                            + fallbackNames + "'.\nClick File-Language to select other language(s).");
    }

    auto *languageMenu = window->findChild<QMenu *>("mnuFileLanguage");
    QVERIFY(languageMenu->isEnabled());
    const QList<QAction *> items = languageMenu->actions();
    QCOMPARE(items.size(), window->State().LanguageFileList.size());
    QStringList names;
    // Each menu item's data is its index into LanguageFileList, its name carries the same index,
    // and all items share one exclusive group. Only the chosen file's item is checked, and only in
    // the rows that expect a check mark.
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->objectName(), "Language_" + QString::number(i));
        QCOMPARE(items[i]->data().toInt(), i);
        QVERIFY(items[i]->actionGroup() && items[i]->actionGroup()->isExclusive());
        QCOMPARE(items[i]->isChecked(), checked && window->State().LanguageFileList[i] == expectedFile);
        names.append(items[i]->text());
    }
    QVERIFY(names.contains("English"));
    QVERIFY(names.contains("Deutsch"));
    // The shipped file, read where it is installed, as the folder spells it even when the
    // setting spells it otherwise.
    QVERIFY(window->State().LangIni.FileName().compare(home.shareFolder() + expectedFile, Qt::CaseInsensitive) == 0);
    QVERIFY(QFileInfo::exists(window->State().LangIni.FileName()));
    // The change-ID-code dialog is handed the same file when the window is first shown.
    QSignalSpy handedOver(window.get(), &TfrmEdit::languageFileChanged);
    window->show();
    QCOMPARE(handedOver.size(), 1);
    QCOMPARE(handedOver[0][0].toString(), window->State().LangIni.FileName());
}

void StartUp::without_language_files_reports_and_writes_no_settings()
{
    EditorFixture home;
    // Only the default configuration is shipped, so there is no .lang file at all.
    home.ship(EditorFixture::shippedFile("Default_VANTIRO.vantiro"));
    const auto window = home.createWindow();

    // The second message is New's report of a product type that no list names.
    QCOMPARE(home.messages.size(), 2);
    // Missing texts appear as "[SECTION] 'KEY' IS UNDEFINED", as here and in the status text
    // below.
    QCOMPARE(home.messages[1].text, "[COMMON] 'MESSAGE-ERROR_CONVERTING_DATA' IS UNDEFINED");
    QCOMPARE(home.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(home.messages[0].buttons.size(), 1);
    // The built-in text's "\n\r" is one line break.
    QCOMPARE(home.messages[0].text, "No language files (*.lang) was found in COMMON APPDATA folder.\n"
                                    "Try re-install VANTIRO Programmer or contact QELT Electronics.");
    // No settings file is written while no language exists.
    QVERIFY(!QFileInfo::exists(home.settingsPath()));
    auto *languageMenu = window->findChild<QMenu *>("mnuFileLanguage");
    QVERIFY(languageMenu->actions().isEmpty());
    QVERIFY(!languageMenu->isEnabled());
    QVERIFY(window->State().LanguageFile.isEmpty());
    // New still runs and shows the default configuration, with undefined texts.
    QCOMPARE(window->State().CurrentData.Origin, ProgData::OriginNew);
    QCOMPARE(window->StatusText(), "[FILE] 'STATUS-CONFIGURATION_NN_LOADED' IS UNDEFINED");
}

void StartUp::own_language_file_wins_over_the_shipped_one_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("fileMenu");
    // A readable own copy with an appended [MENU] override changes the File menu's title. A FIFO
    // in its place leaves the shipped title.
    QTest::newRow("own file") << true << "Meine Datei";
    QTest::newRow("own file unreadable") << false << "&Datei";
}

void StartUp::own_language_file_wins_over_the_shipped_one()
{
    QFETCH(bool, readable);
    QFETCH(QString, fileMenu);
    EditorFixture home;
    home.shipShippedData();
    home.setInstallLanguageCode("1031");
    QVERIFY(QDir().mkpath(home.languageFolder()));
    const QString own = home.languageFolder() + "Deutsch-1031.lang";
    if (readable) {
        QVERIFY(QFile::copy(EditorFixture::shippedFile("Deutsch-1031.lang"), own));
        QFile mine(own);
        QVERIFY(mine.open(QIODevice::Append));
        mine.write("\r\n[MENU]\r\nFILE=Meine Datei\r\n");
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(own).constData(), 0600), 0);
    }

    const auto window = home.createWindow();

    QVERIFY2(home.messages.isEmpty(), qPrintable(home.messageTexts().join('|')));
    QCOMPARE(window->findChild<QMenu *>("mnuFile")->title(), fileMenu);
    // The own and the shipped Deutsch file make one entry, not two.
    QCOMPARE(window->State().LanguageFileList, (QStringList{"Deutsch-1031.lang", "English-1033.lang"}));
    QCOMPARE(window->findChild<QMenu *>("mnuFileLanguage")->actions().size(), 2);
    // The language files are read in place; only the default configuration is the user's copy.
    QVERIFY(!QFileInfo::exists(home.languageFolder() + "English-1033.lang"));
    QVERIFY(QFileInfo::exists(home.configFolder() + "Default_VANTIRO.vantiro"));
}

void StartUp::shipped_upgrade_reaches_the_user_at_the_next_start()
{
    EditorFixture home;
    auto window = home.createStartedWindow();
    QCOMPARE(home.setting("Language"), "English-1033.lang");
    QCOMPARE(window->findChild<QMenu *>("mnuFile")->title(), "&File");
    window.reset();

    // The package's next version words a menu differently.
    QFile english(home.shareFolder() + "English-1033.lang");
    QVERIFY(english.open(QIODevice::Append));
    // Appending to the installed file stands for an upgraded package. The next window shows the
    // new text, so the language is read from the share folder at each start.
    english.write("\r\n[MENU]\r\nFILE=&Configuration\r\n");
    english.close();
    window = home.createWindow();

    QVERIFY(home.messages.isEmpty());
    QCOMPARE(window->findChild<QMenu *>("mnuFile")->title(), "&Configuration");
}

void StartUp::language_menu_is_sorted_and_fallback_takes_its_first()
{
    EditorFixture home;
    const QString english = EditorFixture::shippedFile("English-1033.lang");
    // Svenska is shipped as a copy of the English file. The own folder adds copies named Zulu and
    // dansk.
    home.ship(english, "Svenska-1053.lang");
    home.ship(EditorFixture::shippedFile("Deutsch-1031.lang"));
    home.ship(EditorFixture::shippedFile("Default_VANTIRO.vantiro"));
    QVERIFY(QDir().mkpath(home.languageFolder()));
    QVERIFY(QFile::copy(english, home.languageFolder() + "Zulu-1077.lang"));
    QVERIFY(QFile::copy(english, home.languageFolder() + "dansk-1030.lang"));

    const auto window = home.createWindow();

    // Own and shipped files are merged and sorted without regard to case, so "dansk" comes before
    // "Deutsch".
    QCOMPARE(window->State().LanguageFileList,
             (QStringList{"dansk-1030.lang", "Deutsch-1031.lang", "Svenska-1053.lang", "Zulu-1077.lang"}));
    QStringList shown;
    for (const QAction *item : window->findChild<QMenu *>("mnuFileLanguage")->actions())
        shown.append(item->text());
    QCOMPARE(shown, (QStringList{"dansk", "Deutsch", "Svenska", "Zulu"}));
    // No English file for the C locale: the first language in the menu's order stands in.
    QCOMPARE(window->State().LanguageFile, "dansk-1030.lang");
    QCOMPARE(home.messages.size(), 1);
    QVERIFY(home.messages[0].text.contains("'dansk'"));
}

void StartUp::starts_with_shipped_languages_when_the_own_folder_cannot_be_made()
{
    EditorFixture home;
    QVERIFY(QDir().mkpath(home.path("appdata")));
    // A plain file named QELT in the data folder stops the program's own folder from being made.
    QFile blocker(home.path("appdata/QELT"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto window = home.createStartedWindow();

    QVERIFY(home.messages.isEmpty());
    QCOMPARE(window->State().LanguageFile, "English-1033.lang");
    QCOMPARE(window->State().LangIni.FileName(), home.shareFolder() + "English-1033.lang");
    // The settings go to the user's own file instead.
    QCOMPARE(window->StatusText(), home.settingsPath() + " cannot be written (Not a directory), so your settings are "
                                   "kept in your own file " + home.ownSettingsPath() + ".");
    // The start leaves that file as it was.
    QVERIFY(QFileInfo(home.path("appdata/QELT")).isFile());
}

void StartUp::creates_data_folders_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("before");
    QTest::addColumn<uint>("mode");
    // An administrator's folder outside the home is shared by every user of the machine.
    QTest::newRow("shared folders outside the home") << "variables" << "" << 01777u;
    QTest::newRow("own folders in the home") << "home" << "" << 0755u;
    QTest::newRow("variables naming folders in the home") << "variables in the home" << "" << 0755u;
    QTest::newRow("own folders an earlier version shared") << "home" << "shared" << 0755u;
    // sudo -E: root starts the program with another user's home.
    QTest::newRow("another user's home, run as root") << "home" << "another user's" << 0755u;
}

void StartUp::creates_data_folders()
{
    QFETCH(QString, where);
    QFETCH(QString, before);
    QFETCH(uint, mode);
    // The uid and gid given to the home in the root-only row.
    constexpr uid_t AnotherUser = 4242;
    if (before == "another user's" && ::geteuid() != 0)
        QSKIP("needs root");
    EditorFixture home;
    home.shipShippedData();
    // Restored afterwards: the rest of this test program keeps the home that ctest gave it.
    const QByteArrayList variables{"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    QByteArrayList saved;
    for (const QByteArray &variable : variables)
        saved.append(qgetenv(variable.constData()));
    const auto restore = qScopeGuard([&] {
        for (qsizetype i = 0; i < variables.size(); ++i)
            qputenv(variables[i].constData(), saved[i]);
    });
    const QByteArray homeFolder = QFile::encodeName(home.path("home"));
    QVERIFY(QDir().mkpath(home.path("home")));
    qputenv("HOME", homeFolder);
    qputenv("XDG_DATA_HOME", homeFolder + "/.local/share");
    qputenv("XDG_CONFIG_HOME", homeFolder + "/.config");
    QString appData = home.path("appdata");
    QString documents = home.path("documents");
    // The "home" row drops the program's folder variables, so the XDG data folder and ~/Documents
    // under the fake home are used.
    if (where == "home") {
        qunsetenv("VANTIRO_APPDATA_DIR");
        qunsetenv("VANTIRO_DOCUMENTS_DIR");
        appData = home.path("home/.local/share");
        documents = home.path("home/Documents");
    } else if (where == "variables in the home") {
        appData = home.path("home/appdata");
        documents = home.path("home/documents");
        qputenv("VANTIRO_APPDATA_DIR", QFile::encodeName(appData));
        qputenv("VANTIRO_DOCUMENTS_DIR", QFile::encodeName(documents));
    }
    // The "shared" row sets 01777 on both levels of each folder beforehand. The 0755 expected
    // afterwards shows that the start narrows them.
    if (before == "shared") {
        for (const QString &folder : {appData + "/QELT/VANTIRO Programmer", documents + "/QELT/VANTIRO Config"}) {
            QVERIFY(QDir().mkpath(folder));
            for (const QString &level : {QFileInfo(folder).path(), folder})
                QCOMPARE(::chmod(QFile::encodeName(level).constData(), 01777), 0);
        }
    } else if (before == "another user's") {
        QCOMPARE(::chown(homeFolder.constData(), AnotherUser, AnotherUser), 0);
    }
    // A fixed umask of 022 makes the modes independent of the runner's umask. Under it, mkdir
    // alone cannot give 01777, so the shared mode must be set on purpose. The old umask comes back
    // right after the window is built.
    const mode_t umask = ::umask(022);
    const auto window = home.createWindow();
    ::umask(umask);

    if (before == "another user's") {
        // Everything the start created in that home is the user's, not root's.
        for (const QString &created : {home.path("home/.local"), home.path("home/.local/share"), appData + "/QELT",
                                       window->State().LanguageFolder, home.path("home/Documents"), documents + "/QELT",
                                       window->State().ConfigFolder, window->State().ConfigFolder + "Default_VANTIRO.vantiro",
                                       window->State().LanguageFolder + "VantiroProg.ini"}) {
            struct stat status {};
            QVERIFY2(::lstat(QFile::encodeName(created).constData(), &status) == 0, qPrintable(created));
            QVERIFY2(status.st_uid == AnotherUser && status.st_gid == AnotherUser, qPrintable(created));
        }
    }

    QCOMPARE(window->State().LanguageFolder, appData + "/QELT/VANTIRO Programmer/");
    QCOMPARE(window->State().ConfigFolder, documents + "/QELT/VANTIRO Config/");
    for (const QString &folder : {appData + "/QELT", window->State().LanguageFolder, documents + "/QELT", window->State().ConfigFolder}) {
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &status), 0);
        // 07777 keeps the permission, set-id and sticky bits and drops the file type.
        QCOMPARE(status.st_mode & 07777, mode_t(mode));
    }
}

// A file dialog writes Qt's own settings file as it goes; run as root with another user's home,
// that file and the folder made for it are given to the user, as the program's own files are.
void StartUp::qt_settings_of_the_file_dialogs_go_to_the_homes_owner()
{
    constexpr uid_t AnotherUser = 4242;
    if (::geteuid() != 0)
        QSKIP("needs root");
    EditorFixture home;
    QVERIFY(QDir().mkpath(home.path("home")));
    QCOMPARE(::chown(QFile::encodeName(home.path("home")).constData(), AnotherUser, AnotherUser), 0);
    const QString config = home.path("home/.config");
    // The current user-scope folder, restored for both formats when the test ends.
    const QString before = QFileInfo(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName()).path();
    const auto restore = qScopeGuard([&before] {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, before);
    });
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, config);

    // Building and destroying a file dialog is enough for Qt to write QtProject.conf in the
    // redirected folder.
    delete new QFileDialog;
    const QString file = config + "/QtProject.conf";
    QVERIFY(QFileInfo::exists(file));
    GiveQtSettingsToFolderOwner();

    for (const QString &made : {config, file}) {
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(made).constData(), &status), 0);
        QVERIFY2(status.st_uid == AnotherUser && status.st_gid == AnotherUser, qPrintable(made));
    }
}

void StartUp::shows_the_default_configuration_on_the_radio_page()
{
    EditorFixture home;
    home.shipShippedData();
    const auto window = home.createWindow();

    QVERIFY2(home.messages.isEmpty(), qPrintable(home.messageTexts().join('|')));
    QCOMPARE(window->State().CurrentData.Origin, ProgData::OriginNew);
    QVERIFY(window->State().CurrentData.IsUnchanged());
    // The shipped default holds 5 bursts, the value a loaded test file replaces with 9 in
    // command_line.
    QCOMPARE(window->findChild<QLineEdit *>("edtMaxNumberOfBursts")->text(), "5");
    QCOMPARE(window->windowTitle(), "Default configuration - VANTIRO Push Button - VANTIRO Programmer");
    QCOMPARE(window->StatusText(), "Configuration Default_VANTIRO.vantiro loaded.");
    auto *pages = window->findChild<QTabWidget *>("pgcEdit");
    QCOMPARE(pages->currentWidget()->objectName(), "tbsRadio");
    QVERIFY(pages->isTabVisible(pages->indexOf(window->findChild<QWidget *>("tbsInfo"))));
    QVERIFY(window->acceptDrops());
    // The reserved bits stay hidden without a diagnostic switch.
    QVERIFY(!shownOnItsPage(window->findChild<QWidget *>("gbxReservedBits")));
}

void StartUp::first_start_under_a_file_size_limit_data()
{
    // With the smaller limit, even the first setting does not fit.
    QTest::addColumn<bool>("roomForOneSetting");  // else 100 bytes
    QTest::newRow("100 bytes") << false;
    // The shared file takes the language, then refuses the default configuration's path, which
    // alone would fit into the own file.
    QTest::newRow("room for one setting") << true;
}

// Writing past the limit would end the process with SIGXFSZ; the copy of the default
// configuration fails instead, says why, and the shipped one stands in. The settings stay in one
// file, however far their writes get.
void StartUp::first_start_under_a_file_size_limit()
{
    QFETCH(bool, roomForOneSetting);
    EditorFixture home;
    home.shipShippedData();
    home.setInstallLanguageCode("1033");
    const QString own = home.configFolder() + "Default_VANTIRO.vantiro";
    // The limit is exactly the size of a settings file holding only the default configuration's
    // path under its section, so the language entry already uses up the room. Only the soft limit
    // is lowered; the hard limit stays.
    const rlim_t limit = roomForOneSetting
                             ? rlim_t(("[VANTIRO Programmer]\nDefaultVantiroConfig=" + own.toUtf8() + "\n").size())
                             : 100;
    struct rlimit unlimited {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const struct rlimit limited {limit, unlimited.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The guard restores the limit if a check returns early. Afterwards it is dismissed and the
    // limit is restored directly, so that call's result is checked too.
    auto restore = qScopeGuard([&unlimited] { ::setrlimit(RLIMIT_FSIZE, &unlimited); });

    const auto window = home.createWindow();
    restore.dismiss();
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &unlimited), 0);

    const QString shipped = home.shareFolder() + "Default_VANTIRO.vantiro";
    // The reason text for EFBIG, expected in both the message box and the status bar.
    const QString reason = SaveResult::Failed(EFBIG).reason;
    QCOMPARE(home.messages.size(), 1);
    QCOMPARE(home.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(home.messages[0].text,
             FormatText(window->State().LangIni.GetText("FILE", "MESSAGE-DEFAULT_CONFIG_NOT_COPIED_TO_NN_NN"), {own, reason}));
    QVERIFY(!QFileInfo::exists(own));
    QCOMPARE(window->State().DefaultConfigPath, shipped);
    QCOMPARE(window->State().CurrentData.Origin, ProgData::OriginNew);
    QFile shippedFile(shipped);
    QVERIFY(shippedFile.open(QIODevice::ReadOnly));
    // The image in memory must equal the shipped file byte for byte up to ImageSize.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(window->State().CurrentData.Image.data()), MemoryMap::ImageSize),
             shippedFile.readAll());
    // The settings outgrow the limit too; their report is the status bar's.
    QCOMPARE(window->StatusText(), FormatText(window->State().LangIni.GetText("FILE", "STATUS-SETTINGS_NN_NOT_SAVED_NN"),
                                              {home.settingsPath(), reason}));
    SettingsFile shared;
    shared.Open(home.settingsPath());
    // The language reached the shared file, and no part of the settings went to the own file.
    QCOMPARE(shared.ReadString(ProgramSettings::Section, ProgramSettings::LanguageKey), "English-1033.lang");
    QVERIFY2(!QFileInfo::exists(home.ownSettingsPath()), "the settings split between two files");
}

void StartUp::stored_default_configuration_data()
{
    // An empty "used" stands for the user's copy in the configuration folder.
    QTest::addColumn<QString>("stored");  // below the fixture's root
    QTest::addColumn<bool>("storedExists");
    QTest::addColumn<QString>("used");    // empty: the user's copy in the configuration folder

    // The data folders moved away from where the settings still look.
    QTest::newRow("moved data folders") << "old-documents/QELT/VANTIRO Config/Default_VANTIRO.vantiro" << false << "";
    QTest::newRow("a copy the user chose") << "stick/site.vantiro" << true << "stick/site.vantiro";
    QTest::newRow("a default the user chose, gone") << "stick/site.vantiro" << false << "stick/site.vantiro";
    QTest::newRow("a standard default that still exists")
        << "old-documents/QELT/VANTIRO Config/Default_VANTIRO.vantiro" << true
        << "old-documents/QELT/VANTIRO Config/Default_VANTIRO.vantiro";
}

void StartUp::stored_default_configuration()
{
    QFETCH(QString, stored);
    QFETCH(bool, storedExists);
    QFETCH(QString, used);
    EditorFixture home;
    stored = home.path(stored);
    used = used.isEmpty() ? home.configFolder() + "Default_VANTIRO.vantiro" : home.path(used);
    if (storedExists) {
        QVERIFY(QDir().mkpath(QFileInfo(stored).absolutePath()));
        QVERIFY(QFile::copy(EditorFixture::shippedFile("Default_VANTIRO.vantiro"), stored));
    }
    QVERIFY(QDir().mkpath(home.languageFolder()));
    SettingsFile settings;
    settings.Open(home.settingsPath());
    QVERIFY(settings.WriteString("VANTIRO Programmer", "DefaultVantiroConfig", stored));

    const auto window = home.createStartedWindow();

    QCOMPARE(window->State().DefaultConfigPath, used);
    QCOMPARE(home.setting("DefaultVantiroConfig"), used);
    if (QFileInfo::exists(used)) {
        QVERIFY2(home.messages.isEmpty(), qPrintable(home.messageTexts().join('|')));
        QCOMPARE(window->StatusText(), "Configuration " + QFileInfo(used).fileName() + " loaded.");
    } else {
        // New asks for the missing file the user chose.
        const QString notFound
            = window->State().LangIni.GetText("FILE", "MESSAGE-CONFIG_NN_NOT_FOUND_SELECT_NEW_CONFIG_FOR_NN");
        // value(0) gives an empty string when there is no message, so the comparison fails instead
        // of reading past the list.
        QCOMPARE(home.messageTexts().value(0), FormatText(notFound, {used, "VANTIRO Push Button"}));
    }
}

void StartUp::command_line_data()
{
    QTest::addColumn<QStringList>("arguments");  // "<256>" and "<255>" stand for files of that size
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("debugShown");
    QTest::addColumn<bool>("productBitsWriteShown");

    // A switch counts only before the file name: after it, the file loads but the switch is not
    // taken. The 255-byte file and the FIFO are passed over for the 256-byte file. Switches are
    // matched without regard to case, and write-product shows its control only together with
    // view-all.
    QTest::newRow("file then switch") << QStringList{"<256>", "-debug_view_all"} << true << false << false;
    QTest::newRow("switch then file") << QStringList{"-debug_view_all", "<256>"} << true << true << false;
    QTest::newRow("255 then 256 bytes") << QStringList{"<255>", "<256>"} << true << false << false;
    QTest::newRow("FIFO then 256 bytes") << QStringList{"<fifo>", "<256>"} << true << false << false;
    QTest::newRow("view-all in capitals") << QStringList{"-DEBUG_VIEW_ALL"} << false << true << false;
    QTest::newRow("write product alone") << QStringList{"-debug_write_product"} << false << false << false;
    QTest::newRow("write product with view-all")
        << QStringList{"-debug_write_product", "-debug_view_all"} << false << true << true;
}

void StartUp::command_line()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, loaded);
    QFETCH(bool, debugShown);
    QFETCH(bool, productBitsWriteShown);

    EditorFixture home;
    home.shipShippedData();
    QFile shipped(EditorFixture::shippedFile("Default_VANTIRO.vantiro"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray image = shipped.readAll();
    // 9 bursts instead of the default's 5 tell a loaded file from New.
    image[MemoryMap::MaxBursts] = 9;
    for (QString &argument : arguments) {
        if (argument == "<256>" || argument == "<255>") {
            const QString name = home.path(argument == "<256>" ? "site.vantiro" : "short.vantiro");
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Writes the first 256 or 255 bytes of the changed image.
            file.write(image.left(argument == "<256>" ? 256 : 255));
            argument = name;
        } else if (argument == "<fifo>") {
            // Never opened: a FIFO without a writer would block start-up.
            argument = home.path("pipe.vantiro");
            QCOMPARE(::mkfifo(QFile::encodeName(argument).constData(), 0600), 0);
        }
    }

    const auto window = home.createWindow(arguments);

    QCOMPARE(window->State().CurrentData.Origin, loaded ? ProgData::OriginLoaded : ProgData::OriginNew);
    QCOMPARE(window->findChild<QLineEdit *>("edtMaxNumberOfBursts")->text(), loaded ? "9" : "5");
    if (loaded) {
        QCOMPARE(window->State().CurrentData.FileName, home.path("site.vantiro"));
        QVERIFY(window->windowTitle().startsWith("site.vantiro - "));
    }
    QCOMPARE(shownOnItsPage(window->findChild<QWidget *>("gbxReservedBits")), debugShown);
    QCOMPARE(shownOnItsPage(window->findChild<QWidget *>("edtBatteryLowThreshold")), debugShown);
    QCOMPARE(shownOnItsPage(window->findChild<QWidget *>("cbProductBitsWrite")), productBitsWriteShown);
    QVERIFY(!shownOnItsPage(window->findChild<QWidget *>("cbDeliveryDateWrite")));
}

// The text Qt makes of a name holding a Latin-1 byte names no file: the window says why it
// cannot open it instead of starting as if it had been given nothing.
void StartUp::command_line_name_not_in_the_encoding()
{
    EditorFixture home;
    home.shipShippedData();
    QFile shipped(EditorFixture::shippedFile("Default_VANTIRO.vantiro"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // The file's name holds a Latin-1 byte, and seen() is the text Qt decodes from it, which names
    // no file.
    const Latin1NamedFile file(home.path("."), shipped.readAll());
    QVERIFY(file.made());

    const auto window = home.createWindow({file.seen()});

    QCOMPARE(home.messageTexts().size(), 1);
    QVERIFY2(home.messageTexts().constFirst().startsWith("The file name " + file.seen() + " is not valid"),
             qPrintable(home.messageTexts().join('|')));
    QCOMPARE(window->State().CurrentData.Origin, ProgData::OriginNew);
}

void StartUp::broken_language_text_ends_only_its_own_step()
{
    EditorFixture home;
    home.shipShippedData();
    QFile english(home.shareFolder() + "English-1033.lang");
    QVERIFY(english.open(QIODevice::Append));
    // An override whose format the status text cannot use. New stops at that step with one
    // critical message, and the drops, the diagnostic controls and the radio page still follow.
    english.write("\r\n[FILE]\r\nSTATUS-CONFIGURATION_NN_LOADED=Loaded %1:s\r\n");
    english.close();
    home.setInstallLanguageCode("1033");

    const auto window = home.createWindow({"-debug_view_all"});

    // New stops at its status text and says why; the steps after it still run.
    QCOMPARE(home.messages.size(), 1);
    QCOMPARE(home.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(window->State().CurrentData.Origin, ProgData::OriginNew);
    QVERIFY(window->acceptDrops());
    QVERIFY(shownOnItsPage(window->findChild<QWidget *>("gbxReservedBits")));
    QCOMPARE(window->findChild<QTabWidget *>("pgcEdit")->currentWidget()->objectName(), "tbsRadio");
}

void StartUp::exit_without_changes_writes_the_open_save_folder()
{
    EditorFixture home;
    const auto window = home.createStartedWindow();
    window->show();
    // Set without any edit, so the window closes without asking.
    window->State().OpenSaveDirectory = home.path("somewhere/");

    window->findChild<QAction *>("mnuFileExit")->trigger();

    QVERIFY(home.messages.isEmpty());
    QVERIFY(!window->isVisible());
    QCOMPARE(home.setting("OpenSaveDirectory"), home.path("somewhere/"));
}

void StartUp::settings_the_shared_file_refuses_data()
{
    QTest::addColumn<bool>("ownFileWritable");
    QTest::newRow("the user's own file takes them") << true;
    QTest::newRow("no file takes them") << false;
}

// Users sharing the language folder: this one may not replace the settings file there.
void StartUp::settings_the_shared_file_refuses()
{
    QFETCH(bool, ownFileWritable);
    EditorFixture home;
    // A folder in its place: not even root can replace it with a file.
    QVERIFY(QDir().mkpath(home.settingsPath()));
    if (!ownFileWritable) {
        QFile blocker(home.path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // With XDG_CONFIG_HOME under a plain file, the own settings file cannot be made either.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path("blocker/config")));
    }
    const QString shared = home.settingsPath();
    const QString reason = SaveResult::Failed(EISDIR).reason;
    const DebugCapture log;

    auto window = home.createStartedWindow();

    const auto fileText = [&window](const QString &key, const QStringList &values) {
        return FormatText(window->State().LangIni.GetText("FILE", key), values);
    };
    if (ownFileWritable)
        QCOMPARE(window->StatusText(), fileText("STATUS-SETTINGS_NN_NOT_WRITABLE_NN_KEPT_IN_NN",
                                                {shared, reason, home.ownSettingsPath()}));
    else
        QCOMPARE(window->StatusText(), fileText("STATUS-SETTINGS_NN_NOT_SAVED_NN", {shared, reason}));
    // DebugCapture collects the log lines, one of which must report the refused file and the
    // reason.
    QVERIFY2(log.lines().contains("Settings file " + shared + " cannot be written: " + reason),
             qPrintable(log.lines().join('\n')));

    QAction *german = nullptr;
    for (QAction *item : window->findChild<QMenu *>("mnuFileLanguage")->actions())
        if (item->text() == "Deutsch")
            german = item;
    QVERIFY(german);
    // The change applies for this run either way. The status says so in German only when the own
    // file took the setting.
    german->trigger();

    // Kept for this run either way, and said in the new language.
    QCOMPARE(window->State().LanguageFile, "Deutsch-1031.lang");
    if (ownFileWritable)
        QCOMPARE(window->StatusText(), fileText("STATUS-LANGUAGE_WAS_CHANGED_TO_NN", {"Deutsch"}));
    else
        QCOMPARE(window->StatusText(), fileText("STATUS-SETTINGS_NN_NOT_SAVED_NN", {shared, reason}));
    window->findChild<QAction *>("mnuFileExit")->trigger();
    window.reset();

    // A new start keeps German only if the own file was written. The shared folder is never
    // replaced.
    window = home.createWindow();
    QCOMPARE(window->State().LanguageFile, ownFileWritable ? "Deutsch-1031.lang" : "English-1033.lang");
    QCOMPARE(QFileInfo(home.ownSettingsPath()).isFile(), ownFileWritable);
    QVERIFY(QFileInfo(shared).isDir());
}

void StartUp::closing_asks_and_cancel_keeps_the_window()
{
    EditorFixture home;
    const auto window = home.createStartedWindow();
    window->show();
    window->State().OpenSaveDirectory = home.path("somewhere/");
    // Editing a field changes the configuration, so closing asks whether to save.
    window->findChild<QLineEdit *>("edtMaxNumberOfBursts")->setText("7");

    home.answerMessage = [](const QMessageBox &) { return QStringLiteral("Cancel"); };
    // Cancel keeps the window open and writes nothing, not even the open/save folder.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QCOMPARE(home.messages.size(), 1);
    QCOMPARE(home.messages[0].text, window->State().LangIni.GetText("FILE", "MESSAGE-DO_YOU_WANT_TO_SAVE_CHANGES"));
    QCOMPARE(home.messages[0].buttons, (QStringList{"&Yes", "&No", "&Cancel"}));
    QVERIFY(home.setting("OpenSaveDirectory").isEmpty());

    home.answerMessage = [](const QMessageBox &) { return QStringLiteral("No"); };
    // "No" closes without saving the configuration but still writes the folder.
    QVERIFY(window->close());
    QCOMPARE(home.setting("OpenSaveDirectory"), home.path("somewhere/"));
}

QTEST_MAIN(StartUp)
#include "tst_startup.moc"
