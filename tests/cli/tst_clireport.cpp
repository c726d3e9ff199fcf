// vantiro-cli report: the site report of a site log as HTML, from files and standard streams, and
// what it says when it cannot make one.
#include "papers/sitereport.h"
#include "tests/cli/clirun.h"
#include "tests/papers/sheetreader.h"
#include "tests/papers/sitelogfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Passing this language file with --language switches titles and messages to German.
const QString German = QStringLiteral(VANTIRO_DATA_DIR "/Deutsch-1031.lang");

// Returns an empty string when the file cannot be opened, so a comparison of its content fails
// instead of crashing.
QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The number of transmitters the report lists.
qsizetype Listed(const SheetContent &report)
{
    // Counts the rows with exactly ten cells and subtracts the one such row that lists no
    // transmitter; a log made of 12 units gives 12.
    return std::count_if(report.rows.begin(), report.rows.end(), [](const QStringList &row) { return row.size() == 10; })
           - 1;
}
} // namespace

class CliReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reportOfALog_data();
    void reportOfALog();
    void standardStreams();
    void failuresNameTheirCause_data();
    void failuresNameTheirCause();
    void papersAreWrittenThroughASymbolicLink_data();
    void papersAreWrittenThroughASymbolicLink();
    void endlessInputRefusedAsSoonAsItShows_data();
    void endlessInputRefusedAsSoonAsItShows();

private:
    // Held by pointer so that init can replace it; the old folder and its files are removed when
    // it is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void CliReport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Every test starts with a 12-unit site log named site.csv.
    QVERIFY(WriteSiteLog(m_dir->filePath(QStringLiteral("site.csv")), SiteLogBytes(SiteUnits(12))));
    // Relative names in arguments and shell scripts now resolve inside the temporary folder.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void CliReport::reportOfALog_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("technician");
    QTest::addColumn<QString>("saved");

    // %1 in the expected message is filled in with the output path.
    QTest::newRow("English, named") << QStringList{"--technician", "Max Muster"} << "Site report" << "Max Muster"
                                    << "Site report %1 saved.\n";
    // Without --technician, the report names the account's full name.
    QTest::newRow("German, the account's name") << QStringList{"--language", German} << "Anlagenbericht"
                                                << AccountFullName() << "Anlagenbericht %1 gespeichert.\n";
}

// The site is named after the log, the technician as given or after the account, the configuration
// file with its checksum; every row of the log is listed.
void CliReport::reportOfALog()
{
    QFETCH(QStringList, options);
    QFETCH(QString, title);
    QFETCH(QString, technician);
    QFETCH(QString, saved);
    // The characters & < > must survive HTML escaping: the site is named after the log's file name
    // without .csv.
    const QString log = m_dir->filePath(QStringLiteral("Care & <home>.csv"));
    QVERIFY(QFile::copy(m_dir->filePath(QStringLiteral("site.csv")), log));
    const QString output = m_dir->filePath(QStringLiteral("report.html"));
    // The row's options are appended after the fixed arguments.
    const CliRun run = RunCli(QStringList{"report", log, "--output", output} + options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, saved.arg(output));
    QVERIFY(run.err.isEmpty());

    const SheetContent report = ReadSheet(Read(output));
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    QCOMPARE(report.headings.value(0), title);
    // The page title is the heading, " - ", and the site name.
    QCOMPARE(report.title, title + " - Care & <home>");
    const QStringList block = report.rows.value(0);
    // The first row holds the site label and name in cells 0 and 1, and the configuration-file
    // label and its value from cell 2 on.
    QCOMPARE(block.mid(0, 2), QStringList({title == "Site report" ? "Site" : "Anlage", "Care & <home>"}));
    QCOMPARE(report.rows.value(1).value(1), technician);
    QCOMPARE(block.mid(2), QStringList({title == "Site report" ? "Configuration file" : "Konfigurationsdatei",
                                        "/site/ward.vantiro, CRC-32 0x89ABCDEF"}));
    // 12 matches the SiteUnits(12) that init wrote.
    QCOMPARE(Listed(report), 12);
}

// "-" reads the log from standard input and writes the report to standard output, which carries
// nothing else; a log from a stream names no site unless --site does.
void CliReport::standardStreams()
{
    // RunCliScript runs a shell line in which $CLI names the tool; "<" feeds site.csv in as
    // standard input.
    CliRun run = RunCliScript(QStringLiteral("\"$CLI\" report - --output - --site Hall < site.csv"));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    SheetContent report = ReadSheet(run.out);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    QCOMPARE(report.value("Site"), "Hall");
    QCOMPARE(report.value("Site log"), "standard input");
    QCOMPARE(Listed(report), 12);

    // Process substitution passes a path to a pipe, not a regular file. Without --site, the site
    // cell is empty and the title has no " - " part.
    run = RunCliScript(QStringLiteral("\"$CLI\" report <(cat site.csv) --output -"));
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    report = ReadSheet(run.out);
    QCOMPARE(report.value("Site"), "");
    QCOMPARE(report.title, "Site report");
    QCOMPARE(Listed(report), 12);
}

