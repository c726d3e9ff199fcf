/*
 * Tests the tool's configuration commands (show, diff, set, parameters), their checks on input and
 * output files, standard streams and pipes, and the usage and help texts. Each case builds
 * configuration images from the shipped default with a few bytes changed (Patched), saves them
 * into a temporary folder that init makes anew for each test function and each data row (write),
 * runs the tool through RunCli or, for shell features, RunCliScript, and then compares the exit
 * status, standard output or standard error with expected text or anchored patterns (VerifyLines).
 * Contents then reads the files back to prove that what must stay unchanged did. The expected
 * statuses are 0 (success or equal), 1 (differences), 2 (refusal or usage error), 3 (QMV not
 * found) and 4 (saved, but report lost).
 */
#include "config/imagefile.h"
#include "tests/cli/clirun.h"
#include "tests/common/latin1namedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Image changes as position, value pairs, applied to the shipped default configuration (radio ID
// 0000, serial number 012345, firmware type 25, product type 66, 3 short and 5 long
// transmissions, 5 bursts, send all bursts, alarm types 1, 4, 5).
using Patch = QList<QPair<int, int>>;

// Loads the shipped default and overwrites the listed bytes in order. A later pair for the same
// position therefore wins, and setFollowsTheEditorsRules relies on that when it appends the stored
// bytes to its base patch.
ImageBytes Patched(const Patch &patch)
{
    // The image starts zeroed. A default that fails to load stops the whole test program through
    // qFatal.
    ImageBytes image{};
    if (!LoadImageFile(QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro"), image))
        qFatal("the shipped default configuration does not load");
    for (const auto &[position, value] : patch)
        image[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(value);
    return image;
}

// Never opens anything but a regular file, so a FIFO cannot block the test.
QByteArray Contents(const QString &path)
{
    // A path that is missing, a folder, a FIFO or unreadable yields an empty QByteArray. The
    // isFile check comes first, so open is never reached for the others.
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Bytes(const ImageBytes &image)
{
    // Copies every byte of the image, so two images compare equal only if all of their bytes
    // match.
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

// Every pattern matches a line of text, in order.
void VerifyLines(const QString &text, const QStringList &patterns)
{
    // Splitting keeps empty lines, so a pattern can also match a blank line.
    const QStringList lines = text.split(u'\n');
    qsizetype from = 0;
    for (const QString &pattern : patterns) {
        // The anchors make each pattern match a whole line, not part of one.
        const QRegularExpression expression(QStringLiteral("^") + pattern + QStringLiteral("$"));
        // The search starts after the line the previous pattern matched, so two patterns never
        // match the same line and their order is enforced.
        const auto found = std::find_if(lines.begin() + from, lines.end(),
                                        [&](const QString &line) { return expression.match(line).hasMatch(); });
        // On failure QVERIFY2 marks the test failed and returns from this helper only. The message
        // carries the pattern and the full text.
        QVERIFY2(found != lines.end(), qPrintable("no line matches " + pattern + " in:\n" + text));
        // For example, a match at index 4 makes the next search start at index 5.
        from = found - lines.begin() + 1;
    }
}

const QString German = QStringLiteral(VANTIRO_DATA_DIR "/Deutsch-1031.lang");

} // namespace

class CliConfigurationFiles : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and, for data-driven ones, before each row, so
    // every case gets an empty folder.
    void init();

    void showPrintsEveryParameterAsTheEditorShowsIt_data();
    void showPrintsEveryParameterAsTheEditorShowsIt();
    void showJsonHoldsStableNamesAndTypes();
    void showWarnsAboutAnUnsupportedFirmwareType();
    void showGivesTheChecksumOfWhatAReadFetches_data();
    void showGivesTheChecksumOfWhatAReadFetches();
    void resultsThatCannotBeWrittenFail_data();
    void resultsThatCannotBeWrittenFail();
    void unusableFilesAreRefused_data();
    void unusableFilesAreRefused();

    void diffListsWhatDiffers_data();
    void diffListsWhatDiffers();
    void diffJsonSidesBySide();
    void diffAlignsItsColumns_data();
    void diffAlignsItsColumns();
    void diffWarnsAboutAnUnsupportedFirmwareType();

    void setFollowsTheEditorsRules_data();
    void setFollowsTheEditorsRules();
    void setJsonListsWhatChanged_data();
    void setJsonListsWhatChanged();
    void setNamesWhatNoWriteSends_data();
    void setNamesWhatNoWriteSends();
    void parametersListsNamesAndListTexts();
    void setWritesOutputAndLeavesTheFile_data();
    void setWritesOutputAndLeavesTheFile();
    void setSaysWhyItCannotSave_data();
    void setSaysWhyItCannotSave();
    void setRefusesAnUnsupportedFirmwareType();

    void namesNotValidInTheEncodingAreRefused_data();
    void namesNotValidInTheEncodingAreRefused();

    void windowMessagesSayWhatTheyAreAbout_data();
    void windowMessagesSayWhatTheyAreAbout();
    void standardStreamsAndPipes_data();
    void standardStreamsAndPipes();
    void anOutputThatIsAnInputIsRefused_data();
    void anOutputThatIsAnInputIsRefused();

    void helpAndUsage_data();
    void helpAndUsage();

private:
    QString write(const QString &name, const Patch &patch = {});

    // Replacing the pointer destroys the previous QTemporaryDir, which removes that folder and all
    // it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void CliConfigurationFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Saves the patched default under name in the current folder, replacing a file of that name. It
// returns the full path for use as an argument.
QString CliConfigurationFiles::write(const QString &name, const Patch &patch)
{
    const QString path = m_dir->filePath(name);
    // A fixture that cannot be saved stops the whole test program.
    if (!SaveImageFile(path, Patched(patch)))
        qFatal("cannot write a fixture");
    return path;
}

// The language column is empty for English, a language file path for --language after the command,
// or "BEFORE " plus a path to put --language before it.
void CliConfigurationFiles::showPrintsEveryParameterAsTheEditorShowsIt_data()
{
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");

    // Each pattern gives name, address, width, raw bytes in hex and the shown value. For example,
    // serial_number's 01 23 45 is 0x012345 = 74565, and battery_low_threshold's 0B 54 is 0x0B54 =
    // 2900. max_short_tx and max_long_tx both show byte 0x32 (35: 3 and 5). In the table of
    // uncovered bytes, ".." marks a byte some parameter covers, and the hex value is printed for
    // any other.
    QTest::newRow("default configuration")
        << Patch{} << QString()
        << QStringList{R"(product_bits\s+0x0B\s+1\s+01\s+00000001)",
                       R"(radio_frequency_band\s+0x0C\s+1\s+02\s+2 \(869\.200 MHz\))",
                       R"(delivery_date\s+0x0D\s+3\s+26 07 01\s+260701)",
                       R"(battery_low_threshold\s+0x22\s+2\s+0B 54\s+2900)",
                       R"(serial_number\s+0x2A\s+3\s+01 23 45\s+74565)",
                       R"(product_type\s+0x2D\s+1\s+42\s+66 \(VANTIRO Push Button\))",
                       R"(firmware_type\s+0x2E\s+1\s+19\s+25 \(Standard transmitter \(25\)\))",
                       R"(firmware_version\s+0x2F\s+1\s+21\s+v2\.1)",
                       R"(radio_id_code\s+0x30\s+2\s+00 00\s+0000)",
                       R"(max_short_tx\s+0x32\s+1\s+35\s+3)",
                       R"(max_long_tx\s+0x32\s+1\s+35\s+5)",
                       R"(send_all_bursts_always\s+0x35\s+1\s+80\s+1 \(Yes\))",
                       R"(reserved_misc_bits\s+0x35\s+1\s+80\s+000000)",
                       R"(individual_group_mode\s+0x35\s+1\s+80\s+false)",
                       R"(alarm_type_normal\s+0x3C\s+1\s+01\s+1 \(Assistance call\))",
                       R"(group_code\s+0x61\s+4\s+00 00 00 00\s+00000000 \(Not linked\))",
                       R"(Bytes no parameter covers.*)",
                       R"(\s+0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F)",
                       R"(0x00  00 00 00 00 00 00 00 00 00 00 00 \.\. \.\. \.\. \.\. \.\.)",
                       R"(0x30  \.\. \.\. \.\. \.\. \.\. \.\. 00 00 00 \.\. \.\. \.\. \.\. \.\. \.\. 00)"};
    // Byte 0x35 = 0x41 = 0100 0001: bit 7 is 0, so send_all_bursts_always is 0 (No), bit 0 is 1,
    // so individual_group_mode is true, and bits 6 to 1 read 100000. The group code 01 01 23 45
    // ends in the default serial number 01 23 45, and 0xAB at 0x05 appears in the uncovered table.
    QTest::newRow("radio ID, group code of its own serial number, a bit and a stray byte")
        << Patch{{0x30, 0x2B}, {0x31, 0x4C}, {0x61, 0x01}, {0x62, 0x01}, {0x63, 0x23}, {0x64, 0x45},
                 {0x35, 0x41}, {0x05, 0xAB}}
        << QString()
        << QStringList{R"(radio_id_code\s+0x30\s+2\s+2B 4C\s+2B4C)",
                       R"(send_all_bursts_always\s+0x35\s+1\s+41\s+0 \(No\))",
                       R"(reserved_misc_bits\s+0x35\s+1\s+41\s+100000)",
                       R"(individual_group_mode\s+0x35\s+1\s+41\s+true)",
                       R"(group_code\s+0x61\s+4\s+01 01 23 45\s+01012345 \(Linked to own serial number\))",
                       R"(0x00  00 00 00 00 00 AB 00 .*)"};
    // 99 is not in the product list and 200 (hex C8) is not in the alarm list, so each line ends
    // with the bare number.
    QTest::newRow("codes without a list entry show no text")
        << Patch{{0x2D, 99}, {0x3C, 200}} << QString()
        << QStringList{R"(product_type\s+0x2D\s+1\s+63\s+99)", R"(alarm_type_normal\s+0x3C\s+1\s+C8\s+200)"};
    // German list texts and German prose, yet the parameter names stay the same.
    QTest::newRow("texts of the chosen language")
        << Patch{} << German
        << QStringList{R"(send_all_bursts_always\s+0x35\s+1\s+80\s+1 \(Ja\))",
                       R"(alarm_type_normal\s+0x3C\s+1\s+01\s+1 \(Assistenzruf\))", R"(Bytes, die kein Parameter.*)"};
    // --language also works when given before the command.
    QTest::newRow("the language named before the command")
        << Patch{} << "BEFORE " + German
        << QStringList{R"(send_all_bursts_always\s+0x35\s+1\s+80\s+1 \(Ja\))",
                       R"(alarm_type_normal\s+0x3C\s+1\s+01\s+1 \(Assistenzruf\))", R"(Bytes, die kein Parameter.*)"};
}

void CliConfigurationFiles::showPrintsEveryParameterAsTheEditorShowsIt()
{
    QFETCH(Patch, patch);
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    // write returns the path inside this row's folder, which becomes the show argument.
    QStringList arguments{QStringLiteral("show"), write(QStringLiteral("a.vantiro"), patch)};
    // mid(7) drops the seven characters of "BEFORE ".
    if (language.startsWith("BEFORE "))
        arguments = QStringList{QStringLiteral("--language"), language.mid(7)} + arguments;
    else if (!language.isEmpty())
        arguments << QStringLiteral("--language") << language;
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, 0);
    // Success means nothing at all on standard error.
    QCOMPARE(run.err, QString());
    VerifyLines(run.out, lines);
}

// Patches radio ID 2B4C and checks the JSON form: format 1, the file path, and the fields keyed by
// name with their value types.
void CliConfigurationFiles::showJsonHoldsStableNamesAndTypes()
{
    const QString path = write(QStringLiteral("a.vantiro"), {{0x30, 0x2B}, {0x31, 0x4C}});
    const CliRun run = RunCli({QStringLiteral("show"), path, QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonObject show = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(show.value("format"), QJsonValue(1));
    QCOMPARE(show.value("file").toString(), path);

    QHash<QString, QJsonObject> fields;
    for (const QJsonValue &field : show.value("fields").toArray())
        fields.insert(field["name"].toString(), field.toObject());
    // 25 distinct names. A name given twice would collapse in the hash and fail this count.
    QCOMPARE(fields.size(), 25);
    // The radio ID is a hex string in both value and raw, and has no list text, so text is JSON
    // null.
    QCOMPARE(fields["radio_id_code"]["value"], QJsonValue("2B4C"));
    QCOMPARE(fields["radio_id_code"]["raw"], QJsonValue("2B4C"));
    QCOMPARE(fields["radio_id_code"]["address"], QJsonValue(0x30));
    QCOMPARE(fields["radio_id_code"]["width"], QJsonValue(2));
    QCOMPARE(fields["radio_id_code"]["text"], QJsonValue(QJsonValue::Null));
    // serial_number's value is the decimal number 74565, unlike the radio ID's hex string, and
    // individual_group_mode's is a JSON bool.
    QCOMPARE(fields["serial_number"]["value"], QJsonValue(74565));
    QCOMPARE(fields["firmware_type"]["value"], QJsonValue(25));
    QCOMPARE(fields["firmware_type"]["text"], QJsonValue("Standard transmitter (25)"));
    QCOMPARE(fields["product_type"]["value"], QJsonValue(66));
    QCOMPARE(fields["individual_group_mode"]["value"], QJsonValue(false));
    QCOMPARE(fields["firmware_version"]["value"], QJsonValue("v2.1"));

    const QJsonArray uncovered = show.value("uncovered").toArray();
    // The first run covers addresses 0x00 to 0x0A, 11 bytes, and raw shows them as 22 hex digits.
    QCOMPARE(uncovered.first().toObject(), (QJsonObject{{"address", 0}, {"width", 11}, {"raw", "0000000000000000000000"}}));
    int bytes = 0;
    for (const QJsonValue &run : uncovered)
        bytes += run["width"].toInt();
    // The run widths must add up to every byte that no parameter covers.
    QCOMPARE(bytes, 256 - 33);  // 33 bytes belong to parameters
}

// An unsupported firmware type is only a warning for show. The exit status stays 0 and the value,
// 27 (hex 1B), is printed without a list text.
void CliConfigurationFiles::showWarnsAboutAnUnsupportedFirmwareType()
{
    const CliRun run = RunCli({QStringLiteral("show"), write(QStringLiteral("a.vantiro"), {{0x2E, 27}})});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("firmware type 27"), qPrintable(run.err));
    VerifyLines(run.out, {R"(firmware_type\s+0x2E\s+1\s+1B\s+27)"});
}

void CliConfigurationFiles::showGivesTheChecksumOfWhatAReadFetches_data()
{
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<QString>("crc32");  // zlib's CRC-32 of 0x08-0x35, 0x39-0x3E and 0x60-0x64
    // Both fields of the patch lie inside the ranges the checksum covers.
    const Patch id{{0x30, 0x2B}, {0x31, 0x4C}};
    Patch beyond = id;
    // Sets 0x80 to 0x8F, which lie outside all three ranges, so the checksum must not change.
    for (int address = 0x80; address < 0x90; ++address)
        beyond.append({address, 0xAA});
    QTest::newRow("radio ID 2B4C") << id << "0xF39AF8EE";
    QTest::newRow("bytes no transfer moves") << beyond << "0xF39AF8EE";
    // A change at 0x61 lies inside the 0x60-0x64 range and must give another checksum.
    QTest::newRow("group code") << id + Patch{{0x61, 0x7F}} << "0xC0C64824";
}

// The checksum a site log row gives of a transmitter written and read back: bytes that no read
// fetches do not count.
void CliConfigurationFiles::showGivesTheChecksumOfWhatAReadFetches()
{
    // The same checksum string must appear in the JSON crc32 member and at the end of the text
    // line.
    QFETCH(Patch, patch);
    QFETCH(QString, crc32);
    const QString path = write(QStringLiteral("a.vantiro"), patch);
    const CliRun json = RunCli({QStringLiteral("show"), path, QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object().value("crc32"), QJsonValue(crc32));
    const CliRun plain = RunCli({QStringLiteral("show"), path});
    QCOMPARE(plain.exitCode, 0);
    VerifyLines(plain.out, {R"(CRC-32 of the bytes a read from a transmitter fetches \(0x08-0x35, 0x39-0x3E, 0x60-0x64\): )"
                            + crc32});
}

void CliConfigurationFiles::resultsThatCannotBeWrittenFail_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("saved");  // what FILE holds afterwards

    // The message for commands whose whole work is their output: the disk is full, so the run
    // fails.
    const QString lost = QStringLiteral("The results could not be written to standard output: No space left on device");
    const QByteArray unchanged = Bytes(Patched({}));
    // FILE is replaced with a fixture path. For the read-only commands the file must keep the
    // default bytes.
    QTest::newRow("show") << QStringList{"show", "FILE"} << 2 << lost << unchanged;
    QTest::newRow("tool help") << QStringList{"--help"} << 2 << lost << unchanged;
    QTest::newRow("command help") << QStringList{"show", "--help"} << 2 << lost << unchanged;
    QTest::newRow("version") << QStringList{"--version"} << 2 << lost << unchanged;
    // set saves the file before printing its report. When only the report is lost it exits with 4,
    // and the saved file does hold bursts 9 at 0x33.
    QTest::newRow("set: saved all the same")
        << QStringList{"set", "FILE", "max_number_of_bursts=9"} << 4
        << "The command did its work, but its report could not be written to standard output: No space left on "
           "device"
        << Bytes(Patched({{0x33, 9}}));
}

// A script must not take a full disk for an empty answer, nor a change that was made for one
// that was not.
void CliConfigurationFiles::resultsThatCannotBeWrittenFail()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QByteArray, saved);
    const QString file = write(QStringLiteral("a.vantiro"));
    arguments.replaceInStrings(QStringLiteral("FILE"), file);
    // The third argument sends standard output to /dev/full, so every write to it fails with no
    // space left.
    const CliRun run = RunCli(arguments, {}, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Shows whether the file was changed, whatever the exit status.
    QCOMPARE(Contents(file), saved);
}

void CliConfigurationFiles::unusableFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reason");

    // Every kind of unusable file is tried with each of the three commands that read configuration
    // files.
    for (const char *command : {"show", "diff", "set"}) {
        const QString name = command;
        QTest::addRow("%s missing", command) << "missing" << name << "there is no such file";
        // A folder fails with a different message than a FIFO, which is "not a regular file".
        QTest::addRow("%s folder", command) << "folder" << name << "is a folder, not a file";
        QTest::addRow("%s FIFO", command) << "fifo" << name << "is not a regular file";
        // One byte short of the image.
        QTest::addRow("%s 255 bytes", command) << "short" << name << "it holds 255 bytes";
        // The comma keeps "1 bytes" or a longer number from matching, so the singular form is
        // checked.
        QTest::addRow("%s 1 byte", command) << "one byte" << name << "it holds 1 byte,";
        // The 256-byte image plus 44 bytes is 300 bytes.
        QTest::addRow("%s 300 bytes", command) << "long" << name << "it holds 300 bytes";
        // Only the start is fixed, because the system's reason follows it.
        QTest::addRow("%s unreadable", command) << "unreadable" << name << "cannot be read: ";
    }
}

// The file is named with its reason, the exit status is 2 and nothing is written: not the file,
// not the output beside it.
void CliConfigurationFiles::unusableFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QFETCH(QString, reason);

    // The input is named input.vantiro and is what the kind describes: missing, folder, FIFO, too
    // short, too long or unreadable.
    const QString path = m_dir->filePath(QStringLiteral("input.vantiro"));
    const QByteArray image = Bytes(Patched({}));
    // QVERIFY inside the lambda returns from the lambda only, but still marks the test failed.
    auto writeBytes = [&path](const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "fifo") {
        // With no writer, opening this FIFO for reading would block, and Contents never opens it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "short") {
        writeBytes(image.first(255));
    } else if (kind == "one byte") {
        writeBytes(image.first(1));
    } else if (kind == "long") {
        writeBytes(image + QByteArray(44, '\x11'));
    } else if (kind == "unreadable") {
        // Root reads regardless of mode bits, so the row would not test anything.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        writeBytes(image);
        // Only the owner's write bit stays, so the owner cannot read the file.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    }
    // Empty for the folder, FIFO, missing and unreadable kinds. For the others it holds the bytes
    // written.
    const QByteArray before = Contents(path);

    const QString output = m_dir->filePath(QStringLiteral("output.vantiro"));
    QStringList arguments{command, path};
    // The second file is valid, so any refusal can only be about the first.
    if (command == "diff")
        arguments.append(write(QStringLiteral("other.vantiro")));
    // With --output, the check below shows that no output file is created when the input is
    // refused.
    if (command == "set")
        arguments << QStringLiteral("max_number_of_bursts=9") << QStringLiteral("--output") << output;
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(path) && run.err.contains(reason), qPrintable(run.err));
    // A missing input must still be missing afterwards (empty before and after), and a short or
    // long one keeps its bytes.
    QCOMPARE(Contents(path), before);
    QVERIFY(!QFile::exists(output));
}

// Each row patches only b.vantiro. The expected exit status is 0 when the files are equal and 1
// when they differ.
void CliConfigurationFiles::diffListsWhatDiffers_data()
{
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("equal") << Patch{} << 0 << QStringList{"The configurations are equal."};
    // The header lines name a and b with --- and +++, then each differing parameter with a's value
    // and b's value.
    QTest::newRow("a parameter") << Patch{{0x33, 9}} << 1
                                 << QStringList{R"(--- .*a\.vantiro)", R"(\+\+\+ .*b\.vantiro)",
                                                R"(max_number_of_bursts\s+5\s+9)", "Differences found: 1."};
    // List codes show their list texts on both sides.
    QTest::newRow("codes with their texts") << Patch{{0x3C, 2}} << 1
                                            << QStringList{R"(alarm_type_normal\s+1 \(Assistance call\)\s+2 \(Emergency call\))"};
    // 0x81 sets only bit 0 of the shared byte, so only individual_group_mode is listed, and it
    // counts as one difference.
    QTest::newRow("one bit of a shared byte") << Patch{{0x35, 0x81}} << 1
                                              << QStringList{R"(individual_group_mode\s+false\s+true)",
                                                             "Differences found: 1."};
    // Each lone uncovered byte is a line of its own: address, a's byte, b's byte.
    QTest::newRow("bytes no parameter covers") << Patch{{0x05, 0x7F}, {0xFF, 0x01}} << 1
                                               << QStringList{R"(0x05\s+00\s+7F)", R"(0xFF\s+00\s+01)",
                                                              "Differences found: 2."};
    // 0x05 to 0x07 form one run and count once. 0x08 is equal in both, so 0x09 starts a second
    // run: two differences.
    QTest::newRow("a run of such bytes") << Patch{{0x05, 0x7F}, {0x06, 0x80}, {0x07, 0x81}, {0x09, 0x01}} << 1
                                         << QStringList{R"(0x05-0x07\s+00 00 00\s+7F 80 81)", R"(0x09\s+00\s+01)",
                                                        "Differences found: 2."};
}

void CliConfigurationFiles::diffListsWhatDiffers()
{
    QFETCH(Patch, patch);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    const CliRun run = RunCli({QStringLiteral("diff"), write(QStringLiteral("a.vantiro")),
                               write(QStringLiteral("b.vantiro"), patch)});
    QCOMPARE(run.exitCode, exitCode);
    // Standard error is not checked here.
    VerifyLines(run.out, lines);
}

void CliConfigurationFiles::diffJsonSidesBySide()
{
    // One parameter and two adjacent uncovered bytes differ.
    const CliRun run = RunCli({QStringLiteral("diff"), write(QStringLiteral("a.vantiro")),
                               write(QStringLiteral("b.vantiro"), {{0x33, 9}, {0x05, 0x7F}, {0x06, 0x01}}),
                               QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 1);
    const QJsonObject diff = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(diff.value("format"), QJsonValue(1));
    QCOMPARE(diff.value("equal"), QJsonValue(false));
    const QJsonArray fields = diff.value("fields").toArray();
    // Only differing parameters are listed, each with an a and a b object holding value and raw.
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields[0]["name"], QJsonValue("max_number_of_bursts"));
    QCOMPARE(fields[0]["a"]["value"], QJsonValue(5));
    QCOMPARE(fields[0]["b"]["value"], QJsonValue(9));
    QCOMPARE(fields[0]["b"]["raw"], QJsonValue("09"));
    // The two bytes at 0x05 form one run with width 2 and raw hex for each side: 0000 against
    // 7F01.
    QCOMPARE(diff.value("uncovered").toArray(),
             (QJsonArray{QJsonObject{{"address", 5}, {"width", 2}, {"a", "0000"}, {"b", "7F01"}}}));
}

void CliConfigurationFiles::diffAlignsItsColumns_data()
{
    QTest::addColumn<QString>("language");  // empty: English; "decomposed": German with an umlaut of two characters
    QTest::newRow("English, texts of 30 characters and more") << QString();
    QTest::newRow("German") << German;
    // "decomposed" is turned into a real file path by the test function.
    QTest::newRow("a letter and its combining mark") << "decomposed";
}

// The second file's values start in one column on every line, however wide the first file's are
// on the screen.
void CliConfigurationFiles::diffAlignsItsColumns()
{
    QFETCH(QString, language);
    // Writes the German file in Unicode normalization form D, so each umlaut becomes a base letter
    // followed by a combining mark: two QChars for one column on the screen.
    if (language == "decomposed") {
        QFile german(German);
        QVERIFY(german.open(QIODevice::ReadOnly));
        language = m_dir->filePath(QStringLiteral("Decomposed-1031.lang"));
        QFile decomposed(language);
        QVERIFY(decomposed.open(QIODevice::WriteOnly));
        decomposed.write(QString::fromUtf8(german.readAll()).normalized(QString::NormalizationForm_D).toUtf8());
    }
    // Long texts in A: group code linked to its own serial number, alarm types; bytes in a run.
    const QString a = write(QStringLiteral("a.vantiro"), {{0x61, 0x01}, {0x3C, 3}, {0x3D, 7}});
    // b differs from a in both alarm types, in the group code (b keeps the default 00000000) and
    // in the uncovered bytes 0x05 and 0x06.
    const QString b = write(QStringLiteral("b.vantiro"), {{0x3C, 2}, {0x3D, 6}, {0x05, 0x7F}, {0x06, 0x7F}});
    QStringList arguments{QStringLiteral("diff"), a, b};
    if (!language.isEmpty())
        arguments << QStringLiteral("--language") << language;

    const CliRun run = RunCli(arguments);

    QCOMPARE(run.exitCode, 1);
    // Skips the --- and +++ header lines and takes the next four: the two alarm types, the group
    // code and the run of bytes, in the order bValues expects.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts).mid(2, 4);
    QCOMPARE(lines.size(), 4);
    // The start of b's value on each of those lines, in the same order.
    const QStringList bValues{"2 (", "6 (", "00000000 (", "7F 7F"};
    QList<qsizetype> columns;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // The last occurrence of two spaces plus b's value. Searching from the end keeps a's value
        // from matching when a starts the same way.
        const qsizetype at = line.lastIndexOf(QStringLiteral("  ") + bValues[i]);
        // at > 0 also rules out b's value at the very start of the line, where there would be no a
        // column.
        QVERIFY2(at > 0, qPrintable(line));
        const QString before = line.first(at + 2);
        // The column is the number of characters before b's value, not counting combining marks.
        // For example, a decomposed "ä" is two QChars but counts as one column.
        columns.append(before.size() - std::count_if(before.begin(), before.end(), [](QChar c) { return c.isMark(); }));
    }
    // Every line must start b's value in the same column.
    QVERIFY2(std::all_of(columns.begin(), columns.end(), [&](qsizetype column) { return column == columns.first(); }),
             qPrintable(run.out));
}

