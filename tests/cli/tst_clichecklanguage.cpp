/*
 * Tests the check-language command. Each case builds a language file from a shipped one, with one
 * line replaced or removed, writes it in a chosen encoding into a temporary folder, runs the tool
 * through RunCli and checks the exit status and the report on standard output, as text or as JSON.
 * The cases expect 0 when no problem is found, 1 when problems are reported and 2 when a file
 * cannot be used at all. Text and Encoded supply the fixtures, and every test function makes its
 * own QTemporaryDir, so rows share no files.
 */
#include "tests/cli/clirun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both paths are fixed at build time from VANTIRO_DATA_DIR. They serve as bases, as references and
// as plain arguments.
const QString English = QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang");
const QString German = QStringLiteral(VANTIRO_DATA_DIR "/Deutsch-1031.lang");

// Reads a shipped language file as UTF-8 text. A file that cannot be opened stops the whole test
// program through qFatal, not just one row.
QString Text(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read a shipped language file");
    // Removes every U+FEFF, not only a leading one. A byte-order mark then never sits inside the
    // text that gets edited, and Encoded adds the one its encoding needs.
    return QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF));
}

// The encodings a checked file can be written in. Garbage ignores the text and stands for a file
// that is no language file at all.
enum class Encoding { Utf8Bom, Utf16LEBom, Cp1252, Garbage };

// Turns text into the bytes of one encoding. Utf8Bom and Utf16LEBom put a byte-order mark in
// front, Cp1252 does not, and Garbage returns a fixed block of bytes whatever the text.
QByteArray Encoded(const QString &text, Encoding encoding)
{
    switch (encoding) {
    // EF BB BF is the UTF-8 encoding of U+FEFF, so the file starts with a UTF-8 byte-order mark.
    case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + text.toUtf8();
    case Encoding::Utf16LEBom: {
        // WriteBom makes the encoder put FF FE before the first character, which is the mark the
        // tool is expected to report.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return encoder.encode(text);
    }
    case Encoding::Cp1252: {
        // Latin-1 but for the German quotation marks, which Windows-1252 has at 0x84 and 0x93.
        QByteArray bytes = text.toLatin1();
        // toLatin1 gives one byte for each UTF-16 unit, so byte i belongs to character i. The two
        // quotation marks lie outside Latin-1, so toLatin1 cannot encode them, and this loop puts
        // their Windows-1252 bytes at their places.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QChar(0x201E))
                bytes[i] = '\x84';
            else if (text.at(i) == QChar(0x201C))
                bytes[i] = '\x93';
        }
        return bytes;
    }
    // Garbage leaves the switch and falls through to the byte block below.
    case Encoding::Garbage: break;
    }
    QByteArray bytes;
    // Gives 4096 bytes, each (i * 7919) % 251, so every byte lies between 0 and 250. The block is
    // the same on every run.
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 7919) % 251));
    return bytes;
}

} // namespace

// Registers Encoding with the meta-type system so that QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Encoding)

class CliCheckLanguage : public QObject
{
    Q_OBJECT

private slots:
    void reportsWhatAFileLacksOrGetsWrong_data();
    void reportsWhatAFileLacksOrGetsWrong();
    void jsonNamesKindSectionAndKey();
    void everyOneOfManyProblemsIsReportedOnce_data();
    void everyOneOfManyProblemsIsReportedOnce();
    void unreadableFilesAreUsageErrors_data();
    void unreadableFilesAreUsageErrors();
};

