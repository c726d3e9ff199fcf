// read, write and change-id run as processes against qmv-sim on a pseudo-terminal. The
// simulated transmitter's memory is checked by reading it back with the tool.
#include "model/progdata.h"
#include "tests/cli/clirun.h"
#include "tests/cli/englishtext.h"
#include "sim/qmvsimprocess.h"
#include "tests/common/transfers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The radio ID the simulated transmitter gets through Configuration's default argument. Expected
// messages name it, for example "Transmitter 2B4C answered.", and change-id compares new codes
// against it.
const QString TransmitterId = QStringLiteral("2B4C");
// The shipped default configuration, under the data folder given by the VANTIRO_DATA_DIR macro. It
// serves as the base for explicit reads and as the starting image of every Configuration.
const QString ShippedDefault = QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro");

// Returns an empty array when the file cannot be opened. Callers that expect a full image then
// fail on the size check rather than on some byte.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so fixtures can go into settings paths such as
// appdata/QELT/... that do not exist yet.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A configuration whose every byte tells where it came from, with the shipped product type (so
// that it converts), the firmware type and the radio ID given.
QByteArray Configuration(int seed, const QString &radioId = TransmitterId, char firmwareType = 25)
{
    // Starting from the shipped image keeps its product type byte, which the loop below skips. It
    // also keeps any bytes beyond MemoryMap::ImageSize untouched.
    QByteArray image = ReadBytes(ShippedDefault);
    // Each byte becomes i * 7 + seed, truncated to a char. For seed 1 at i = 0x30 (48): 48 * 7 + 1
    // = 337, stored as 337 - 256 = 81. Two seeds give different bytes at every such address, so a
    // byte in a result shows which image it came from.
    for (int i = 0; i < MemoryMap::ImageSize; ++i) {
        if (i != MemoryMap::ProductType)
            image[i] = static_cast<char>(i * 7 + seed);
    }
    // Set after the pattern so it overrides it: 25 is the usual type, and rows pass 17 and 29 to
    // provoke refusals.
    image[MemoryMap::FirmwareType] = firmwareType;
    // The hex text becomes two bytes in written order: "2B4C" gives 0x2B then 0x4C at
    // MemoryMap::RadioId, and "0000" gives two zero bytes.
    image.replace(MemoryMap::RadioId, 2, QByteArray::fromHex(radioId.toLatin1()));
    return image;
}

// Reverses the trace's escaping of payloads. A doubled backslash gives one backslash, and a
// backslash with a code gives the byte named by the two hex digits after its second character. For
// example "a\x03b" gives 'a', 0x03, 'b'.
QByteArray Unescaped(const QString &text)
{
    QByteArray bytes;
    const QByteArray latin = text.toLatin1();
    for (qsizetype i = 0; i < latin.size(); ++i) {
        if (latin.at(i) != '\\') {
            bytes += latin.at(i);
        } else if (latin.at(i + 1) == '\\') {
            bytes += '\\';
            ++i;
        } else {
            // mid(i + 2, 2) takes the two hex digits after the backslash and its letter. i += 3
            // plus the loop's ++i skips all four characters.
            bytes += char(latin.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        }
    }
    return bytes;
}

} // namespace

// QtTest runs each private slot as a test and calls init before and cleanup after every test and
// every data row. Each row therefore gets a fresh folder and a freshly started simulator.
class CliDevice : public QObject
{
    Q_OBJECT

private slots:
    // Resets the transmitter image, which a test may alter before it starts the simulator.
    void init();
    // Stops the simulator and empties the temporary folder for the next row.
    void cleanup();

    void readSavesTheTransmitterOverItsBase_data();
    void readSavesTheTransmitterOverItsBase();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void writeChangesTheIdOnlyWhenTold_data();
    void writeChangesTheIdOnlyWhenTold();
    void changeIdGivesTheTransmitterTheNewCode_data();
    void changeIdGivesTheTransmitterTheNewCode();
    void waitsEndAsTheWindowsDo_data();
    void waitsEndAsTheWindowsDo();
    void traceHoldsEveryPayloadAndReply_data();
    void traceHoldsEveryPayloadAndReply();
    void traceGoesToStandardErrorOrSaysItBrokeOff_data();
    void traceGoesToStandardErrorOrSaysItBrokeOff();
    void traceToStandardErrorRedirectedIntoAFileOfTheCommand_data();
    void traceToStandardErrorRedirectedIntoAFileOfTheCommand();
    void aReadIsKeptWhenItsReportIsLost();
    void aReadGoesToStandardOutput();
    void aReadOfAnUnknownProductTypeIsKeptAndSaysWhere_data();
    void aReadOfAnUnknownProductTypeIsKeptAndSaysWhere();
    void aTraceRootMakesGoesToTheFoldersOwner();
    void translationQuirksSpoilNoRead();

private:
    // All fixtures, settings folders and outputs of a row live in the one temporary folder.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // qmv-sim with the transmitter Configuration(1); autoPress: its button is pressed as each
    // wait begins, else by press().
    void startSimulator(bool autoPress);
    // Environment for the tool, pointing its settings and default lookups into the temporary
    // folder.
    QStringList environment() const;
    // Runs the tool to completion against the simulator's port.
    CliRun run(const QStringList &arguments) const;
    // The payloads the simulator has received so far, decoded, in order.
    QList<QByteArray> payloads();
    // The transmitter's memory as a read finds it.
    QByteArray readBack();

    // One folder for the whole object. cleanup empties it between rows instead of making a new
    // one.
    QTemporaryDir m_dir;
    // The qmv-sim process. start returns its pseudo-terminal, and command sends it control lines
    // such as "press", "payloads" and "fault ...".
    QmvSimProcess m_simulator;
    // Set by startSimulator. It stays empty if the simulator failed to start.
    QString m_port;
    // The image the simulator is started with and the reference every check compares read
    // addresses against.
    QByteArray m_transmitter;
};

void CliDevice::init()
{
    // Resetting here undoes changes such as the product type set to 99 by an earlier test.
    QVERIFY(m_dir.isValid());
    m_transmitter = Configuration(1);
}