void CliConfigurationFiles::diffWarnsAboutAnUnsupportedFirmwareType()
{
    const CliRun run = RunCli({QStringLiteral("diff"), write(QStringLiteral("a.vantiro")),
                               write(QStringLiteral("b.vantiro"), {{0x2E, 27}})});
    QCOMPARE(run.exitCode, 1);
    // With diff, the warning names the file it concerns.
    QVERIFY2(run.err.contains("b.vantiro: The configuration is for firmware type 27"), qPrintable(run.err));
    // The firmware type shows as 27 without a list text on b's side.
    VerifyLines(run.out, {R"(firmware_type\s+25 \(Standard transmitter \(25\)\)\s+27)"});
}

void CliConfigurationFiles::setFollowsTheEditorsRules_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("language");
    // On success, stored holds the bytes that must change. Nothing else may differ.
    QTest::addColumn<Patch>("stored");   // on success: the changed bytes
    QTest::addColumn<QString>("refusal");  // else: what the message says

    const QString english;
    // 255 is accepted: the top of the range for a one-byte count.
    QTest::newRow("bursts at the top of the range") << QStringList{"max_number_of_bursts=255"} << english
                                                    << Patch{{0x33, 255}} << QString();
    // Lower-case hex is accepted and stored as the bytes 2B 4C.
    QTest::newRow("radio ID typed upper-case") << QStringList{"radio_id_code=2b4c"} << english
                                               << Patch{{0x30, 0x2B}, {0x31, 0x4C}} << QString();
    QTest::newRow("group code") << QStringList{"group_code=0102a0FF"} << english
                                << Patch{{0x61, 0x01}, {0x62, 0x02}, {0x63, 0xA0}, {0x64, 0xFF}} << QString();
    // A list value can be given by its text in any case or by its code. "fire ALARM" is stored as
    // 6, the same code that alarm_type_battery gets as a number.
    QTest::newRow("alarm types by text, by code, in any case")
        << QStringList{"alarm_type_normal=Emergency call", "alarm_type_battery=6", "alarm_type_radio_test=fire ALARM"}
        << english << Patch{{0x3C, 2}, {0x3D, 6}, {0x3E, 6}} << QString();
    // No clears bit 7, true sets bit 0, and 100001 sets bits 6 and 1, so the byte becomes 0100
    // 0011 = 0x43.
    QTest::newRow("bits of the shared byte")
        << QStringList{"send_all_bursts_always=No", "individual_group_mode=true", "reserved_misc_bits=100001"} << english
        << Patch{{0x35, 0x43}} << QString();
    // v1.15 puts 1 and 15 into the two nibbles: 0x1F. Dates store each pair of digits as a hex
    // digit pair, so 231125 becomes 23 11 25. max_short_tx 0 goes in the high nibble and
    // max_long_tx 15 in the low one: 0x0F. The product type is found by its list text and stored
    // as 70.
    QTest::newRow("types, version, dates, counts")
        << QStringList{"product_type=VANTIRO Pull Cord", "firmware_type=29", "firmware_version=v1.15",
                       "delivery_date=231125", "production_date=991231", "max_short_tx=0", "max_long_tx=15",
                       "product_bits=10000010"}
        << english
        << Patch{{0x2D, 70}, {0x2E, 29}, {0x2F, 0x1F}, {0x0D, 0x23}, {0x0E, 0x11}, {0x0F, 0x25}, {0x27, 0x99},
                 {0x28, 0x12}, {0x29, 0x31}, {0x32, 0x0F}, {0x0B, 0x82}}
        << QString();
    // 16777215 = 0xFFFFFF fills serial_number's three bytes, and 65535 = 0xFFFF fills
    // battery_low_threshold's two.
    QTest::newRow("wide numbers at their top")
        << QStringList{"serial_number=16777215", "battery_low_threshold=65535"} << english
        << Patch{{0x2A, 0xFF}, {0x2B, 0xFF}, {0x2C, 0xFF}, {0x22, 0xFF}, {0x23, 0xFF}} << QString();
    // With --language, list texts of that language are accepted: Notruf is stored as 2.
    QTest::newRow("list texts of the chosen language") << QStringList{"alarm_type_normal=Notruf"} << German
                                                       << Patch{{0x3C, 2}} << QString();

    // Every refusal row expects an empty patch: the file must keep its bytes.
    QTest::newRow("unknown name") << QStringList{"bursts=3"} << english << Patch{}
                                  << "There is no parameter named bursts";
    QTest::newRow("above 255") << QStringList{"max_number_of_bursts=256"} << english << Patch{}
                               << "must be between 0 and 255";
    QTest::newRow("a sign") << QStringList{"max_number_of_bursts=-5"} << english << Patch{}
                            << "Only decimal digits";
    QTest::newRow("above 15") << QStringList{"max_short_tx=16"} << english << Patch{} << "must be between 0 and 15";
    // Each count alone may be 0, as the row above shows, but not both at once.
    QTest::newRow("both counts 0") << QStringList{"max_short_tx=0", "max_long_tx=0"} << english << Patch{}
                                   << "max_short_tx and max_long_tx must not both be 0";
    // 0000 and FFFF are outside the accepted range 0001 to FFFE.
    QTest::newRow("radio ID 0000") << QStringList{"radio_id_code=0000"} << english << Patch{}
                                   << "must be between 0001 and FFFE";
    QTest::newRow("radio ID ffff") << QStringList{"radio_id_code=ffff"} << english << Patch{}
                                   << "must be between 0001 and FFFE";
    QTest::newRow("radio ID too short") << QStringList{"radio_id_code=1A"} << english << Patch{}
                                        << "Exactly 4 hexadecimal digits";
    QTest::newRow("group code of 7 digits") << QStringList{"group_code=0102030"} << english << Patch{}
                                            << "Exactly 8 hexadecimal digits";
    QTest::newRow("date of 5 digits") << QStringList{"delivery_date=23112"} << english << Patch{} << "YYMMDD";
    // 16 does not fit a nibble.
    QTest::newRow("version beyond a nibble") << QStringList{"firmware_version=v16.0"} << english << Patch{}
                                             << "vX.Y";
    QTest::newRow("not in the list") << QStringList{"alarm_type_normal=Siren"} << english << Patch{}
                                     << "list: 0=No alarm, 1=Assistance call, 2=Emergency call";
    // 27 is a number but has no entry in the firmware type list, so it is refused and the message
    // lists the entries.
    QTest::newRow("a type of no entry") << QStringList{"firmware_type=27"} << english << Patch{}
                                        << "list: 25=Standard transmitter (25), 29=ID transmitter (29)";
    QTest::newRow("flag") << QStringList{"individual_group_mode=yes"} << english << Patch{} << "0 or false";
    QTest::newRow("bits") << QStringList{"product_bits=1010"} << english << Patch{} << "Exactly 8 binary digits";
    // The second assignment is refused, so the first, though valid, is not saved either.
    QTest::newRow("a later bad value writes nothing")
        << QStringList{"max_number_of_bursts=9", "equipment_type=300"} << english << Patch{}
        << "The value 300 for equipment_type is refused, nothing was written";
    // A repeated name refuses the whole command, even though each value alone is valid.
    QTest::newRow("a name twice") << QStringList{"max_number_of_bursts=9", "delivery_date=231125", "max_number_of_bursts=10"}
                                  << english << Patch{} << "max_number_of_bursts is named more than once; nothing was written.";
    QTest::newRow("no equals sign") << QStringList{"max_number_of_bursts"} << english << Patch{} << "NAME=VALUE";
    // An empty value gets its own message, not the message of the parameter's format.
    QTest::newRow("an empty value, named as such") << QStringList{"max_short_tx="} << english << Patch{}
                                                   << "An empty value for max_short_tx is refused";
}