// Each row names a shipped base file, an optional one-line edit, an encoding, an optional
// reference, the expected exit status and texts that must each appear in standard output, in any
// order.
void CliCheckLanguage::reportsWhatAFileLacksOrGetsWrong_data()
{
    QTest::addColumn<QString>("base");       // a shipped file the checked one is made from
    QTest::addColumn<QString>("line");       // a line of it to replace ...
    QTest::addColumn<QString>("replacement");  // ... with this (empty: remove it)
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("reference");  // empty: the default, the shipped English file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("reported");

    // utf8 and none keep the rows short. none is an empty QString, which means no edit in line and
    // no --reference in reference.
    const auto utf8 = Encoding::Utf8Bom;
    const QString none;
    // The unchanged English file against itself. The report still names the detected encoding and
    // then says no problems were found.
    QTest::newRow("the English file itself") << English << none << none << utf8 << none << 0
                                             << QStringList{"Encoding: UTF-8 with byte-order mark", "No problems found."};
    QTest::newRow("the German file") << German << none << none << utf8 << none << 0 << QStringList{"No problems found."};
    // With the German file as --reference, the English file must still pass, so the reference is
    // more than a fixed default.
    QTest::newRow("English against German") << English << none << none << utf8 << German << 0
                                            << QStringList{"No problems found."};
    // An empty replacement removes the line, and the report names the key with its section in
    // brackets. Problems found: 1 shows that one removed key counts as one problem.
    QTest::newRow("missing key") << English << "BUTTON-OK=&OK" << none << utf8 << none << 1
                                 << QStringList{"[COMMON] BUTTON-OK is missing.", "Problems found: 1."};
    QTest::newRow("missing added text") << English << "PORTS-NONE=No serial ports found." << none << utf8 << none
                                        << 1 << QStringList{"[CLI] PORTS-NONE is missing."};
    QTest::newRow("empty key") << English << "BUTTON-OK=&OK" << "BUTTON-OK=" << utf8 << none << 1
                               << QStringList{"[COMMON] BUTTON-OK is empty."};
    // The replacement keeps the original line and adds a new key after it. Only the added key is
    // reported.
    QTest::newRow("key the reference lacks") << English << "BUTTON-OK=&OK" << "BUTTON-OK=&OK\nBUTTON-OKAY=Okay"
                                             << utf8 << none << 1
                                             << QStringList{"[COMMON] BUTTON-OKAY is not in the reference."};
    // The report gives the value count and the indexes, for example 1 (0) against 2 (0, 1) when
    // %1:s is dropped.
    QTest::newRow("a value dropped")
        << English << "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N=The value entered must be between %0:s and %1:s."
        << "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N=The value entered must be at least %0:s." << utf8 << none << 1
        << QStringList{"[COMMON] MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N takes 1 (0) value(s), the reference 2 (0, 1)."};
    // Using %1:s alone yields two reports: the index is beyond what the program passes, and the
    // count of values differs from the reference's, which uses index 0.
    QTest::newRow("a value the program does not pass")
        << English << "STATUS-CONFIGURATION_NN_LOADED=Configuration %0:s loaded."
        << "STATUS-CONFIGURATION_NN_LOADED=Configuration %1:s loaded." << utf8 << none << 1
        << QStringList{"[FILE] STATUS-CONFIGURATION_NN_LOADED takes the value with index 1, but the programmer passes only 1 value(s).",
                       "[FILE] STATUS-CONFIGURATION_NN_LOADED takes 1 (1) value(s), the reference 1 (0)."};
    // Only the start of the message is checked, because the reason for the invalid pattern follows
    // it.
    QTest::newRow("malformed pattern") << English << "STATUS-CONFIGURATION_NN_SAVED=Configuration %0:s saved."
                                       << "STATUS-CONFIGURATION_NN_SAVED=Configuration %0s saved." << utf8 << none << 1
                                       << QStringList{"[FILE] STATUS-CONFIGURATION_NN_SAVED is not a valid text pattern: "};
    QTest::newRow("shortcut") << English << "FILE-NEW-SHORTCUT=Ctrl+N" << "FILE-NEW-SHORTCUT=Strg+N" << utf8 << none
                              << 1 << QStringList{"[MENU] FILE-NEW-SHORTCUT names no key combination: Strg+N"};
    QTest::newRow("line break") << English << "TEXT-APPLICATION_TITLE=VANTIRO Programmer"
                                << "TEXT-APPLICATION_TITLE=VANTIRO~Programmer" << utf8 << none << 1
                                << QStringList{"[COMMON] TEXT-APPLICATION_TITLE holds a line break"};
    // Moving the ampersand gives CHECK-READ_BACK the access key R, which BUTTON-RETRY in the same
    // dialog already has, so the report names both keys and the dialog.
    QTest::newRow("access key shared") << English << "CHECK-READ_BACK=Read &back after writing"
                                       << "CHECK-READ_BACK=&Read back after writing" << utf8 << none << 1
                                       << QStringList{"[WRITE_SERIES] CHECK-READ_BACK has the access key R, as has "
                                                      "[WRITE_SERIES] BUTTON-RETRY, in the Write series dialog."};
    // The same clash in the German file, checked against the German reference. The line holds a
    // non-ASCII letter next to the ampersand.
    QTest::newRow("access key shared, German") << German << "BUTTON-CHOOSE_PLAN_FILE=Auswä&hlen..."
                                               << "BUTTON-CHOOSE_PLAN_FILE=Aus&wählen..." << utf8 << German << 1
                                               << QStringList{"[WRITE_SERIES] BUTTON-CHOOSE_PLAN_FILE has the access key "
                                                              "W, as has [WRITE_SERIES] BUTTON-RETRY, in the Write "
                                                              "series dialog."};
    // The whole English file as UTF-16 LE. Only the encoding differs from the reference, and that
    // counts as exactly one problem.
    QTest::newRow("UTF-16") << English << none << none << Encoding::Utf16LEBom << none << 1
                            << QStringList{"The file is encoded in UTF-16 LE with byte-order mark, the reference in "
                                           "UTF-8 with byte-order mark.",
                                           "Encoding: UTF-16 LE with byte-order mark", "Problems found: 1."};
    // The German file as Windows-1252 against the German file as reference: the encoding line
    // names Windows-1252 and one problem is counted.
    QTest::newRow("Windows-1252") << German << none << none << Encoding::Cp1252 << German << 1
                                  << QStringList{"Encoding: Windows-1252", "Problems found: 1."};
}

