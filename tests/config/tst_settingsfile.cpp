/*
 * Tests SettingsFile, an ini-style reader and writer, and ProgramSettings, which overlays a user's
 * own settings file on a shared one. The reading rows show that section and key names are matched
 * loosely, that the first occurrence wins and that junk lines are skipped. The writing rows show
 * that only the written entry changes and every other line, comment and section stays in place.
 * Further cases show that refused or impossible writes leave the file unchanged, that FIFOs and
 * planted symbolic links are neither read nor followed, and that ProgramSettings sends each write
 * to the own file once it exists.
 */
#include "config/programsettings.h"
#include "config/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class Settings : public QObject
{
    Q_OBJECT

private slots:
    void reads_what_the_file_holds_data();
    void reads_what_the_file_holds();
    void writes_keep_every_other_line_data();
    void writes_keep_every_other_line();
    void failed_writes_change_nothing();
    void planted_link_is_replaced_not_followed_data();
    void planted_link_is_replaced_not_followed();
    void own_file_overlays_the_shared_one();

private:
    // A file that cannot be opened yields empty bytes, so a missing file compares equal to an
    // empty one.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

void Settings::reads_what_the_file_holds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");  // of key "Language" in "[VANTIRO Programmer]", default "none"

    QTest::newRow("plain") << QByteArray("[VANTIRO Programmer]\nLanguage=English-1033.lang\n") << "English-1033.lang";
    // Section and key match regardless of letter case and surrounding blanks, CRLF line ends are
    // accepted, and the value is trimmed.
    QTest::newRow("letter case and blanks")
        << QByteArray("[ vantiro programmer ]\r\n  language =  Deutsch-1031.lang  \r\n") << "Deutsch-1031.lang";
    QTest::newRow("other section") << QByteArray("[Other]\nLanguage=x\n") << "none";
    // Only the first value counts, even when the section appears a second time further down.
    QTest::newRow("first occurrence counts")
        << QByteArray("[VANTIRO Programmer]\nLanguage=a\nLanguage=b\n[VANTIRO Programmer]\nLanguage=c\n") << "a";
    // Lines without '=', an entry with an empty key and an unclosed section header are all
    // skipped. The later proper header still opens the section.
    QTest::newRow("garbage around") << QByteArray("junk\n=x\n[broken\n[VANTIRO Programmer]\nnoequals\nLanguage=ok\n")
                                    << "ok";
    // An entry that is present but empty returns "" rather than the default, so an empty value is
    // distinct from a missing one.
    QTest::newRow("empty value") << QByteArray("[VANTIRO Programmer]\nLanguage=\n") << "";
    // Invalid UTF-8 with an embedded NUL byte finds no section, and the default comes back.
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00[\x00\x01", 6) << "none";
}

void Settings::reads_what_the_file_holds()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    put(folder.filePath("VantiroProg.ini"), file);
    SettingsFile settings;
    settings.Open(folder.filePath("VantiroProg.ini"));
    QCOMPARE(settings.ReadString("VANTIRO Programmer", "Language", "none"), expected);
}

void Settings::writes_keep_every_other_line_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no file") << QByteArray() << QByteArray("[VANTIRO Programmer]\nLanguage=new\n");
    // The lower-case key is replaced where it stands and is written as "Language". The comment
    // line and the neighbouring entries keep their places.
    QTest::newRow("replaces in place")
        << QByteArray("; note\n[VANTIRO Programmer]\nDefaultVantiroConfig=/d\nlanguage=old\nOpenSaveDirectory=/o\n")
        << QByteArray("; note\n[VANTIRO Programmer]\nDefaultVantiroConfig=/d\nLanguage=new\nOpenSaveDirectory=/o\n");
    // The new entry goes after the section's last entry, before the blank line that separates it
    // from the next section.
    QTest::newRow("appends to its section")
        << QByteArray("[VANTIRO Programmer]\nOpenSaveDirectory=/o\n\n[Other]\nx=1\n")
        << QByteArray("[VANTIRO Programmer]\nOpenSaveDirectory=/o\nLanguage=new\n\n[Other]\nx=1\n");
    // A last line that lacks its line break gets one, then a blank line, then the new section.
    QTest::newRow("adds the section") << QByteArray("[Other]\nx=1")
                                      << QByteArray("[Other]\nx=1\n\n[VANTIRO Programmer]\nLanguage=new\n");
}

void Settings::writes_keep_every_other_line()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir folder;
    const QString path = folder.filePath("VantiroProg.ini");
    // An empty "before" means that no file exists at all, so WriteString must create it.
    if (!before.isEmpty())
        put(path, before);
    SettingsFile settings;
    settings.Open(path);
    QVERIFY(settings.WriteString("VANTIRO Programmer", "Language", "new"));
    QCOMPARE(contents(path), after);
    // The same object reads back the value it has just written.
    QCOMPARE(settings.ReadString("VANTIRO Programmer", "Language"), "new");
}