// Every other byte keeps its value; a refused value leaves the file as it was.
void CliConfigurationFiles::setFollowsTheEditorsRules()
{
    QFETCH(QStringList, assignments);
    QFETCH(QString, language);
    QFETCH(Patch, stored);
    QFETCH(QString, refusal);

    // The stray bytes at 0x05 and 0xFF lie outside every parameter and must survive every set.
    const QString path = write(QStringLiteral("site.vantiro"), {{0x05, 0xAB}, {0xFF, 0xCD}});
    QStringList arguments = QStringList{QStringLiteral("set"), path} + assignments;
    if (!language.isEmpty())
        arguments << QStringLiteral("--language") << language;
    const CliRun run = RunCli(arguments);
    if (refusal.isEmpty()) {
        // At most the line naming what no write sends (setNamesWhatNoWriteSends).
        QVERIFY2(run.err.isEmpty() || (run.err.startsWith("Not written to a transmitter") && run.err.count(u'\n') == 1),
                 qPrintable(run.err));
        QCOMPARE(run.exitCode, 0);
        // Without --output, set saves in place and names the file on standard output.
        QVERIFY2(run.out.contains(path), qPrintable(run.out));
        // The expected image is the base patch followed by the stored bytes.
        QCOMPARE(Contents(path), Bytes(Patched(Patch{{0x05, 0xAB}, {0xFF, 0xCD}} + stored)));
    } else {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(refusal), qPrintable(run.err));
        // A refusal leaves the base file exactly as written.
        QCOMPARE(Contents(path), Bytes(Patched({{0x05, 0xAB}, {0xFF, 0xCD}})));
    }
}