void CliDevice::cleanup()
{
    // Stopped first, because the simulator was started on a file inside the folder removed next.
    m_simulator.stop();
    // removeRecursively deletes the folder itself, so mkpath recreates it at the same path. path()
    // then stays valid for the next row, and QTemporaryDir still removes it at the end.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

void CliDevice::startSimulator(bool autoPress)
{
    // Written at every start, so the simulator serves the current m_transmitter, including any
    // change a test made just before.
    WriteBytes(path("transmitter.vantiro"), m_transmitter);
    QStringList arguments{QStringLiteral("--transmitter"), path("transmitter.vantiro")};
    if (autoPress)
        arguments << QStringLiteral("--auto-press") << QStringLiteral("0");
    // An empty port means the simulator did not come up. The simulator's own error text is then
    // shown with the failure.
    m_port = m_simulator.start(arguments);
    QVERIFY2(!m_port.isEmpty(), qPrintable(m_simulator.error()));
}

// The default configuration is looked for in the test's own folders.
QStringList CliDevice::environment() const
{
    // All three lookups the tool makes for settings and default configurations land in subfolders
    // of the temporary folder. failuresWriteNothing relies on this to check that none of these
    // folders is created.
    return {QStringLiteral("VANTIRO_APPDATA_DIR=") + path("appdata"),
            QStringLiteral("VANTIRO_DOCUMENTS_DIR=") + path("documents"),
            QStringLiteral("XDG_CONFIG_HOME=") + path("config")};
}

CliRun CliDevice::run(const QStringList &arguments) const
{
    // The port goes after the caller's arguments.
    return RunCli(arguments + QStringList{QStringLiteral("--port"), m_port}, environment());
}

QList<QByteArray> CliDevice::payloads()
{
    // Lines of its own, such as the automatic presses, may come first.
    const QStringList lines = m_simulator.command(QStringLiteral("payloads")).filter(QRegularExpression("^payloads:"));
    QList<QByteArray> decoded;
    for (const QString &word : lines.value(0).split(u' ', Qt::SkipEmptyParts).mid(1))
        decoded.append(QByteArray::fromPercentEncoding(word.toLatin1()));
    return decoded;
}

QByteArray CliDevice::readBack()
{
    // Clears any fault a row injected, so the read-back talks to a working simulator.
    m_simulator.command(QStringLiteral("fault none"));
    const QString back = path("back.vantiro");
    // Removed first, so an earlier read-back's file cannot stand in for this one.
    QFile::remove(back);
    // A fixed base and a 10-second timeout. Only read addresses of the result say anything about
    // the transmitter, and callers compare only those.
    const CliRun read = run({QStringLiteral("read"), QStringLiteral("--output"), back, QStringLiteral("--base"),
                             ShippedDefault, QStringLiteral("--timeout"), QStringLiteral("10")});
    // An empty result on failure makes the callers' size comparison fail.
    return read.exitCode == 0 ? ReadBytes(back) : QByteArray();
}

void CliDevice::readSavesTheTransmitterOverItsBase_data()
{
    // Where read finds the base that fills the addresses it does not read from the transmitter.
    QTest::addColumn<QString>("source");
    QTest::newRow("--base") << "option";
    QTest::newRow("the default chosen in the settings") << "settings";
    QTest::newRow("the user's default") << "own";
    // The settings name a default under a folder that no longer exists. The expected base is still
    // the user's own default.
    QTest::newRow("the user's default, the settings naming one of moved folders") << "moved";
    QTest::newRow("the shipped default") << "shipped";
}

void CliDevice::readSavesTheTransmitterOverItsBase()
{
    QFETCH(QString, source);
    // With automatic presses, both waits of a read are answered without the test's help.
    startSimulator(true);
    const QString output = path("out/read.vantiro");
    // The output file's folder must exist, since a missing folder is a failure case of its own.
    QDir().mkpath(path("out"));
    QStringList arguments{QStringLiteral("read"), QStringLiteral("--output"), output};
    // Seed 5 against the transmitter's seed 1 differs at every patterned byte, and radio ID 0000
    // differs from 2B4C. Each saved byte therefore shows whether it came from the transmitter or
    // from the base.
    QByteArray base = Configuration(5, QStringLiteral("0000"));
    if (source == "option") {
        WriteBytes(path("base.vantiro"), base);
        arguments << QStringLiteral("--base") << path("base.vantiro");
    } else if (source == "settings") {
        WriteBytes(path("chosen.vantiro"), base);
        WriteBytes(path("appdata/QELT/VANTIRO Programmer/VantiroProg.ini"),
                   "[VANTIRO Programmer]\nDefaultVantiroConfig=" + path("chosen.vantiro").toUtf8() + '\n');
    } else if (source == "own" || source == "moved") {
        // The user's own default in the documents folder, used here without any settings file
        // unless the row is "moved".
        WriteBytes(path("documents/QELT/VANTIRO Config/Default_VANTIRO.vantiro"), base);
        if (source == "moved")
            WriteBytes(path("appdata/QELT/VANTIRO Programmer/VantiroProg.ini"),
                       "[VANTIRO Programmer]\nDefaultVantiroConfig="
                           + path("old/QELT/VANTIRO Config/Default_VANTIRO.vantiro").toUtf8() + '\n');
    } else {
        // Nothing is written, so the lookup must fall through to the shipped file. That file is
        // also what the bytes are checked against.
        base = ReadBytes(ShippedDefault);
    }

    const CliRun read = run(arguments);

    QCOMPARE(read.exitCode, 0);
    // Standard output holds exactly the two report lines, and the progress goes to standard error.
    QCOMPARE(read.out, Text("DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE") + u'\n'
                           + Text("FILE", "STATUS-CONFIGURATION_NN_SAVED", {output}) + u'\n');
    QVERIFY2(read.err.contains("Transmitter 2B4C answered."), qPrintable(read.err));
    const QByteArray saved = ReadBytes(output);
    QCOMPARE(saved.size(), MemoryMap::ImageSize);
    // Every address read from the transmitter comes from it, and every other one from the base. A
    // failing byte is reported by its address in hex.
    for (int i = 0; i < MemoryMap::ImageSize; ++i)
        QVERIFY2(saved[i] == (Transfers::IsReadAddress(i) ? m_transmitter[i] : base[i]), qPrintable(QString::number(i, 16)));
}

void CliDevice::failuresWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // A non-empty list must match the end of what the simulator received.
    QTest::addColumn<QList<QByteArray>>("lastPayloads");  // empty: nothing was sent

    // OUT and the other capitals are placeholders, replaced with paths in the test, since the
    // folder is not known here.
    const QStringList read{"read", "--output", "OUT"};
    const QString range = Text("COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N", {"0001", "FFFE"});
    const QString fourDigits = Text("CHANGE_CODE", "MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS");
    // No presses come in this test, so the first wait ends after half a second with exit status 3,
    // after only the payload "s0" was sent.
    QTest::newRow("wait timed out") << read + QStringList{"--timeout", "0.5"} << 3
                                    << "No answer within 0.5 seconds (--timeout): the wait was ended."
                                    << QList<QByteArray>{"s0"};
    // A --port that names no device, placed after the simulator's port so it wins.
    QTest::newRow("QMV missing") << read + QStringList{"--port", "/dev/no-such-qmv"} << 3
                                 << Text("COMMON", "MESSAGE-QMV_NOT_FOUND") << QList<QByteArray>{};
    QTest::newRow("trace file a folder") << read + QStringList{"--trace", "DIR"} << 2
                                         << "The trace file DIR cannot be written" << QList<QByteArray>{};
    // The FIFO is made by mkfifo in the test and never opened for reading, so the tool must report
    // it rather than block.
    QTest::newRow("trace to a FIFO nobody reads") << read + QStringList{"--trace", "FIFO"} << 2
                                                  << "The trace file FIFO cannot be written" << QList<QByteArray>{};
    QTest::newRow("no --output") << QStringList{"read"} << 2 << "--output FILE is required." << QList<QByteArray>{};
    QTest::newRow("--output a folder") << QStringList{"read", "--output", "DIR"} << 2 << "DIR is a folder"
                                       << QList<QByteArray>{};
    QTest::newRow("--output in a missing folder") << QStringList{"read", "--output", "MISSING"} << 2
                                                  << "The configuration could not be saved to MISSING"
                                                  << QList<QByteArray>{};
    QTest::newRow("--output a read-only file") << QStringList{"read", "--output", "READONLY"} << 2
                                               << "The configuration could not be saved to READONLY: Permission "
                                                  "denied."
                                               << QList<QByteArray>{};
    QTest::newRow("--output in a folder the user may not write") << QStringList{"read", "--output", "LOCKED"} << 2
                                                                 << "could not be saved to LOCKED: Permission denied."
                                                                 << QList<QByteArray>{};
    // The message for a --trace that would land on a file the command itself uses. All these rows
    // stop with status 2 before anything is sent.
    const QString sameFile = QStringLiteral("is the file %1, which the command reads or writes");
    QTest::newRow("--trace the file to write") << QStringList{"write", "SITE", "--trace", "SITE"} << 2
                                               << sameFile.arg("SITE") << QList<QByteArray>{};
    // OUT_ALIAS spells the output path with "/./". The message still names the --output, so the
    // tool compares files, not spellings, even before the output exists.
    QTest::newRow("--trace the --output not there yet, named otherwise")
        << read + QStringList{"--trace", "OUT_ALIAS"} << 2 << sameFile.arg("OUT") << QList<QByteArray>{};
    QTest::newRow("--trace the --base") << read + QStringList{"--base", "SITE", "--trace", "SITE"} << 2
                                        << sameFile.arg("SITE") << QList<QByteArray>{};
    QTest::newRow("--trace where --output - goes") << QStringList{"read", "--output", "-", "--trace", "/dev/stdout"} << 2
                                                   << sameFile.arg("/dev/stdout") << QList<QByteArray>{};
    QTest::newRow("--trace the language file") << QStringList{"change-id", "12AB", "--language", "LANG", "--trace", "LANG"}
                                               << 2 << sameFile.arg("LANG") << QList<QByteArray>{};
    // Which read consults for the default configuration.
    QTest::newRow("--trace the window's settings file") << read + QStringList{"--trace", "SHARED_SETTINGS"} << 2
                                                        << sameFile.arg("SHARED_SETTINGS") << QList<QByteArray>{};
    QTest::newRow("--trace the user's own settings file") << read + QStringList{"--trace", "OWN_SETTINGS"} << 2
                                                          << sameFile.arg("OWN_SETTINGS") << QList<QByteArray>{};
    // A 10-byte file stands in the place of a full configuration as the base.
    QTest::newRow("base not a configuration") << read + QStringList{"--base", "SHORT"} << 2
                                              << "holds 10 bytes" << QList<QByteArray>{};
    QTest::newRow("timeout not a number") << read + QStringList{"--timeout", "soon"} << 2
                                          << "--timeout takes a number of seconds" << QList<QByteArray>{};
    // The file's radio ID FFFF lies outside 0001 to FFFE, the same range change-id enforces.
    QTest::newRow("write of radio ID FFFF") << QStringList{"write", "FFFF"} << 2 << range << QList<QByteArray>{};
    QTest::newRow("write of another firmware type") << QStringList{"write", "TYPE17"} << 2
                                                    << Text("COMMON", "MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN", {"17"})
                                                    << QList<QByteArray>{};
    // The file has zero transmissions in MemoryMap::TxCounts.
    QTest::newRow("write of no transmissions at all") << QStringList{"write", "NOTX"} << 2
                                                      << Text("DEVICE", "MESSAGE_ERROR_CONVERTING_FORM", {"50"})
                                                      << QList<QByteArray>{};
    // Lower and upper case are both outside the range. 12G4 and 123 fail the form check instead.
    QTest::newRow("change-id 0000") << QStringList{"change-id", "0000"} << 2 << range << QList<QByteArray>{};
    QTest::newRow("change-id ffff") << QStringList{"change-id", "ffff"} << 2 << range << QList<QByteArray>{};
    QTest::newRow("change-id 12G4") << QStringList{"change-id", "12G4"} << 2 << fourDigits << QList<QByteArray>{};
    QTest::newRow("change-id 123") << QStringList{"change-id", "123"} << 2 << fourDigits << QList<QByteArray>{};
}

