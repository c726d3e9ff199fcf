// vantiro-cli series run as a process against qmv-sim on a pseudo-terminal: the units it writes
// and logs, what it prints, its pauses answered on standard input, Ctrl+C, and what it refuses
// before anything is sent.
#include "model/progdata.h"
#include "series/csv.h"
#include "series/sitelogformat.h"
#include "sim/qmvsimprocess.h"
#include "tests/cli/clirun.h"
#include "tests/cli/englishtext.h"
#include "tests/common/filesizelimit.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Path of the shipped default configuration. `series()` passes it as the configuration of every
// run, and each simulated transmitter's image starts as a copy of its bytes.
const QString Configuration = QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro");

// Gives the whole file, or an empty array when it cannot be opened, such as a site log that was
// never made.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped default configuration with radio ID id and serial number 100000 + n.
QByteArray Transmitter(const QByteArray &id, int n)
{
    QByteArray image = ReadBytes(Configuration);
    // The serial number is stored big-endian in three bytes, and each cast keeps the low eight
    // bits. For n = 1, 100001 is 0x0186A1, stored as 0x01, 0x86, 0xA1.
    const int serial = 100000 + n;
    image[MemoryMap::SerialNumber] = static_cast<char>(serial >> 16);
    image[MemoryMap::SerialNumber + 1] = static_cast<char>(serial >> 8);
    image[MemoryMap::SerialNumber + 2] = static_cast<char>(serial);
    // `id` is four hex digits, so `fromHex` gives exactly two bytes, which take the place of the
    // two at `RadioId`; "0043" becomes 0x00, 0x43.
    image.replace(MemoryMap::RadioId, 2, QByteArray::fromHex(id));
    return image;
}

} // namespace

// Each test starts its own simulator and its own run of the tool. `cleanup()` tears both down
// after every test, while the temporary folder and the transmitter files in it last as long as the
// object.
class CliSeries : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyTransmitterIsWrittenAndLogged_data();
    void everyTransmitterIsWrittenAndLogged();
    void ctrlCFinishesTheSeriesCleanly();
    void pauseWaitsForTheAnswerOnStandardInput_data();
    void pauseWaitsForTheAnswerOnStandardInput();
    void rowTheLogCannotTakeIsSaidToBeLost();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // qmv-sim with transmitters 0042, 0043, ... each with a serial number of its own; autoPress:
    // the seconds after which each wait's button is pressed, else by "press".
    void startSimulator(int transmitters, const QString &autoPress);
    // Starts a run of the series command and takes ownership of it. Any earlier run still held is
    // destroyed.
    CliProcess *series(const QStringList &arguments);
    QList<QStringList> logRows() const
    {
        // `records.mid(1)` drops the header record, so only unit rows are counted; an empty or
        // header-only log gives no rows.
        return Csv::Parse(QString::fromUtf8(ReadBytes(path("site.csv"))), u',').records.mid(1);
    }

    // One folder for the whole test object. `t0.vantiro` and the other fixtures are rewritten by
    // later tests, while site.csv is removed after each test.
    QTemporaryDir m_dir;
    QmvSimProcess m_simulator;
    // Owned here so that `cleanup()` can end the process before the simulator goes away.
    std::unique_ptr<CliProcess> m_tool;
};

void CliSeries::cleanup()
{
    // The tool's process goes first, then the simulator, then the site log. Every test therefore
    // starts with no site.csv, which `refusedBeforeAnythingIsSent` relies on when it checks that
    // none is made.
    m_tool.reset();
    m_simulator.stop();
    QFile::remove(path("site.csv"));
}