void CliConfigurationFiles::setJsonListsWhatChanged_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QStringList>("changes");  // "name before after" of each parameter listed, in order
    QTest::addColumn<Patch>("stored");

    // The bursts stay as they are.
    QTest::newRow("values that change and one that stays")
        << QStringList{"max_number_of_bursts=5", "alarm_type_normal=Emergency call", "radio_id_code=2b4c"}
        << QStringList{"radio_id_code 0000 2B4C", "alarm_type_normal 1 2"}
        << Patch{{0x30, 0x2B}, {0x31, 0x4C}, {0x3C, 2}};
    // Its neighbours in the byte keep their values: 3 short and 5 long transmissions become 5 and 5.
    QTest::newRow("one count of a shared byte") << QStringList{"max_short_tx=5"} << QStringList{"max_short_tx 3 5"}
                                                << Patch{{0x32, 0x55}};
    QTest::newRow("one bit of a shared byte") << QStringList{"individual_group_mode=true"}
                                              << QStringList{"individual_group_mode false true"} << Patch{{0x35, 0x81}};
}

void CliConfigurationFiles::setJsonListsWhatChanged()
{
    QFETCH(QStringList, assignments);
    QFETCH(QStringList, changes);
    QFETCH(Patch, stored);
    // The input is the plain default. The result goes to a separate --output file.
    const QString path = write(QStringLiteral("site.vantiro"));
    const QString output = m_dir->filePath(QStringLiteral("changed.vantiro"));

    const CliRun run = RunCli(QStringList{QStringLiteral("set"), path} + assignments
                              + QStringList{QStringLiteral("--output"), output, QStringLiteral("--json")});

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The output holds the default plus the stored bytes.
    QCOMPARE(Contents(output), Bytes(Patched(stored)));
    const QJsonObject set = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(set.value("format"), QJsonValue(1));
    QCOMPARE(set.value("file"), QJsonValue(path));
    QCOMPARE(set.value("output"), QJsonValue(output));
    // Each parameter listed as show --json shows it in the file and in the output.
    const auto fieldsOf = [](const QString &file) {
        QHash<QString, QJsonObject> fields;
        const CliRun show = RunCli({QStringLiteral("show"), file, QStringLiteral("--json")});
        for (const QJsonValue &field : QJsonDocument::fromJson(show.out.toUtf8()).object().value("fields").toArray())
            fields.insert(field["name"].toString(), field.toObject());
        return fields;
    };
    const QHash<QString, QJsonObject> before = fieldsOf(path);
    const QHash<QString, QJsonObject> after = fieldsOf(output);
    QStringList listed;
    for (const QJsonValue &change : set.value("changed").toArray()) {
        const QString name = change["name"].toString();
        // toVariant().toString() renders numbers, strings and bools alike, so a bool value reads
        // false or true.
        listed.append(name + u' ' + change["before"]["value"].toVariant().toString() + u' '
                      + change["after"]["value"].toVariant().toString());
        // address and width must match those of show for the same parameter.
        for (const char *key : {"address", "width"})
            QCOMPARE(change[QLatin1String(key)], before[name][QLatin1String(key)]);
        for (const char *key : {"raw", "value", "text"}) {
            // before must match show of the input and after show of the output, for raw, value and
            // text alike.
            QCOMPARE(change["before"][QLatin1String(key)], before[name][QLatin1String(key)]);
            QCOMPARE(change["after"][QLatin1String(key)], after[name][QLatin1String(key)]);
        }
    }
    // The order is that of the changed array. The first row expects radio_id_code before
    // alarm_type_normal, though it is named after it, and a value that does not change is left
    // out.
    QCOMPARE(listed, changes);
}