void CliCheckLanguage::reportsWhatAFileLacksOrGetsWrong()
{
    QFETCH(QString, base);
    QFETCH(QString, line);
    QFETCH(QString, replacement);
    QFETCH(Encoding, encoding);
    QFETCH(QString, reference);
    QFETCH(int, exitCode);
    QFETCH(QStringList, reported);

    // Starts from the shipped text, with byte-order marks already removed by Text.
    QString text = Text(base);
    if (!line.isEmpty()) {
        // Appending the newline makes the match end at a line end, so a line that merely begins
        // with the searched text is not taken.
        const qsizetype at = text.indexOf(line + u'\n');
        // A shipped file that no longer holds the line fails the row and names that line.
        QVERIFY2(at >= 0, qPrintable(line));
        // Replaces the line together with its newline, that is line.size() + 1 characters. An
        // empty replacement leaves nothing, and any other gets its newline back.
        text.replace(at, line.size() + 1, replacement.isEmpty() ? QString() : replacement + u'\n');
    }
    QTemporaryDir dir;
    // Each row writes the same file name into a fresh temporary folder.
    const QString path = dir.filePath(QStringLiteral("Checked-9999.lang"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Encoded(text, encoding));
    file.close();

    QStringList arguments{QStringLiteral("check-language"), path};
    if (!reference.isEmpty())
        arguments << QStringLiteral("--reference") << reference;
    // Without --reference the tool compares against its default reference, which
    // jsonNamesKindSectionAndKey shows to be the shipped English file.
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Problems go to standard output, so standard error must stay empty even when the exit status
    // is 1.
    QCOMPARE(run.err, QString());
    // Each expected text is a substring of the whole output. On failure the output is printed.
    for (const QString &problem : reported)
        QVERIFY2(run.out.contains(problem), qPrintable(run.out));
}

// A file with two problems, its encoding and one missing key, checked with --json: the problems
// come in that order, and the encoding problem has a null section.
void CliCheckLanguage::jsonNamesKindSectionAndKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Checked-9999.lang"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Removes the BUTTON-OK line, newline included, and writes the rest as UTF-16 LE.
    file.write(Encoded(Text(English).remove(QStringLiteral("BUTTON-OK=&OK\n")), Encoding::Utf16LEBom));
    file.close();

    const CliRun run = RunCli({QStringLiteral("check-language"), path, QStringLiteral("--json")});

    QCOMPARE(run.exitCode, 1);
    const QJsonObject checked = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(checked.value("format"), QJsonValue(1));
    QCOMPARE(checked.value("file"), QJsonValue(path));
    QVERIFY(checked.value("reference").toString().endsWith("/English-1033.lang"));
    QCOMPARE(checked.value("encoding"), QJsonValue("UTF-16 LE with byte-order mark"));
    const QJsonArray problems = checked.value("problems").toArray();
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems[0]["kind"], QJsonValue("encoding"));
    // QJsonValue() is JSON null, so the encoding problem must carry a section member that is null.
    QCOMPARE(problems[0]["section"], QJsonValue());
    // A missing key gives exactly these four members: kind, section, key and the same sentence as
    // the text report.
    QCOMPARE(problems[1].toObject(), (QJsonObject{{"kind", "missing"}, {"section", "COMMON"}, {"key", "BUTTON-OK"},
                                                  {"text", "[COMMON] BUTTON-OK is missing."}}));
}

void CliCheckLanguage::everyOneOfManyProblemsIsReportedOnce_data()
{
    // Runs the same check once with text output and once with JSON.
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("JSON") << true;
}