void CliSeries::startSimulator(int transmitters, const QString &autoPress)
{
    // The same path is given to the tool as `--port` in `series()`, so the tool reaches the
    // simulator through it.
    QStringList arguments{QStringLiteral("--link"), path("qmv")};
    for (int n = 0; n < transmitters; ++n) {
        const QString file = path(QStringLiteral("t%1.vantiro").arg(n));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // IDs follow from n: `0x42 + n` in hex, left-padded to four digits, gives "0042" for n = 0
        // and "0043" for n = 1.
        out.write(Transmitter(QByteArray::number(0x42 + n, 16).rightJustified(4, '0'), n));
        arguments << QStringLiteral("--transmitter") << file;
    }
    // An empty `autoPress` leaves every button to an explicit "press" command, as
    // `ctrlCFinishesTheSeriesCleanly` does.
    if (!autoPress.isEmpty())
        arguments << QStringLiteral("--auto-press") << autoPress;
    // `start` gives an empty result on failure, and `error()` then carries the reason. QVERIFY
    // returns only from this helper, so the calling test goes on after the failure is recorded.
    QVERIFY2(!m_simulator.start(arguments).isEmpty(), qPrintable(m_simulator.error()));
}

CliProcess *CliSeries::series(const QStringList &arguments)
{
    // The fixed arguments come first: the subcommand, the configuration, the site log in the test
    // folder and the simulator's link as port. The test's own arguments follow them.
    m_tool = std::make_unique<CliProcess>(QStringList{QStringLiteral("series"), Configuration, QStringLiteral("--log"),
                                                      path("site.csv"), QStringLiteral("--port"), path("qmv")}
                                          + arguments);
    return m_tool.get();
}

void CliSeries::everyTransmitterIsWrittenAndLogged_data()
{
    // The same series runs twice, once with text output and once with one JSON object per line.
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("--json") << true;
}