void CliConfigurationFiles::setNamesWhatNoWriteSends_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("err");
    // The message prefix. Names follow, separated by commas, in the order given, with one newline
    // at the end.
    const QString note = QStringLiteral("Not written to a transmitter (a write leaves the transmitter's own values): ");
    QTest::newRow("group code") << QStringList{"group_code=01020304"} << note + "group_code\n";
    // A parameter that a write sends leaves standard error empty.
    QTest::newRow("written always") << QStringList{"max_number_of_bursts=9"} << QString();
    // These parameters are also sent, so they are not named either.
    QTest::newRow("written when unlocked") << QStringList{"product_bits=10000010", "delivery_date=231125"} << QString();
    // Only serial_number and group_code are named, in command-line order, and max_number_of_bursts
    // is left out.
    QTest::newRow("several, in the order named")
        << QStringList{"serial_number=5", "max_number_of_bursts=9", "group_code=01020304"}
        << note + "serial_number, group_code\n";
}

// The file takes the value; whoever writes it to a transmitter is told that the transmitter keeps
// its own.
void CliConfigurationFiles::setNamesWhatNoWriteSends()
{
    QFETCH(QStringList, assignments);
    QFETCH(QString, err);
    const QString path = write(QStringLiteral("site.vantiro"));
    // The same line goes to standard error with and without --json. The second run sets the same
    // values again on the same file.
    for (const bool json : {false, true}) {
        const CliRun run = RunCli(QStringList{QStringLiteral("set"), path} + assignments
                                  + (json ? QStringList{QStringLiteral("--json")} : QStringList()));
        QCOMPARE(run.exitCode, 0);
        // An exact match: nothing but that line, or nothing at all.
        QCOMPARE(run.err, err);
    }
}