void CliDevice::failuresWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QList<QByteArray>, lastPayloads);
    // Folder permissions do not stop root, so the LOCKED row cannot fail as expected there.
    if (arguments.contains("LOCKED") && ::geteuid() == 0)
        QSKIP("root writes into every folder");
    // No automatic presses. A row that gets past its checks stays in its first wait, which the
    // timeout row relies on.
    startSimulator(false);
    WriteBytes(path("short.vantiro"), QByteArray(10, '\0'));
    WriteBytes(path("readonly.vantiro"), Configuration(9));
    WriteBytes(path("site.vantiro"), Configuration(9));
    const QByteArray language = ReadBytes(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    WriteBytes(path("language.lang"), language);
    // Read-only for owner and group.
    QVERIFY(QFile::setPermissions(path("readonly.vantiro"), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QDir().mkpath(path("locked")));
    // Read and enter only, so no file can be made inside.
    QVERIFY(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    WriteBytes(path("ffff.vantiro"), Configuration(9, QStringLiteral("FFFF")));
    WriteBytes(path("type17.vantiro"), Configuration(9, TransmitterId, 17));
    QByteArray noTransmissions = Configuration(9);
    noTransmissions[MemoryMap::TxCounts] = 0;
    WriteBytes(path("notx.vantiro"), noTransmissions);
    // The FIFO for the row that traces into a pipe without a reader.
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    // OUT is never created by the test, so its absence afterwards proves nothing was saved.
    const QMap<QString, QString> placeholders{
        {"OUT", path("out.vantiro")},        {"DIR", m_dir.path()},          {"SHORT", path("short.vantiro")},
        {"FFFF", path("ffff.vantiro")},      {"TYPE17", path("type17.vantiro")}, {"NOTX", path("notx.vantiro")},
        {"FIFO", path("fifo")},              {"MISSING", path("missing/out.vantiro")},
        {"READONLY", path("readonly.vantiro")}, {"LOCKED", path("locked/out.vantiro")},
        {"SITE", path("site.vantiro")},      {"LANG", path("language.lang")}, {"OUT_ALIAS", m_dir.path() + "/./out.vantiro"},
        {"SHARED_SETTINGS", path("appdata/QELT/VANTIRO Programmer/VantiroProg.ini")},
        {"OWN_SETTINGS", path("config/QELT/VANTIRO Programmer/VantiroProg.ini")}};
    // Settings files are written only for the rows that trace into them. They must be left with
    // exactly these bytes.
    const QByteArray settings = "[VANTIRO Programmer]\nLanguage=English-1033.lang\n";
    QStringList settingsFiles;
    for (const QString &name : {QStringLiteral("SHARED_SETTINGS"), QStringLiteral("OWN_SETTINGS")}) {
        if (arguments.contains(name)) {
            WriteBytes(placeholders[name], settings);
            settingsFiles.append(placeholders[name]);
        }
    }
    // Only whole arguments equal to a key are replaced. "--output" and the like stay as they are.
    for (QString &argument : arguments)
        argument = placeholders.value(argument, argument);
    // In the expected message, placeholders are replaced as substrings, for example "DIR is a
    // folder" becomes the folder's path followed by "is a folder".
    for (const char *placeholder : {"DIR", "FIFO", "MISSING", "READONLY", "LOCKED", "SITE", "LANG", "OUT",
                                    "SHARED_SETTINGS", "OWN_SETTINGS"})
        message.replace(QLatin1String(placeholder), placeholders.value(QLatin1String(placeholder)));

    // An explicit --port in the row comes after this one and wins.
    arguments.insert(1, "--port");
    arguments.insert(2, m_port);
    const CliRun failed = RunCli(arguments, environment());

    QCOMPARE(failed.exitCode, exitCode);
    // Standard error need only contain the message, and standard output must stay empty.
    QVERIFY2(failed.err.contains(message), qPrintable(failed.err));
    QCOMPARE(failed.out, QString());
    // Besides the exit status, every file the command could have touched keeps its bytes.
    QVERIFY(!QFile::exists(path("out.vantiro")));
    QCOMPARE(ReadBytes(path("readonly.vantiro")), Configuration(9));
    QCOMPARE(ReadBytes(path("site.vantiro")), Configuration(9));
    QCOMPARE(ReadBytes(path("language.lang")), language);
    for (const QString &file : settingsFiles)
        QCOMPARE(ReadBytes(file), settings);
    // The default configuration is looked for without making any folder (but the test's own).
    for (const char *folder : {"appdata", "documents", "config"}) {
        const QString made = path(QLatin1String(folder));
        // A folder may exist only when a settings file the test itself wrote lies inside it. The
        // filter on the folder's path plus '/' finds such a file.
        QVERIFY2(!QFile::exists(made) || !settingsFiles.filter(made + u'/').isEmpty(), folder);
    }
    const QList<QByteArray> sent = payloads();
    // An empty expectation means no payload at all. Otherwise only the tail is compared, so the
    // simulator's earlier traffic does not matter.
    if (lastPayloads.isEmpty())
        QCOMPARE(sent, lastPayloads);
    else
        QCOMPARE(sent.mid(sent.size() - lastPayloads.size()), lastPayloads);
}

void CliDevice::writeChangesTheIdOnlyWhenTold_data()
{
    // fileId is the radio ID in the file to write, and firmwareType its firmware type byte.
    QTest::addColumn<QString>("fileId");
    QTest::addColumn<int>("firmwareType");
    QTest::addColumn<bool>("changeIdOption");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // written: the write went through and its report is on standard output. idWritten: the radio
    // ID bytes were written too.
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("idWritten");

    const QString complete = Text("DEVICE", "MESSAGE-WRITE_COMPLETE");
    QTest::newRow("same ID") << "2B4C" << 25 << false << 0 << complete << true << false;
    QTest::newRow("same ID, --change-id") << "2B4C" << 25 << true << 0 << complete << true << false;
    // Without --change-id, a file for another transmitter is refused with status 1 and nothing is
    // written.
    QTest::newRow("other ID") << "12AB" << 25 << false << 1
                              << Text("DEVICE", "MESSAGE-TRANSMITTER_HAS_ID_XXXX_NOT_YYYY", {"2B4C", "12AB"}) << false
                              << false;
    QTest::newRow("other ID, --change-id") << "12AB" << 25 << true << 0 << complete << true << true;
    // As in the editor, where the radio ID field is then empty: any transmitter keeps its own.
    QTest::newRow("no ID (0000)") << "0000" << 25 << false << 0 << complete << true << false;
    // The firmware types do not match, so the write is refused even with --change-id.
    QTest::newRow("other firmware type, --change-id")
        << "2B4C" << 29 << true << 1
        << Text("DEVICE", "MESSAGE-TRANSMITTER_IS_FOR_NN_NOT_MM", {"ID transmitter (29)", "Standard transmitter (25)"})
        << false << false;
}

void CliDevice::writeChangesTheIdOnlyWhenTold()
{
    QFETCH(QString, fileId);
    QFETCH(int, firmwareType);
    QFETCH(bool, changeIdOption);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(bool, written);
    QFETCH(bool, idWritten);
    // Automatic presses answer the waits of the write and of the read-back.
    startSimulator(true);
    // Seed 3 differs from the transmitter's seed 1 at every patterned byte, so each read-back byte
    // shows whether the write reached it.
    const QByteArray file = Configuration(3, fileId, char(firmwareType));
    WriteBytes(path("site.vantiro"), file);
    QStringList arguments{QStringLiteral("write"), path("site.vantiro")};
    if (changeIdOption)
        arguments << QStringLiteral("--change-id");

    const CliRun write = run(arguments);

    QCOMPARE(write.exitCode, exitCode);
    // On success the report is the whole of standard output. On refusal it is the last line of
    // standard error. For "a\nmsg\n" the sections are "a", "msg" and "", and section(u'\n', -2)
    // gives "msg\n".
    QCOMPARE(written ? write.out : write.err.section(u'\n', -2), message + u'\n');
    const QByteArray memory = readBack();
    QCOMPARE(memory.size(), MemoryMap::ImageSize);
    // Only addresses a read sees can be checked. Whether the write covers an address depends on
    // whether the ID is written.
    for (int i = 0; i < MemoryMap::ImageSize; ++i) {
        if (Transfers::IsReadAddress(i)) {
            const char expected = written && Transfers::IsWrittenAddress(i, idWritten) ? file[i] : m_transmitter[i];
            QVERIFY2(memory[i] == expected, qPrintable(QString::number(i, 16)));
        }
    }
}

void CliDevice::changeIdGivesTheTransmitterTheNewCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("idAfter");
    // The code is given in lower case and reported in upper case.
    QTest::newRow("new code")
        << "12ab" << Text("CHANGE_CODE", "MESSAGE-DEVICE_ID_CODE_CHANGED_FROM_MMMM_TO_NNNN", {"2B4C", "12AB"})
        << "12AB";
    QTest::newRow("the present code")
        << "2b4c" << Text("CHANGE_CODE", "MESSAGE-NO_UPDATE_NEEDED_DEVICE_HAS_ALREADY_NNNN", {"2B4C"}) << "2B4C";
}

void CliDevice::changeIdGivesTheTransmitterTheNewCode()
{
    QFETCH(QString, code);
    QFETCH(QString, told);
    QFETCH(QString, idAfter);
    startSimulator(true);

    // change-id takes the new code as its argument and answers with one line on standard output.
    const CliRun change = run({QStringLiteral("change-id"), code});

    QCOMPARE(change.exitCode, 0);
    QCOMPARE(change.out, told + u'\n');
    const bool changed = idAfter != TransmitterId;
    // The payload made of this prefix and the new ID appears exactly when the code differs from
    // 2B4C. Giving the present code sends no change.
    QCOMPARE(payloads().contains("n0230" + idAfter.toLatin1()), changed);
    // Only the radio ID may differ from the starting image after the change.
    QByteArray expected = m_transmitter;
    expected.replace(MemoryMap::RadioId, 2, QByteArray::fromHex(idAfter.toLatin1()));
    const QByteArray memory = readBack();
    QCOMPARE(memory.size(), MemoryMap::ImageSize);
    for (int i = 0; i < MemoryMap::ImageSize; ++i) {
        if (Transfers::IsReadAddress(i))
            QVERIFY2(memory[i] == expected[i], qPrintable(QString::number(i, 16)));
    }
}

void CliDevice::waitsEndAsTheWindowsDo_data()
{
    QTest::addColumn<QStringList>("arguments");
    // How many waits are answered with a press before the one that is ended.
    QTest::addColumn<int>("presses");  // before the end comes
    QTest::addColumn<QString>("end");  // a signal, or a command to qmv-sim
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<QByteArray>>("lastPayloads");

    const QStringList read{"read", "--output", "OUT"};
    const QStringList write{"write", "TRANSMITTER"};
    // In a read, the first wait is for the capture and the second for the read itself, so 0 and 1
    // presses end in different steps.
    QTest::newRow("Ctrl+C in the capture") << read << 0 << "SIGINT" << 130
                                           << Text("DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION")
                                           << QList<QByteArray>{"s0"};
    QTest::newRow("Ctrl+C in the read") << read << 1 << "SIGINT" << 130
                                        << Text("DEVICE", "MESSAGE-USER_ABORTED_READ_OPERATION")
                                        << QList<QByteArray>{"m", "m"};
    // SIGTERM ends the wait like Ctrl+C, with the same status 130.
    QTest::newRow("SIGTERM in the write") << write << 1 << "SIGTERM" << 130
                                          << Text("DEVICE", "MESSAGE-USER_ABORTED_WRITE_OPERATION")
                                          << QList<QByteArray>{"n"};
    QTest::newRow("Ctrl+C in the change") << QStringList{"change-id", "12AB"} << 1 << "SIGINT" << 130
                                          << Text("CHANGE_CODE", "MESSAGE-USER_ABORTED_CHANGE_ID_OPERATION")
                                          << QList<QByteArray>{"n"};
    // After the QMV took the jobs, a failure may have changed the transmitter: exit status 5.
    QTest::newRow("QMV fails the write") << write << 1 << "fault fail" << 5
                                         << Text("DEVICE", "MESSAGE-ERROR_WRITE_DEVICE_RETRY") + u' '
                                                + Text("DEVICE", "TEXT-TRANSMITTER_MAY_HOLD_PART_OF_CHANGE")
                                         << QList<QByteArray>{"n"};
    // With no payloads expected, the tail comparison takes zero elements and compares two empty
    // lists.
    QTest::newRow("QMV unplugged in the write") << write << 1 << "fault vanish" << 5
                                                << Text("DEVICE", "MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED")
                                                << QList<QByteArray>{};
    QTest::newRow("QMV unplugged in the change") << QStringList{"change-id", "12AB"} << 1 << "fault vanish" << 5
                                                 << Text("DEVICE", "MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED")
                                                 << QList<QByteArray>{};
    // The QMV giving up is reported as a timeout with status 3, not as a possible partial change.
    QTest::newRow("QMV gives up the change") << QStringList{"change-id", "12AB"} << 1 << "fault give-up" << 3
                                             << Text("COMMON", "STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED")
                                             << QList<QByteArray>{"n"};
}

void CliDevice::waitsEndAsTheWindowsDo()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, presses);
    QFETCH(QString, end);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QList<QByteArray>, lastPayloads);
    // Presses come only from the loop below, so the test decides in which wait the end comes.
    startSimulator(false);
    // Substring replacement. The lower-case "--output" does not contain the placeholder.
    arguments.replaceInStrings("OUT", path("out.vantiro"));
    arguments.replaceInStrings("TRANSMITTER", path("transmitter.vantiro"));

    // Runs in the background, so the test can read its standard error while it waits.
    CliProcess tool(arguments + QStringList{QStringLiteral("--port"), m_port}, environment());
    // The prompt line printed at each wait, matched with its surrounding "] " and ": ".
    const QString waiting = "] " + Text("DEVICE", "LABEL-WAIT_FOR_TRANSMITTER_ACTIVATION") + ": ";
    // Each press is given only after the matching prompt has appeared. With presses = 1, the test
    // waits for the first prompt, presses, and then ends at the second.
    for (int press = 0; press < presses; ++press) {
        QVERIFY(tool.waitForErr(waiting, press + 1));
        m_simulator.command(QStringLiteral("press"));
    }
    // The end comes only once the last wait has begun, so it interrupts that wait and no earlier
    // step.
    QVERIFY(tool.waitForErr(waiting, presses + 1));
    if (end == "SIGINT")
        tool.signal(SIGINT);
    else if (end == "SIGTERM")
        tool.signal(SIGTERM);
    else
        m_simulator.command(end);
    const CliRun ended = tool.finish();

    QCOMPARE(ended.exitCode, exitCode);
    // The message must be the last line of standard error, after any progress lines.
    QVERIFY2(ended.err.endsWith(message + u'\n'), qPrintable(ended.err));
    QCOMPARE(ended.out, QString());
    // An interrupted read leaves no output file behind.
    QVERIFY(!QFile::exists(path("out.vantiro")));
    const QList<QByteArray> sent = payloads();
    QCOMPARE(sent.mid(sent.size() - lastPayloads.size()), lastPayloads);
}