void Settings::failed_writes_change_nothing()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("VantiroProg.ini");
    put(path, "[VANTIRO Programmer]\nLanguage=old\n");
    SettingsFile settings;
    settings.Open(path);

    // A line break would smuggle a second entry into the file.
    QVERIFY(!settings.WriteString("VANTIRO Programmer", "OpenSaveDirectory", "/tmp/x\nLanguage=evil.lang"));
    QCOMPARE(contents(path), QByteArray("[VANTIRO Programmer]\nLanguage=old\n"));

    SettingsFile nowhere;
    // A file in a folder that does not exist cannot be written, and the write reports failure
    // instead of creating the folder.
    nowhere.Open(folder.filePath("missing/VantiroProg.ini"));
    QVERIFY(!nowhere.WriteString("VANTIRO Programmer", "Language", "x"));

    // A FIFO is neither read nor replaced by a hanging write.
    const QString fifo = folder.filePath("fifo.ini");
    // mkfifo returns 0 on success. Opening a FIFO for reading would block until a writer appears,
    // so ReadString must give the default without hanging.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SettingsFile pipe;
    pipe.Open(fifo);
    QCOMPARE(pipe.ReadString("VANTIRO Programmer", "Language", "none"), "none");
}

void Settings::planted_link_is_replaced_not_followed_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to another file") << true;
    QTest::newRow("dangling link") << false;
}

// Someone else's file must neither be read as the settings nor overwritten by them.
void Settings::planted_link_is_replaced_not_followed()
{
    QFETCH(bool, targetExists);
    QTemporaryDir folder;
    const QString path = folder.filePath("VantiroProg.ini");
    const QString target = folder.filePath("elsewhere.conf");
    const QByteArray theirs("[VANTIRO Programmer]\nLanguage=theirs.lang\nsecret=1\n");
    if (targetExists)
        put(target, theirs);
    // Makes the settings path a symbolic link to target. The link dangles when the target was not
    // created.
    QVERIFY(QFile::link(target, path));
    SettingsFile settings;
    settings.Open(path);

    // Even a readable target's "theirs.lang" is not taken: the link counts as no settings file.
    QCOMPARE(settings.ReadString("VANTIRO Programmer", "Language", "none"), "none");
    QVERIFY(settings.WriteString("VANTIRO Programmer", "Language", "new"));

    // The write replaces the link with a regular file instead of writing through it, so the target
    // keeps its bytes and a dangling link creates nothing.
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(contents(path), QByteArray("[VANTIRO Programmer]\nLanguage=new\n"));
    QCOMPARE(QFileInfo::exists(target), targetExists);
    if (targetExists)
        QCOMPARE(contents(target), theirs);
}

// Once a user has an own settings file, it takes every write; what it lacks, the shared file says.
void Settings::own_file_overlays_the_shared_one()
{
    QTemporaryDir folder;
    // Moves the per-user configuration location into the temporary folder, which is where the own
    // file's path below is built from.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath("config")));
    const QString shared = folder.filePath("shared/VantiroProg.ini");
    const QString own = folder.filePath("config/QELT/VANTIRO Programmer/VantiroProg.ini");
    QVERIFY(QDir().mkpath(folder.filePath("shared")));
    const QByteArray sharedBytes("[VANTIRO Programmer]\nLanguage=English-1033.lang\nOpenSaveDirectory=/shared/\n");
    put(shared, sharedBytes);
    ProgramSettings settings;
    settings.Open(folder.filePath("shared/"));
    // The own file's name is known even before that file exists.
    QCOMPARE(settings.OwnFileName(), own);

    // Without an own file the shared one takes the write.
    ProgramSettings::Written written = settings.Write(ProgramSettings::OpenSaveDirectoryKey, "/mine/");
    QVERIFY(written.saved());
    QCOMPARE(written.attempts.size(), 1);
    QCOMPARE(written.attempts[0].file, shared);
    // Restores the shared file's bytes, so the later checks compare against the original.
    put(shared, sharedBytes);

    QVERIFY(QDir().mkpath(QFileInfo(own).absolutePath()));
    put(own, "[VANTIRO Programmer]\nLanguage=Deutsch-1031.lang\n");
    // The own file's value wins over the shared "English-1033.lang".
    QCOMPARE(settings.Read(ProgramSettings::LanguageKey), "Deutsch-1031.lang");
    // A key missing from the own file falls back to the shared file. A key missing from both reads
    // as empty.
    QCOMPARE(settings.Read(ProgramSettings::OpenSaveDirectoryKey), "/shared/");
    QCOMPARE(settings.Read(ProgramSettings::DefaultConfigKey), "");

    written = settings.Write(ProgramSettings::OpenSaveDirectoryKey, "/mine/");
    QVERIFY(written.saved());
    QCOMPARE(written.attempts.size(), 1);
    QCOMPARE(written.attempts[0].file, own);
    QCOMPARE(settings.Read(ProgramSettings::OpenSaveDirectoryKey), "/mine/");
    // The write went to the own file only, and the shared file is untouched.
    QCOMPARE(contents(shared), sharedBytes);

    // A language folder that is the own file's folder has no second file.
    settings.Open(QFileInfo(own).absolutePath() + '/');
    QCOMPARE(settings.OwnFileName(), QString());
}

QTEST_MAIN(Settings)
#include "tst_settingsfile.moc"