// What set takes, for scripts and the shell's completion, in the language in use.
void CliConfigurationFiles::parametersListsNamesAndListTexts()
{
    const CliRun english = RunCli({QStringLiteral("parameters")});
    QCOMPARE(english.exitCode, 0);
    // Each list code is printed on its own indented line under its parameter, before the next
    // parameter starts.
    VerifyLines(english.out, {R"(radio_id_code\s+0x30\s+2)", R"(alarm_type_normal\s+0x3C\s+1)", R"(    0   No alarm)",
                              R"(    2   Emergency call)", R"(    7   Presence)", R"(alarm_type_battery\s+0x3D\s+1)"});
    const CliRun german = RunCli({QStringLiteral("parameters"), QStringLiteral("--language"), German});
    // With --language, the list texts come from that file.
    VerifyLines(german.out, {R"(alarm_type_normal\s+0x3C\s+1)", R"(    2   Notruf)"});

    const CliRun json = RunCli({QStringLiteral("parameters"), QStringLiteral("--json")});
    const QJsonObject listed = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(listed.value("format"), QJsonValue(1));
    QHash<QString, QJsonObject> parameters;
    for (const QJsonValue &parameter : listed.value("parameters").toArray())
        parameters.insert(parameter["name"].toString(), parameter.toObject());
    // The same 25 parameters as show --json has fields.
    QCOMPARE(parameters.size(), 25);
    // A parameter without a list has choices set to JSON null.
    QCOMPARE(parameters["radio_id_code"]["choices"], QJsonValue());
    // Each choice is an object of code and text. The first product type is 66.
    QCOMPARE(parameters["product_type"]["choices"].toArray().first(), (QJsonObject{{"code", 66}, {"text", "VANTIRO Push Button"}}));
    // The alarm list has eight entries, 0 to 7 in the text output above.
    QCOMPARE(parameters["alarm_type_normal"]["choices"].toArray().size(), 8);
}

void CliConfigurationFiles::setWritesOutputAndLeavesTheFile_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("a new file") << false;
    // As a save in place does: the link stays and its file gets the content.
    QTest::newRow("a link to a file not there yet") << true;
}

void CliConfigurationFiles::setWritesOutputAndLeavesTheFile()
{
    QFETCH(bool, throughLink);
    const QString path = write(QStringLiteral("site.vantiro"));
    const QString saved = m_dir->filePath(QStringLiteral("changed.vantiro"));
    const QString output = throughLink ? m_dir->filePath(QStringLiteral("link.vantiro")) : saved;
    // A relative link target resolves against the link's own folder. changed.vantiro does not
    // exist yet, so the link dangles until set saves through it.
    if (throughLink)
        QCOMPARE(::symlink("changed.vantiro", QFile::encodeName(output).constData()), 0);
    const CliRun run = RunCli({QStringLiteral("set"), path, QStringLiteral("max_number_of_bursts=9"),
                               QStringLiteral("--output"), output});
    QCOMPARE(run.exitCode, 0);
    // The message names the output as given, the link's path, not the file the link points to.
    QCOMPARE(run.out.trimmed(), "Configuration " + output + " saved.");
    QCOMPARE(Contents(saved), Bytes(Patched({{0x33, 9}})));
    // After saving, the output path is still a link in one case and still a plain file in the
    // other.
    QCOMPARE(QFileInfo(output).isSymLink(), throughLink);
    // The input keeps the default bytes, because only --output is written.
    QCOMPARE(Contents(path), Bytes(Patched({})));
}

void CliConfigurationFiles::setSaysWhyItCannotSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing folder" << "No such file or directory";
    QTest::newRow("read-only file") << "read-only file" << "Permission denied";
    QTest::newRow("read-only folder") << "read-only folder" << "Permission denied";
}

// Nothing is written, and the message names the file and the system's reason.
void CliConfigurationFiles::setSaysWhyItCannotSave()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = write(QStringLiteral("site.vantiro"));
    QString target = path;
    if (kind == "missing folder") {
        target = m_dir->filePath(QStringLiteral("no-such-folder/changed.vantiro"));
    } else if (kind == "read-only file") {
        // Read-only for all. With no --output, set must refuse to save in place.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        // Root ignores folder permissions, so the refusal could not happen.
        if (::geteuid() == 0)
            QSKIP("root writes into every folder");
        QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("locked"))));
        target = m_dir->filePath(QStringLiteral("locked/changed.vantiro"));
        // Read and search only: the folder can be entered but nothing can be created in it.
        QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
    }
    QStringList arguments{QStringLiteral("set"), path, QStringLiteral("max_number_of_bursts=9")};
    // --output is passed only when the target is not the input itself.
    if (target != path)
        arguments << QStringLiteral("--output") << target;
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    // The message names the target and the system's reason, and ends with a period.
    QVERIFY2(run.err.contains("The configuration could not be saved to " + target + ": " + reason + "."),
             qPrintable(run.err));
    QCOMPARE(Contents(path), Bytes(Patched({})));
    // For the in-place case the target is the input, which must still exist. Any other target must
    // not have been created.
    QVERIFY(target == path || !QFile::exists(target));
}

void CliConfigurationFiles::setRefusesAnUnsupportedFirmwareType()
{
    const QString path = write(QStringLiteral("site.vantiro"), {{0x2E, 27}});
    const CliRun run = RunCli({QStringLiteral("set"), path, QStringLiteral("max_number_of_bursts=9")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("firmware type 27"), qPrintable(run.err));
    // set refuses an unsupported firmware type, unlike show and diff, and the file keeps its
    // bytes.
    QCOMPARE(Contents(path), Bytes(Patched({{0x2E, 27}})));
}

void CliConfigurationFiles::namesNotValidInTheEncodingAreRefused_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("command");  // $'\351' is the Latin-1 e-acute
    QTest::addColumn<QString>("shown");

    // Every locale expects the same message naming UTF-8, so the tool judges names as UTF-8
    // whatever LC_ALL says.
    for (const char *locale : {"C", "C.UTF-8", "POSIX"}) {
        // In the message the byte that is not valid UTF-8 appears as \xE9.
        QTest::addRow("show, %s", locale) << locale << R"("$CLI" show "$DIR"/$'caf\351.vantiro')"
                                          << "caf\\xE9.vantiro";
        QTest::addRow("set --output, %s", locale)
            << locale << R"("$CLI" set "$DIR/site.vantiro" max_number_of_bursts=9 --output "$DIR"/$'out\351.vantiro')"
            << "out\\xE9.vantiro";
        // Before any word to the QMV, whose absence would otherwise be the answer.
        QTest::addRow("read --output, %s", locale)
            << locale << R"("$CLI" read --output "$DIR"/$'r\351.vantiro' --port /dev/no-such-qmv)"
            << "r\\xE9.vantiro";
    }
}