// Far more problems than one chunk of output holds, a key given twice among them: each is reported
// once, in the order of the file, and the JSON stays one object.
void CliCheckLanguage::everyOneOfManyProblemsIsReportedOnce()
{
    QFETCH(bool, json);
    // 3000 extra keys give a text report of well over 64 KiB, which the test requires below.
    constexpr int Extra = 3000;
    // Adds a section that the reference lacks, so each added key is reported as not in the
    // reference.
    QString text = Text(English) + QStringLiteral("\n[EXTRA]\n");
    for (int i = 0; i < Extra; ++i)
        text += QStringLiteral("KEY_%1=Text %1\n").arg(i);
    // key_7 differs from KEY_7 only in case. The test expects exactly 3000 reports, so this line
    // must add none.
    text += QStringLiteral("key_7=the same key again\n");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Checked-9999.lang"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Encoded(text, Encoding::Utf8Bom));
    file.close();

    QStringList arguments{"check-language", path};
    if (json)
        arguments.append("--json");
    const CliRun run = RunCli(arguments);

    QCOMPARE(run.exitCode, 1);
    QStringList reported;
    if (json) {
        // Zero-initialised, so the check below reads a defined error code.
        QJsonParseError error{};
        const QJsonObject checked = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(checked.value("format"), QJsonValue(1));
        for (const QJsonValue &problem : checked.value("problems").toArray())
            reported.append(problem["text"].toString());
    } else {
        // The text report must exceed 64 * 1024 characters, or the row would not test output that
        // spans more than one chunk.
        QVERIFY2(run.out.size() > 64 * 1024, "more than one chunk");
        // Skipping empty parts drops the final newline and any blank lines.
        reported = run.out.split(u'\n', Qt::SkipEmptyParts);
        // The count comes last and the encoding line just before it. takeLast removes both,
        // leaving only the per-key lines.
        QCOMPARE(reported.takeLast(), QStringLiteral("Problems found: %1.").arg(Extra));
        QCOMPARE(reported.takeLast(), QStringLiteral("Encoding: UTF-8 with byte-order mark"));
    }
    // Exactly Extra reports, checked in the file's order, so a key reported twice or out of order
    // fails.
    QCOMPARE(reported.size(), Extra);
    for (int i = 0; i < Extra; ++i)
        QCOMPARE(reported[i], QStringLiteral("[EXTRA] KEY_%1 is not in the reference.").arg(i));
}

// GARBAGE and HUGE are placeholders. The test function replaces them with paths it creates, in the
// arguments and in the expected reason alike.
void CliCheckLanguage::unreadableFilesAreUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // The data folder exists but is a folder, not a file.
    QTest::newRow("folder") << QStringList{"check-language", VANTIRO_DATA_DIR} << "is a folder";
    QTest::newRow("missing file") << QStringList{"check-language", "/no/such.lang"} << "there is no such file";
    // A missing --reference is named by its own path.
    QTest::newRow("missing reference") << QStringList{"check-language", English, "--reference", "/no/such.lang"}
                                       << "/no/such.lang: there is no such file";
    const QString configuration = QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro");
    const QString notLanguage = QStringLiteral(" is not a language file: it holds none of the program's texts");
    // A configuration file holds none of the program's texts, so it is refused as a language file
    // rather than reported as missing every key.
    QTest::newRow("a configuration file") << QStringList{"check-language", configuration} << configuration + notLanguage;
    QTest::newRow("binary garbage") << QStringList{"check-language", "GARBAGE"} << "GARBAGE" + notLanguage;
    // 16777216 bytes is 16 MiB, the limit the HUGE file exceeds by one byte.
    QTest::newRow("beyond 16 MiB") << QStringList{"check-language", "HUGE"}
                                   << "HUGE cannot be read: it holds more than 16777216 bytes.";
    QTest::newRow("a configuration file as reference") << QStringList{"check-language", English, "--reference", configuration}
                                                       << configuration + notLanguage;
    // Rather than show the list texts' codes alone as if they had no texts.
    QTest::newRow("show in the language of a configuration file")
        << QStringList{"show", configuration, "--language", configuration} << configuration + notLanguage;
}

// Every row expects exit status 2, nothing on standard output and the reason on standard error.
void CliCheckLanguage::unreadableFilesAreUsageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Both fixture files are made for every row, even when the row names neither.
    const QString garbage = dir.filePath(QStringLiteral("Garbage-9999.lang"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text is ignored for Garbage, so an empty QString serves.
    file.write(Encoded(QString(), Encoding::Garbage));
    file.close();
    arguments.replaceInStrings(QStringLiteral("GARBAGE"), garbage);
    reason.replace(QStringLiteral("GARBAGE"), garbage);
    // The shipped English file, then blank lines (a sparse file) up to one byte beyond 16 MiB.
    const QString huge = dir.filePath(QStringLiteral("Huge-9999.lang"));
    // The copy starts with real language text, so the size limit alone must refuse it.
    QVERIFY(QFile::copy(English, huge));
    // (16 << 20) + 1 is 16777217 bytes, one byte over the limit in the expected message.
    QVERIFY(QFile::resize(huge, (qint64(16) << 20) + 1));
    arguments.replaceInStrings(QStringLiteral("HUGE"), huge);
    reason.replace(QStringLiteral("HUGE"), huge);

    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, 2);
    // A refused file yields no report at all, not even an empty one.
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(CliCheckLanguage)
#include "tst_clichecklanguage.moc"