// Two transmitters with new IDs and a read-back: each is shown on the bench before its write,
// gets its line or object, and its row; then the totals.
void CliSeries::everyTransmitterIsWrittenAndLogged()
{
    QFETCH(bool, json);
    // Auto-press after 0 seconds presses each wait's button at once, so the whole series runs
    // without commands from the test.
    startSimulator(2, QStringLiteral("0"));
    // First ID 0A00 and a count of 2 give the units the IDs 0A00 and 0A01; `--read-back` is what
    // makes each result "verified".
    QStringList arguments{"--first-id", "0a00", "--read-back", "--count", "2"};
    if (json)
        arguments << "--json";
    const CliRun run = series(arguments)->finish();

    QCOMPARE(run.exitCode, 0);
    const QList<QStringList> rows = logRows();
    QCOMPARE(rows.size(), 2);
    for (int n = 0; n < 2; ++n) {
        // This takes three columns starting at `ColResult`: the result, the ID before and the ID
        // after. For n = 1 they are "written, verified", "0x0043" and "0x0A01".
        QCOMPARE(rows.at(n).mid(SiteLogFormat::ColResult, 3),
                 QStringList({"written, verified", QStringLiteral("0x004") + QString::number(2 + n),
                              QStringLiteral("0x0A0") + QString::number(n)}));
        QCOMPARE(rows.at(n).at(SiteLogFormat::ColConfigurationFile), Configuration);
    }
    // The bench label takes the ID change, the serial number and two type names. `indexOf` finds
    // the first occurrences, so the first unit's label must come before the first write prompt on
    // standard error.
    const QString bench = Text("WRITE_SERIES", "LABEL-TRANSMITTER_NN_NN_NN_NN",
                               {"0042 \u2192 0A00", "100000", "VANTIRO Push Button", "Standard transmitter (25) v2.1"});
    QVERIFY2(run.err.indexOf(bench) >= 0
                 && run.err.indexOf(bench) < run.err.indexOf(Text("DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION")),
             qPrintable(run.err));
    const QStringList lines = run.out.trimmed().split(u'\n');
    if (!json) {
        const QString results = Text("WRITE_SERIES", "RESULT-WRITTEN") + "; " + Text("WRITE_SERIES", "RESULT-VERIFIED");
        // Appending `lines.mid(3)` to the expected list makes everything after the third line
        // compare equal. Only the two unit lines and the finished line are fixed here; the counter
        // line is checked next.
        QCOMPARE(lines, QStringList({Text("CLI", "SERIES-UNIT_NN_NN_NN_NN", {"1", "0042 \u2192 0A00", "100000", results}),
                                     Text("CLI", "SERIES-UNIT_NN_NN_NN_NN", {"2", "0043 \u2192 0A01", "100001", results}),
                                     Text("WRITE_SERIES", "LABEL-FINISHED_NN_NN", {"2", "0"})})
                     + lines.mid(3));
        // The counter text is built with a placeholder "x" in its fourth argument. Cutting at the
        // "x" keeps only the fixed prefix, which the fourth line must start with.
        QVERIFY(lines.value(3).startsWith(Text("WRITE_SERIES", "LABEL-COUNTER_NN_NN_NN_NN", {"2", "2", "0", "x"}).section(u'x', 0, 0)));
        return;
    }
    // In JSON mode there must be exactly one object per unit plus one totals object.
    QCOMPARE(lines.size(), 3);
    QList<QJsonObject> objects;
    for (const QString &line : lines)
        objects.append(QJsonDocument::fromJson(line.toUtf8()).object());
    for (int n = 0; n < 2; ++n) {
        const QJsonObject &unit = objects.at(n);
        QCOMPARE(unit.value("format").toInt(), 1);
        QCOMPARE(unit.value("unit").toInt(), n + 1);
        QCOMPARE(unit.value("radio_id_before").toString(), QStringLiteral("004") + QString::number(2 + n));
        QCOMPARE(unit.value("radio_id_after").toString(), QStringLiteral("0A0") + QString::number(n));
        QCOMPARE(unit.value("write").toString(), QStringLiteral("written"));
        QCOMPARE(unit.value("verification").toString(), QStringLiteral("verified"));
        // The JSON checksum of each unit must equal the checksum column of that unit's row in the
        // site log.
        QCOMPARE(unit.value("crc32").toString(), rows.at(n).at(SiteLogFormat::ColChecksum));
        QVERIFY(unit.value("logged").toBool());
    }
    const QJsonObject totals = objects.at(2).value("totals").toObject();
    QCOMPARE(objects.at(2).value("format").toInt(), 1);
    QCOMPARE(totals.value("transmitters").toInt(), 2);
    QCOMPARE(totals.value("written").toInt(), 2);
    QCOMPARE(totals.value("verified").toInt(), 2);
    QCOMPARE(totals.value("failed").toInt(), 0);
    QCOMPARE(totals.value("not_in_log").toInt(), 0);
}

// Ctrl+C while the series waits for the second transmitter: the capture's radio is stopped, the
// first row stands, the totals are printed and the status follows them.
void CliSeries::ctrlCFinishesTheSeriesCleanly()
{
    // Without auto-press the test presses each button itself, so it knows exactly which wait the
    // series is in.
    startSimulator(2, QString());
    // `--keep-ids` satisfies the required choice of IDs without planning new ones.
    CliProcess *tool = series({"--keep-ids"});
    const QString capture = Text("DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE");
    QVERIFY(tool->waitForErr(capture));
    m_simulator.command(QStringLiteral("press"));
    QVERIFY(tool->waitForErr(Text("DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION")));
    m_simulator.command(QStringLiteral("press"));
    // The capture prompt appears again, now for the second transmitter. SIGINT is sent only after
    // that, so it lands in that wait.
    QVERIFY(tool->waitForErr(capture, 2));
    tool->signal(SIGINT);
    const CliRun run = tool->finish();

    // The interrupt still ends with exit status 0, and the first unit's row stays in the log.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(logRows().size(), 1);
    QVERIFY2(run.out.contains(Text("WRITE_SERIES", "LABEL-FINISHED_NN_NN", {"1", "0"})), qPrintable(run.out));
    // `value(0)` is an empty string when no reply line starts with "payloads:", so the check then
    // fails and prints the whole reply.
    const QStringList payloads = m_simulator.command(QStringLiteral("payloads")).filter(QRegularExpression("^payloads:"));
    QVERIFY2(payloads.value(0).endsWith(QLatin1String(" s0")), qPrintable(payloads.join(u'\n')));
}