// A name is bytes: the tool never opens or writes another name in its place, nor reports the
// file missing when it is there.
void CliConfigurationFiles::namesNotValidInTheEncodingAreRefused()
{
    QFETCH(QString, locale);
    QFETCH(QString, command);
    QFETCH(QString, shown);
    // Latin1NamedFile makes a file in the temporary folder holding the default image. made()
    // reports whether that worked.
    const Latin1NamedFile file(m_dir->path(), Bytes(Patched({})));
    QVERIFY(file.made());
    const QString site = write(QStringLiteral("site.vantiro"));
    // The folder's entries before the run. A file created under a substituted name would show up
    // as a new entry.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    // LC_ALL sets the row's locale for bash and the tool. DIR points the script at the temporary
    // folder.
    const CliRun run = RunCliScript(command, {QStringLiteral("LC_ALL=") + locale, "DIR=" + m_dir->path()});

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(shown + " is not valid in the system's character encoding (UTF-8)"), qPrintable(run.err));
    // No entry was added, removed or renamed.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    QCOMPARE(Contents(site), Bytes(Patched({})));
    // The file with the byte name keeps its bytes, so no command wrote to it in place of another
    // name.
    QCOMPARE(file.content(), Bytes(Patched({})));
}

void CliConfigurationFiles::windowMessagesSayWhatTheyAreAbout_data()
{
    QTest::addColumn<QStringList>("arguments");  // <ffff>, <type27>, <notx>, <a>: files so named
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString type27 = "<type27>: The configuration is for firmware type 27, which this program does not support.";
    const QString range = QStringLiteral("The value entered must be between 0001 and FFFE.");
    // FFFF at 0x30 and 0x31 is outside 0001 to FFFE, and the message names both the file and the
    // parameter.
    QTest::newRow("write, radio ID FFFF") << QStringList{"write", "<ffff>"} << 2
                                          << "<ffff>, radio_id_code FFFF: " + range;
    QTest::newRow("write, another firmware type") << QStringList{"write", "<type27>"} << 2 << type27;
    // 0x32 = 0 makes both counts 0. Address 50 in the message is 0x32, the byte the two counts
    // share.
    QTest::newRow("write, no transmissions")
        << QStringList{"write", "<notx>"} << 2
        << "<notx>, max_short_tx 0, max_long_tx 0: The editor holds an invalid value for address 50. Nothing was written.";
    QTest::newRow("set, another firmware type") << QStringList{"set", "<type27>", "max_number_of_bursts=9"} << 2 << type27;
    // show still exits with 0 but prints the same message. diff exits with 1 because the firmware
    // type bytes differ.
    QTest::newRow("show, another firmware type") << QStringList{"show", "<type27>"} << 0 << type27;
    QTest::newRow("diff, another firmware type") << QStringList{"diff", "<a>", "<type27>"} << 1 << type27;
    // change-id names the parameter and the value as typed, in lower case.
    QTest::newRow("change-id ffff") << QStringList{"change-id", "ffff"} << 2 << "radio_id_code ffff: " + range;
}

// Where the window shows a message beside the field or file it is about, the tool names them.
void CliConfigurationFiles::windowMessagesSayWhatTheyAreAbout()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Each placeholder becomes a fixture path, so messages can be checked with the real paths.
    const QMap<QString, QString> files{{"<ffff>", write(QStringLiteral("ffff.vantiro"), {{0x30, 0xFF}, {0x31, 0xFF}})},
                                       {"<type27>", write(QStringLiteral("type27.vantiro"), {{0x2E, 27}})},
                                       {"<notx>", write(QStringLiteral("notx.vantiro"), {{0x32, 0}})},
                                       {"<a>", write(QStringLiteral("a.vantiro"))}};
    // Arguments that are not placeholders stay as they are.
    for (QString &argument : arguments)
        argument = files.value(argument, argument);
    // The same paths are put into the expected message.
    for (auto it = files.begin(); it != files.end(); ++it)
        message.replace(it.key(), it.value());

    // Refused before the port is looked for.
    if (arguments.first() == "write" || arguments.first() == "change-id")
        arguments << QStringLiteral("--port") << QStringLiteral("/dev/no-such-qmv");
    // The unknown port is added before this call so that a refusal cannot be mistaken for a
    // missing QMV.
    const CliRun run = RunCli(arguments);

    QCOMPARE(run.exitCode, exitCode);
    // The newline requires the message to end its line.
    QVERIFY2(run.err.contains(message + u'\n'), qPrintable(run.err));
}

void CliConfigurationFiles::standardStreamsAndPipes_data()
{
    QTest::addColumn<QString>("command");  // "$A": the default configuration, "$B": bursts 9
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");      // a line of stdout, as a pattern
    QTest::addColumn<QString>("err");      // a part of stderr; empty: nothing there

    // The bursts line of the default configuration: 0x33, one byte, 05, shown as 5.
    const QString bursts5 = R"(max_number_of_bursts\s+0x33\s+1\s+05\s+5)";
    // "-" reads standard input, here redirected from A.
    QTest::newRow("show -") << R"("$CLI" show - < "$A")" << 0 << bursts5 << "";
    QTest::newRow("show a pipe") << R"(cat "$A" | "$CLI" show /dev/stdin)" << 0 << bursts5 << "";
    // Process substitution gives the tool a path to a pipe.
    QTest::newRow("show process substitution") << R"("$CLI" show <(cat "$A"))" << 0 << bursts5 << "";
    // diff names standard input "-" in its header.
    QTest::newRow("diff - B") << R"("$CLI" diff - "$B" < "$A")" << 1 << R"(--- -)" << "";
    QTest::newRow("diff A -") << R"("$CLI" diff "$A" - < "$B")" << 1 << R"(max_number_of_bursts\s+5\s+9)" << "";
    // Without pipefail a pipeline's status is its last command's. The output is "same" only if the
    // image on standard output equals B byte for byte, so nothing else may be written there.
    QTest::newRow("set - to -, nothing else on stdout")
        << R"("$CLI" set - max_number_of_bursts=9 --output - < "$A" | cmp - "$B" && echo same)" << 0 << "same" << "";
    QTest::newRow("set a file to -") << R"("$CLI" set "$A" max_number_of_bursts=9 --output - | cmp - "$B" && echo same)"
                                     << 0 << "same" << "";
    // Ten bytes from a pipe are refused with their count.
    QTest::newRow("a short stream") << R"(head -c 10 "$A" | "$CLI" show -)" << 2 << ""
                                    << "standard input is not a configuration file: it holds 10 bytes";
    // yes never ends. The tool must stop after more than 256 bytes and say so, or the run would
    // never finish.
    QTest::newRow("an endless stream") << R"(yes | "$CLI" show -)" << 2 << ""
                                       << "standard input is not a configuration file: it holds more than 256 bytes";
    // Standard input has no file to save in place, so set requires --output.
    QTest::newRow("set - in place") << R"("$CLI" set - max_number_of_bursts=9 < "$A")" << 2 << ""
                                    << "standard input is not changed in place";
    // The report and the image cannot share one stream.
    QTest::newRow("set --json --output -") << R"("$CLI" set "$A" max_number_of_bursts=9 --json --output -)" << 2 << ""
                                           << "--json and --output - cannot both have standard output";
    // A stream can be read only once, so "-" is refused as both inputs.
    QTest::newRow("diff - -") << R"("$CLI" diff - - < "$A")" << 2 << "" << "standard input can be read only once";
    // The full disk makes saving the image to standard output fail, with exit status 2.
    QTest::newRow("--output - to a full disk") << R"("$CLI" set "$A" max_number_of_bursts=9 --output - > /dev/full)"
                                               << 2 << ""
                                               << "could not be saved to standard output: No space left on device";
    // A FIFO in a folder is never opened: without a writer, opening it would wait for ever.
    QTest::newRow("a FIFO in a folder") << R"(mkfifo "$A.fifo" && "$CLI" show "$A.fifo")" << 2 << ""
                                        << "is not a regular file";
}