void CliDevice::traceHoldsEveryPayloadAndReply_data()
{
    QTest::addColumn<bool>("unplugged");
    QTest::newRow("a complete read") << false;
    // What the tool sends after that never reaches the QMV: said so, one line each all the same.
    QTest::newRow("the QMV unplugged in the wait") << true;
}

void CliDevice::traceHoldsEveryPayloadAndReply()
{
    QFETCH(bool, unplugged);
    // Without automatic presses, the unplugged run is certain to still be in its first wait when
    // the QMV vanishes.
    startSimulator(!unplugged);
    const QString trace = path("trace.txt");

    CliProcess tool({QStringLiteral("read"), QStringLiteral("--output"), path("out.vantiro"), QStringLiteral("--trace"),
                     trace, QStringLiteral("--port"), m_port},
                    environment());
    if (unplugged) {
        // The fault is injected only after the wait has begun.
        QVERIFY(tool.waitForErr(Text("DEVICE", "LABEL-WAIT_FOR_TRANSMITTER_ACTIVATION")));
        m_simulator.command(QStringLiteral("fault vanish"));
    }
    const CliRun read = tool.finish();

    QCOMPARE(read.exitCode, unplugged ? 3 : 0);
    // Each trace line starts with a time stamp of fixed width with milliseconds, then a space.
    const QString stamp = QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} ");
    // A payload line holds "> " and the payload, possibly marked "(not sent)" once the QMV is
    // gone. The lazy capture leaves that mark to the second group.
    const QRegularExpression sentLine(stamp + QStringLiteral("> (.+?)( \\(not sent\\))?$"));
    // A reply line holds "<", what came back if anything, and the transaction's result in
    // parentheses.
    const QRegularExpression receivedLine(stamp + QStringLiteral("<( .+)? \\(\\d+\\)$"));
    const QStringList lines = QString::fromLatin1(ReadBytes(trace)).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // Every payload is followed by what came back for it, with the transaction's result.
    QList<QByteArray> sent;
    int notSent = 0;
    // Even lines must be payloads and odd lines replies. A line out of that order fails the match
    // and prints the whole trace.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = (i % 2 == 0 ? sentLine : receivedLine).match(lines[i]);
        QVERIFY2(match.hasMatch(), qPrintable(lines.join(u'\n')));
        if (i % 2 == 1)
            continue;
        // Payloads marked as not sent are only counted. The others are decoded for comparison with
        // what the simulator received.
        if (match.hasCaptured(2))
            ++notSent;
        else
            sent.append(Unescaped(match.captured(1)));
    }
    // Because the stamps have fixed width and lead the line, comparing the first and last lines as
    // text compares their times.
    QVERIFY2(lines.first() <= lines.last(), "time stamps in order");
    const QList<QByteArray> received = payloads();
    // When unplugged, the traced payloads must be the first ones the simulator got. Otherwise they
    // must be all of them.
    QCOMPARE(sent, unplugged ? received.first(sent.size()) : received);
    QCOMPARE(notSent > 0, unplugged);
    if (!unplugged) {
        // After a complete read, one of the payloads is "m0709".
        QVERIFY(sent.contains("m0709"));
        // At least one reply holds the bytes 0x02 and 0x03, which the trace writes as escaped text
        // \x02 and \x03.
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral(" < \\\\x02.*\\\\x03.* \\(\\d+\\)$"))).size() > 0,
                 qPrintable(lines.join(u'\n')));
    }
}