void CliReport::failuresNameTheirCause_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // --output is required; it is not taken to mean standard output.
    QTest::newRow("no output") << QStringList{"report", "site.csv"} << "--output FILE is missing.";
    QTest::newRow("missing log") << QStringList{"report", "gone.csv", "--output", "report.html"}
                                 << "gone.csv: there is no such file.";
    QTest::newRow("a folder") << QStringList{"report", ".", "--output", "report.html"} << ". is a folder";
    QTest::newRow("not a site log") << QStringList{"report", "plan.csv", "--output", "report.html"}
                                    << "No site report can be made of plan.csv: its first line is not the header of a "
                                       "site log of this program.";
    QTest::newRow("cut short") << QStringList{"report", "cut.csv", "--output", "report.html"}
                               << "No site report can be made of cut.csv: line 3 breaks off.";
    // huge.csv is one byte over 268435456 bytes (256 MiB), so the tool refuses it by its size
    // before reading it.
    QTest::newRow("too large, refused unread") << QStringList{"report", "huge.csv", "--output", "report.html"}
                                               << "No site report can be made of huge.csv: it holds more than "
                                                  "268435456 bytes.";
    QTest::newRow("German") << QStringList{"report", "plan.csv", "--output", "report.html", "--language", German}
                            << "Aus plan.csv kann kein Anlagenbericht erstellt werden: seine erste Zeile ist nicht die "
                               "Kopfzeile eines Anlagenprotokolls dieses Programms.";
    QTest::newRow("missing folder") << QStringList{"report", "site.csv", "--output", "no/such/report.html"}
                                    << "The site report could not be saved to no/such/report.html: No such file or "
                                       "directory";
    // Standard output goes to /dev/full, where every write fails with "No space left on device".
    QTest::newRow("stdout full") << QStringList{"report", "site.csv", "--output", "-"}
                                 << "The site report could not be saved to standard output: No space left on device";
}

// Exit status 2 with the reason, and no report.
void CliReport::failuresNameTheirCause()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // plan.csv is a CSV file, but its first line is not the header the tool expects.
    QVERIFY(WriteSiteLog(QStringLiteral("plan.csv"), "Location,Radio ID\r\nHall,0x0101\r\n"));
    QByteArray cut = SiteLogBytes(SiteUnits(2));
    cut.chop(20);
    QVERIFY(WriteSiteLog(QStringLiteral("cut.csv"), cut));
    QFile huge(QStringLiteral("huge.csv"));  // sparse: it takes no room on the disk
    // The file starts with a valid header, so the refusal comes from its size, not its form: (256
    // << 20) + 1 = 268435457 bytes.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write(SiteLogBytes({})) > 0 && huge.resize((qint64(256) << 20) + 1));
    huge.close();
    const bool toStdout = arguments.last() == "-";
    // The third argument redirects the tool's standard output; it is used only when the last
    // argument is "-".
    const CliRun run = RunCli(arguments, {}, toStdout ? QStringLiteral("/dev/full") : QString());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // A failure leaves no report file behind, also when it fails after the log was read.
    QVERIFY(!QFile::exists(QStringLiteral("report.html")));
}

void CliReport::papersAreWrittenThroughASymbolicLink_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("report") << "\"$CLI\" report site.csv --output link.html";
    // $A is set through the environment list to the default configuration file.
    QTest::newRow("sheet") << "\"$CLI\" sheet \"$A\" --output link.html";
}

// As a configuration is: the link a user set up (to a stick, a share) stays and leads to the paper.
void CliReport::papersAreWrittenThroughASymbolicLink()
{
    QFETCH(QString, command);
    QVERIFY(QDir().mkdir(QStringLiteral("share")));
    // link.html points to share/paper.html, which does not exist yet; the paper has to be written
    // through the link rather than replacing it.
    QVERIFY(QFile::link(QStringLiteral("share/paper.html"), QStringLiteral("link.html")));

    const CliRun run = RunCliScript(command, {QStringLiteral("A=" VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro")});

    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // After the run, link.html is still a symbolic link to the same target.
    QCOMPARE(QFileInfo(QStringLiteral("link.html")).symLinkTarget(),
             QFileInfo(QStringLiteral("share/paper.html")).absoluteFilePath());
    QVERIFY(Read(QStringLiteral("share/paper.html")).startsWith(QStringLiteral("<!DOCTYPE html>")));
}

void CliReport::endlessInputRefusedAsSoonAsItShows_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("reason");

    const QString notALog = "its first line is not the header of a site log of this program.";
    // "yes" writes "garbage" lines without end.
    QTest::newRow("lines that are no header") << "yes garbage" << notALog;
    // tr removes every newline, so the first line never ends and the header check has to decide on
    // what it has read so far.
    QTest::newRow("a first line without end") << "yes x | tr -d '\\n'" << notALog;
    // A valid header, followed by a second line that never ends.
    QTest::newRow("a line without end after the header")
        << "{ head -n 1 site.csv; yes x | tr -d '\\n'; }" << "line 2 is longer than any row of the log can be.";
}

// A log is judged as it is read: a stream that never ends is refused once it shows that it is no
// log, not after the 256 MiB a log may hold (which would give another reason), and nothing is
// written.
void CliReport::endlessInputRefusedAsSoonAsItShows()
{
    QFETCH(QString, script);
    QFETCH(QString, reason);
    // The test finishes only because the tool exits early, which ends the pipe.
    const CliRun run = RunCliScript(script + QStringLiteral(" | \"$CLI\" report - --output report.html"));
    QCOMPARE(run.exitCode, 2);
    // The whole of stderr is compared, so the message must be exactly this one line.
    QCOMPARE(run.err, "No site report can be made of standard input: " + reason + '\n');
    QVERIFY(!QFile::exists(QStringLiteral("report.html")));
}

QTEST_GUILESS_MAIN(CliReport)
#include "tst_clireport.moc"