void CliConfigurationFiles::standardStreamsAndPipes()
{
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString a = write(QStringLiteral("a.vantiro"));
    const QString b = write(QStringLiteral("b.vantiro"), {{0x33, 9}});

    // A and B are passed to bash as environment variables.
    const CliRun run = RunCliScript(command, {"A=" + a, "B=" + b});

    QCOMPARE(run.exitCode, exitCode);
    // An empty out skips the check of standard output. An empty err requires standard error to be
    // empty.
    if (!out.isEmpty())
        VerifyLines(run.out, {out});
    if (err.isEmpty())
        QCOMPARE(run.err, QString());
    else
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // A is an input in every row and must keep its bytes.
    QCOMPARE(Contents(a), Bytes(Patched({})));
}

void CliConfigurationFiles::anOutputThatIsAnInputIsRefused_data()
{
    QTest::addColumn<QString>("command");  // run in the folder of A (a configuration), L (a log) and E (English)
    QTest::addColumn<QString>("input");    // the input the output is, as the message names it

    // The output is spelled the same as the input.
    QTest::newRow("sheet over its configuration") << R"("$CLI" sheet A --output A)" << "A";
    // sub exists, so sub/../A names A through another path.
    QTest::newRow("sheet, another spelling") << R"("$CLI" sheet A --output sub/../A)" << "A";
    QTest::newRow("sheet, the absolute path") << R"("$CLI" sheet A --output "$PWD/A")" << "A";
    // A symbolic link and a hard link both reach the same file as A.
    QTest::newRow("sheet through a link") << R"(ln -s A link && "$CLI" sheet A --output link)" << "A";
    QTest::newRow("sheet, a hard link") << R"(ln A hard && "$CLI" sheet A --output hard)" << "A";
    // Standard input is read from A, so A is an input even though it is never named.
    QTest::newRow("sheet of standard input") << R"("$CLI" sheet - --output A < A)" << "standard input";
    // With >> the tool's standard output is A itself, opened for appending.
    QTest::newRow("sheet to standard output appended to its input") << R"("$CLI" sheet A --output - >> A)" << "A";
    // The language file is also an input.
    QTest::newRow("sheet over the language file") << R"("$CLI" sheet A --language E --output E)" << "E";
    QTest::newRow("report over its log") << R"("$CLI" report L --output L)" << "L";
    QTest::newRow("report of standard input") << R"("$CLI" report - --output L < L)" << "standard input";
    QTest::newRow("set with --output its file") << R"("$CLI" set A max_number_of_bursts=9 --output ./A)" << "A";
    QTest::newRow("read over its --base") << R"("$CLI" read --base A --output A)" << "A";
    // read reads the default configuration from VANTIRO_DOCUMENTS_DIR, which points into the
    // temporary folder, so the output there is refused too.
    QTest::newRow("read over the default configuration it reads")
        << R"("$CLI" read --output "$VANTIRO_DOCUMENTS_DIR/QELT/VANTIRO Config/Default_VANTIRO.vantiro")"
        << "Default_VANTIRO.vantiro";
}

// Refused before anything is read, sent or written: the input keeps its bytes, and nothing is
// written anywhere.
void CliConfigurationFiles::anOutputThatIsAnInputIsRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, input);
    const QString a = write(QStringLiteral("A"));
    // mkpath creates every missing folder along the path.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("docs/QELT/VANTIRO Config")));
    const QString defaultConfiguration = write(QStringLiteral("docs/QELT/VANTIRO Config/Default_VANTIRO.vantiro"));
    QFile log(m_dir->filePath(QStringLiteral("L")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    // The log only needs to exist with some content, so its contents can be compared afterwards.
    log.write("Date;Radio ID\n");
    log.close();
    QVERIFY(QFile::copy(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"), m_dir->filePath(QStringLiteral("E"))));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    // Each input's bytes are recorded so that any write to any of them is detected.
    const QStringList files{a, defaultConfiguration, log.fileName(), m_dir->filePath(QStringLiteral("E"))};
    QList<QByteArray> before;
    for (const QString &file : files)
        before.append(Contents(file));

    // cd makes the short names A, L and E resolve in the temporary folder. Both of the tool's
    // folders are also pointed into it.
    const CliRun run = RunCliScript(QStringLiteral("cd \"$DIR\" && ") + command,
                                    {"DIR=" + m_dir->path(), "VANTIRO_DOCUMENTS_DIR=" + m_dir->filePath("docs"),
                                     "VANTIRO_APPDATA_DIR=" + m_dir->filePath("appdata")});

    QCOMPARE(run.exitCode, 2);
    // The message spells the input as the command line did: for example "A" in the sub/../A row,
    // not the output's spelling.
    QVERIFY2(run.err.contains(input + QStringLiteral(", which the command reads")), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    for (qsizetype i = 0; i < files.size(); ++i)
        QCOMPARE(Contents(files[i]), before[i]);
}

void CliConfigurationFiles::helpAndUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("tool help") << QStringList{"--help"} << 0 << "Commands:" << QString();
    // Each command's --help prints its usage line to standard output and exits with 0.
    for (const char *command : {"show", "diff", "set", "parameters", "check-language", "ports", "qmv"}) {
        QTest::addRow("%s --help", command) << QStringList{command, "--help"} << 0
                                            << QString("Usage: vantiro-cli ") + command << QString();
    }
    // Usage errors exit with 2 and explain themselves on standard error.
    QTest::newRow("no command") << QStringList{} << 2 << QString() << "No command given.";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << QString() << "Unknown command: frobnicate";
    QTest::newRow("missing argument") << QStringList{"show"} << 2 << QString() << "missing arguments";
    QTest::newRow("too many arguments") << QStringList{"diff", "a", "b", "c"} << 2 << QString() << "too many arguments";
    QTest::newRow("unknown option") << QStringList{"show", "--bogus", "a"} << 2 << QString() << "bogus";
    // The missing language file is reported before the command runs, whatever the order of the
    // options.
    QTest::newRow("missing language file") << QStringList{"show", "a", "--language", "/no/such.lang"} << 2
                                           << QString() << "/no/such.lang: there is no such file.";
    QTest::newRow("missing language file named first") << QStringList{"--language=/no/such.lang", "show", "a"} << 2
                                                       << QString() << "/no/such.lang: there is no such file.";
    // A command's options before it, with their values; one it does not take is its usage error.
    QTest::newRow("--json before the command") << QStringList{"--json", "parameters"} << 0 << "\"parameters\": ["
                                               << QString();
    // --port and its value given before qmv reach the command, which then exits with 3 because no
    // QMV is found.
    QTest::newRow("--port and its value before the command")
        << QStringList{"--port", "/dev/no-such-qmv", "qmv"} << 3 << QString()
        << "The QMV USB radio interface was not found.";
    QTest::newRow("--help after options before the command") << QStringList{"--json", "show", "--help"} << 0
                                                             << "Usage: vantiro-cli show" << QString();
    // An option given before a command that does not take it is reported as that command's unknown
    // option.
    QTest::newRow("an option the command does not take, before it")
        << QStringList{"--output", "x.vantiro", "show", "a"} << 2 << QString()
        << "vantiro-cli show: Unknown option 'output'";
    QTest::newRow("help COMMAND") << QStringList{"help", "show"} << 0 << "Usage: vantiro-cli show FILE" << QString();
    // help with an unknown name is a usage error, like the unknown command itself.
    QTest::newRow("help of no command") << QStringList{"help", "frobnicate"} << 2 << QString()
                                        << "Unknown command: frobnicate";
    QTest::newRow("qmv --help: --timeout waits for the QMV")
        << QStringList{"qmv", "--help"} << 0 << "Asks the QMV again until it answers or SECONDS have passed"
        << QString();
}

void CliConfigurationFiles::helpAndUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // An empty expected text is contained in any output, so such rows check only the other stream.
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(CliConfigurationFiles)
#include "tst_cliconfigfiles.moc"