void CliDevice::traceGoesToStandardErrorOrSaysItBrokeOff_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The "<256 bytes>" form checks only that standard output holds MemoryMap::ImageSize bytes and
    // nothing else.
    QTest::addColumn<QString>("out");  // a text stdout holds, or "<256 bytes>" that it holds a configuration alone
    QTest::addColumn<QString>("err");  // a pattern stderr matches

    const QString qmvVersion = Text("HELP-ABOUT", "TEXT-QMV_INFO") + ' ';
    const QString saved = Text("FILE", "STATUS-CONFIGURATION_NN_SAVED", {"OUT"});
    // Escaped, because err is matched as a regular expression.
    const QString brokeOff = QRegularExpression::escape(
        "The trace could not be written to /dev/full any further: No space left on device. The trace is incomplete.\n");
    // With --trace -, the trace lines go to standard error. The qmv row shows a payload "v"
    // followed by its reply line.
    QTest::newRow("qmv, trace to stderr") << QStringList{"qmv", "--trace", "-"} << 0 << qmvVersion
                                          << R"(\.\d{3} > v\n[^\n]*\.\d{3} < .* \(\d+\)\n)";
    QTest::newRow("read --output -, trace to stderr") << QStringList{"read", "--output", "-", "--trace", "-"} << 0
                                                      << "<256 bytes>" << R"(\.\d{3} > m0709\n)";
    // The work is done and kept; that its trace is not whole is said, and the exit status says so.
    QTest::newRow("qmv, trace to a full disk") << QStringList{"qmv", "--trace", "/dev/full"} << 4 << qmvVersion
                                               << brokeOff;
    QTest::newRow("read, trace to a full disk") << QStringList{"read", "--output", "OUT", "--trace", "/dev/full"} << 4
                                                << saved << brokeOff;
    // The refusal keeps its own status 1 instead of 4, and the broken-off trace is still reported.
    QTest::newRow("write refused, trace to a full disk") << QStringList{"write", "OTHER", "--trace", "/dev/full"} << 1
                                                         << QString() << brokeOff;
}