void CliSeries::pauseWaitsForTheAnswerOnStandardInput_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("rows");
    // An empty line takes the default, Retry, which finishes both units with exit status 0. "f"
    // finishes after one row with exit status 3.
    QTest::newRow("Enter: Retry") << QByteArray("\n") << 0 << 2;
    QTest::newRow("f: Finish") << QByteArray("f\n") << 3 << 1;
}

// The QMV is unplugged while the series waits for the second transmitter: the series waits for
// the answer typed; Retry goes on once it is back, Finish ends the series as a device error.
void CliSeries::pauseWaitsForTheAnswerOnStandardInput()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(int, rows);
    // A third, should the unplugged capture have pressed the second.
    startSimulator(3, QStringLiteral("0"));
    CliProcess *tool = series({"--first-id", "0100", "--count", "2"});
    // Waiting for the second transmitter's group label means the first unit is done before the
    // fault is injected.
    QVERIFY(tool->waitForErr(Text("WRITE_SERIES", "GROUP-TRANSMITTER_NN", {"2"})));
    // The simulator command makes the QMV disappear from the link while the series waits.
    m_simulator.command(QStringLiteral("fault vanish"));
    QVERIFY(tool->waitForErr(Text("CLI", "SERIES-QMV_UNAVAILABLE")));
    // The answer is typed only once the link is back, so Retry finds the QMV again.
    QVERIFY(m_simulator.waitForReplug());
    tool->type(answer);
    const CliRun run = tool->finish();

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(logRows().size(), rows);
    // The prompt names the two choices and then the default, Retry.
    QVERIFY2(run.err.contains(Text("CLI", "SERIES-CHOOSE_NN_NN_NN", {"Retry", "Finish", "Retry"})), qPrintable(run.err));
}