void CliDevice::traceGoesToStandardErrorOrSaysItBrokeOff()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Automatic presses let the read and the write reach the device steps.
    startSimulator(true);
    // ID 12AB against the transmitter's 2B4C makes the write refuse without --change-id.
    WriteBytes(path("other.vantiro"), Configuration(3, QStringLiteral("12AB")));
    // The anchors restrict the replacement to whole arguments.
    arguments.replaceInStrings(QRegularExpression("^OUT$"), path("out.vantiro"));
    arguments.replaceInStrings(QRegularExpression("^OTHER$"), path("other.vantiro"));
    out.replace("OUT", path("out.vantiro"));

    const CliRun traced = run(arguments);

    QCOMPARE(traced.exitCode, exitCode);
    QVERIFY2(QRegularExpression(err).match(traced.err).hasMatch(), qPrintable(traced.err));
    if (out == "<256 bytes>") {
        QCOMPARE(traced.outBytes.size(), MemoryMap::ImageSize);
    } else {
        QVERIFY2(traced.out.contains(out), qPrintable(traced.out));
        // The marker " > " of a payload line must never reach standard output.
        QVERIFY2(!traced.out.contains(" > "), "no trace on stdout");
    }
    // A read whose trace broke off still saves a full image.
    if (arguments.contains(path("out.vantiro")))
        QCOMPARE(ReadBytes(path("out.vantiro")).size(), MemoryMap::ImageSize);
}

void CliDevice::traceToStandardErrorRedirectedIntoAFileOfTheCommand_data()
{
    QTest::addColumn<QString>("command");
    // The shell script supplies $F for the file and $P for the port.
    QTest::newRow("write FILE 2>>FILE") << "write \"$F\"";
    QTest::newRow("read --output FILE 2>>FILE") << "read --output \"$F\"";
}

// --trace - with standard error sent into the file the command reads or writes is refused before
// anything is sent: the trace would be written into the configuration or lost with it.
void CliDevice::traceToStandardErrorRedirectedIntoAFileOfTheCommand()
{
    QFETCH(QString, command);
    startSimulator(true);
    const QString file = path("same.vantiro");
    const QByteArray configuration = Configuration(3, QStringLiteral("12AB"));
    WriteBytes(file, configuration);

    // Standard error is appended to the very file the command uses. "echo $?" puts the tool's exit
    // status on standard output, since the tool's own messages go into the file.
    const CliRun traced = RunCliScript("\"$CLI\" " + command + " --trace - --port \"$P\" 2>>\"$F\"; echo $?",
                                       environment() + QStringList{"F=" + file, "P=" + m_port});

    // Status 2: refused like the other file clashes.
    QCOMPARE(traced.out.trimmed(), QStringLiteral("2"));
    const QByteArray now = ReadBytes(file);
    // The file still begins with the untouched configuration.
    QCOMPARE(now.left(MemoryMap::ImageSize), configuration);
    // Whatever follows the configuration is the appended standard error, and it must hold the
    // clash message.
    QVERIFY2(now.mid(MemoryMap::ImageSize).contains("is the file"), now.mid(MemoryMap::ImageSize).constData());
    // The refusal comes before any payload.
    QVERIFY(payloads().isEmpty());
}

void CliDevice::aReadIsKeptWhenItsReportIsLost()
{
    startSimulator(true);
    const QString output = path("out.vantiro");

    // The third argument sends the run's standard output to /dev/full, which the expected message
    // confirms.
    const CliRun read = RunCli({QStringLiteral("read"), QStringLiteral("--output"), output, QStringLiteral("--port"),
                                m_port},
                               environment(), QStringLiteral("/dev/full"));

    // Status 4, as with a broken-off trace: the work is done and only its report is lost.
    QCOMPARE(read.exitCode, 4);
    QVERIFY2(read.err.endsWith("its report could not be written to standard output: No space left on device\n"),
             qPrintable(read.err));
    // The saved file holds the bytes at 0x30 and 0x31 as the transmitter has them.
    QCOMPARE(ReadBytes(output).mid(0x30, 2), m_transmitter.mid(0x30, 2));
}