// The site log cannot grow (the file-size limit, as a full disk): the transmitter is written and its
// row waits; finished at the pause, the series says the row is lost and ends with exit status 4.
void CliSeries::rowTheLogCannotTakeIsSaidToBeLost()
{
    startSimulator(1, QStringLiteral("0"));
    // A header of a UTF-8 BOM, the site log's column names and CRLF. The tool must take this file
    // as its own log rather than refusing it the way the "log of another program" row is refused.
    const QByteArray header = "\xEF\xBB\xBF" + SiteLogFormat::Names().join(u',').toUtf8() + "\r\n";
    QFile log(path("site.csv"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(header);
    log.close();
    FileSizeLimit limit;
    // With the limit at the header's size, any byte appended to the log goes past it.
    limit.set(header.size());
    // The tool is started while the limit is set, and a child process inherits resource limits.
    CliProcess *tool = series({"--first-id", "0100"});
    QVERIFY(tool->waitForErr(Text("DEVICE", "LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE")));
    limit.lift();  // the tool keeps the limit it started with
    // The message's second argument is replaced by "X" and cut there, so only the fixed text up to
    // it, with the log's path, has to appear.
    QVERIFY(tool->waitForErr(Text("CLI", "SERIES-LOG_NOT_WRITTEN_NN_NN", {path("site.csv"), "X"}).section(u'X', 0, 0)));
    tool->type("f\n");
    const CliRun run = tool->finish();

    QCOMPARE(run.exitCode, 4);
    // The log still holds only the header: nothing of the lost row reached the file.
    QCOMPARE(ReadBytes(path("site.csv")), header);
    // The unit's line on standard output says it was written but not logged.
    QVERIFY2(run.out.startsWith(Text("CLI", "SERIES-UNIT_NN_NN_NN_NN",
                                     {"1", "0042 \u2192 0100", "100000",
                                      Text("WRITE_SERIES", "RESULT-NN_NOT_LOGGED", {Text("WRITE_SERIES", "RESULT-WRITTEN")})})),
             qPrintable(run.out));
    QVERIFY2(run.err.contains(Text("CLI", "SERIES-ROWS_LOST_NN_NN", {"1", path("site.csv")})), qPrintable(run.err));
}

void CliSeries::refusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Giving no choice of IDs and giving two choices are refused with the same text.
    const QString choose = QStringLiteral("give one of --keep-ids, --first-id ID and --plan PLAN.");
    QTest::newRow("no choice of IDs") << QStringList{} << choose;
    QTest::newRow("two choices of IDs") << QStringList{"--keep-ids", "--first-id", "0100"} << choose;
    QTest::newRow("first ID of three digits")
        << QStringList{"--first-id", "123"}
        << Text("CLI", "MESSAGE-ABOUT_NN_NN",
                {"--first-id 123", Text("CHANGE_CODE", "MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS")});
    // Four hex digits pass the form check, but FFFF lies outside the allowed range of 0001 to
    // FFFE.
    QTest::newRow("first ID ffff")
        << QStringList{"--first-id", "ffff"}
        << Text("CLI", "MESSAGE-ABOUT_NN_NN",
                {"--first-id ffff", Text("COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N", {"0001", "FFFE"})});
    QTest::newRow("count 0") << QStringList{"--keep-ids", "--count", "0"} << "--count takes a number of transmitters";
    QTest::newRow("plan with a code twice")
        << QStringList{"--plan", "<plan>"}
        << Text("WRITE_SERIES", "MESSAGE-PLAN_UNREADABLE_NN_NN",
                {"<plan>", Text("WRITE_SERIES", "TEXT-DUPLICATE_RADIO_ID_NN_NN", {"2", "0x0101"})});
    // The trace file is given the site log's own path, which is refused.
    QTest::newRow("--trace the site log") << QStringList{"--keep-ids", "--trace", "<log>"}
                                          << "The trace file <log> is the file <log>, which the command reads or writes.";
    // foreign.csv has a header of other columns, so the tool does not take it as a site log.
    QTest::newRow("log of another program") << QStringList{"--keep-ids", "--log", "<foreign>"}
                                            << Text("WRITE_SERIES", "MESSAGE-NOT_A_SITE_LOG_NN", {"<foreign>"});
}

// Refused with exit status 2 and the reason; the site log is neither made nor changed.
void CliSeries::refusedBeforeAnythingIsSent()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Both fixtures are written for every row, even the rows that do not name them.
    QFile plan(path("plan.csv"));
    QVERIFY(plan.open(QIODevice::WriteOnly));
    plan.write("Hall,0101\nRoom,0x0101\n");
    plan.close();
    QFile foreign(path("foreign.csv"));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("Name,Phone\r\n");
    foreign.close();
    // Paths in the temporary folder are known only at run time. The placeholders are therefore
    // replaced in the arguments and in the expected message alike.
    const auto placed = [this](QString text) {
        return text.replace("<plan>", path("plan.csv")).replace("<foreign>", path("foreign.csv")).replace("<log>", path("site.csv"));
    };
    for (QString &argument : arguments)
        argument = placed(argument);
    message = placed(message);

    const CliRun run = series(arguments)->finish();

    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // The refusal comes before the site log is made; `cleanup()` ensured that none existed
    // beforehand.
    QVERIFY(!QFileInfo::exists(path("site.csv")));
    // The foreign file must keep its exact bytes: it is neither turned into a site log nor cut.
    QCOMPARE(ReadBytes(path("foreign.csv")), QByteArray("Name,Phone\r\n"));
    // A refusal prints nothing on standard output; the reason goes to standard error only.
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(CliSeries)
#include "tst_cliseries.moc"