// The configuration's bytes alone on stdout, for a pipe; everything said goes to stderr.
void CliDevice::aReadGoesToStandardOutput()
{
    startSimulator(true);

    // "-" as the output sends the configuration to standard output.
    const CliRun read = run({QStringLiteral("read"), QStringLiteral("--output"), QStringLiteral("-"),
                             QStringLiteral("--base"), ShippedDefault});

    QCOMPARE(read.exitCode, 0);
    // The completion message ends standard error, since standard output carries only the bytes.
    QVERIFY2(read.err.endsWith(Text("DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE") + u'\n'), qPrintable(read.err));
    QCOMPARE(read.outBytes.size(), MemoryMap::ImageSize);
    const QByteArray base = ReadBytes(ShippedDefault);
    for (int i = 0; i < MemoryMap::ImageSize; ++i)
        QVERIFY2(read.outBytes[i] == (Transfers::IsReadAddress(i) ? m_transmitter[i] : base[i]), qPrintable(QString::number(i, 16)));
}

void CliDevice::aReadOfAnUnknownProductTypeIsKeptAndSaysWhere_data()
{
    QTest::addColumn<bool>("toStandardOutput");
    QTest::newRow("to a file") << false;
    QTest::newRow("to stdout") << true;
}

// As the window shows it all the same, after saying which value it cannot show.
void CliDevice::aReadOfAnUnknownProductTypeIsKeptAndSaysWhere()
{
    QFETCH(bool, toStandardOutput);
    // Set before startSimulator, which writes m_transmitter to the file the simulator serves.
    m_transmitter[MemoryMap::ProductType] = 99;
    startSimulator(true);
    const QString output = toStandardOutput ? QStringLiteral("-") : path("out.vantiro");

    const CliRun read = run({QStringLiteral("read"), QStringLiteral("--output"), output});

    QCOMPARE(read.exitCode, 0);
    // The message names the value 99 and the product type's address.
    const QString message = Text("DEVICE", "MESSAGE-ERROR_CONVERTING_DATA", {"99", QString::number(MemoryMap::ProductType)});
    const QString shown = toStandardOutput ? QStringLiteral("standard output") : output;
    // The line names where the configuration went: "standard output" or the file path.
    QVERIFY2(read.err.contains(shown + ", product_type 99: " + message + u'\n'), qPrintable(read.err));
    const QByteArray saved = toStandardOutput ? read.outBytes : ReadBytes(output);
    QCOMPARE(saved.size(), MemoryMap::ImageSize);
    // The unknown value is saved as read, not replaced.
    QCOMPARE(saved.at(MemoryMap::ProductType), char(99));
}

// sudo -E in the user's home: the next run as the user must be able to write the trace again.
void CliDevice::aTraceRootMakesGoesToTheFoldersOwner()
{
    // Only root can create a file inside a folder owned by another user.
    if (::geteuid() != 0)
        QSKIP("needs root to make a file in another user's folder");
    // Numeric IDs for chown, which need no account behind them.
    constexpr uid_t User = 4321;
    constexpr gid_t Group = 4322;
    const QString home = path("home");
    QVERIFY(QDir().mkpath(home));
    // The home folder belongs to that user, as after sudo -E in the user's home.
    QCOMPARE(::chown(QFile::encodeName(home).constData(), User, Group), 0);
    const QString trace = home + QStringLiteral("/trace.txt");

    // The missing port makes the read fail with status 3, but the trace file is made before that.
    const CliRun read = RunCli({QStringLiteral("read"), QStringLiteral("--output"), home + QStringLiteral("/out.vantiro"),
                                QStringLiteral("--trace"), trace, QStringLiteral("--port"),
                                QStringLiteral("/dev/no-such-qmv")},
                               environment());

    QCOMPARE(read.exitCode, 3);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(trace).constData(), &status), 0);
    // The trace takes the folder's owner and group, not root's.
    QCOMPARE(status.st_uid, User);
    QCOMPARE(status.st_gid, Group);
}

// A translation that words both presses alike, and whose success text has a "%" that is no
// placeholder: the second press is still asked for, and the read still counts and is kept.
void CliDevice::translationQuirksSpoilNoRead()
{
    startSimulator(true);
    // Starts from the shipped English translation and changes three texts in it.
    QString language = QString::fromUtf8(ReadBytes(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang")));
    // The multiline option lets ^ match each line start. [^\r\n]* keeps the line endings, so only
    // the value after "=" changes.
    for (const char *key : {"LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE", "LABEL-PRESS_DEVICE_BUTTON_TO_READ_CONFIGURATION"})
        language.replace(QRegularExpression(QStringLiteral("^%1=[^\r\n]*").arg(QLatin1String(key)),
                                            QRegularExpression::MultilineOption),
                         QLatin1String(key) + QStringLiteral("=Press it."));
    // A "%" followed by no placeholder digit.
    language.replace(QRegularExpression(QStringLiteral("^MESSAGE-READ_FROM_DEVICE_COMPLETE=[^\r\n]*"),
                                        QRegularExpression::MultilineOption),
                     QStringLiteral("MESSAGE-READ_FROM_DEVICE_COMPLETE=Read 100%"));
    WriteBytes(path("quirks.lang"), language.toUtf8());
    const QString output = path("out.vantiro");

    const CliRun read = run({QStringLiteral("read"), QStringLiteral("--output"), output, QStringLiteral("--language"),
                             path("quirks.lang")});

    QCOMPARE(read.exitCode, 0);
    // Both waits show the prompt, so the identical wording did not suppress the second press.
    QCOMPARE(read.err.count(QStringLiteral("Press it.")), 2);
    QCOMPARE(read.out, Text("DEVICE", "MESSAGE-READ_FROM_DEVICE_COMPLETE") + u'\n'
                           + Text("FILE", "STATUS-CONFIGURATION_NN_SAVED", {output}) + u'\n');
    // The read is saved in full despite the altered texts.
    QCOMPARE(ReadBytes(output).size(), MemoryMap::ImageSize);
}

// Starts the tests with a core application, without a GUI.
QTEST_GUILESS_MAIN(CliDevice)
#include "tst_clidevice.moc"
