// vantiro-cli sheet: the configuration sheet as HTML, its values those of vantiro-cli show.
#include "config/imagefile.h"
#include "lang/listini.h"
#include "model/parameters.h"
#include "tests/cli/clirun.h"
#include "tests/papers/sheetreader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The German language file. The rows pass it as `--language`, and the test loads it to know the
// labels expected on the sheet.
const QString German = QStringLiteral(VANTIRO_DATA_DIR "/Deutsch-1031.lang");

// Gives an empty string when the file cannot be opened.
QString Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// Each test gets a fresh temporary folder from `init()`. The sheet is checked against the tool's
// own show output rather than against values written down here.
class CliSheet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sheetShowsTheValuesOfShow_data();
    void sheetShowsTheValuesOfShow();
    void failuresNameTheirCause_data();
    void failuresNameTheirCause();
    void linksNoGuiLibrary();

private:
    // Writes a fixture into the test's folder and returns its path. A fixture that cannot be made
    // ends the whole run with `qFatal`.
    QString configuration(const QString &name, int firmwareType = 25);

    // Remade in `init()`, so `failuresNameTheirCause` can tell that no sheet.html was written by
    // its own row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void CliSheet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The shipped default configuration with radio ID 2B4C and an alarm type of its own.
QString CliSheet::configuration(const QString &name, int firmwareType)
{
    ImageBytes image{};
    if (!LoadImageFile(QStringLiteral(VANTIRO_DATA_DIR "/Default_VANTIRO.vantiro"), image))
        qFatal("the shipped default configuration does not load");
    // Radio ID 0x2B4C, stored as two bytes, high byte first.
    image[MemoryMap::RadioId] = 0x2B;
    image[MemoryMap::RadioId + 1] = 0x4C;
    image[MemoryMap::AlarmTypeNormal] = 2;
    // Type 25 by default. `failuresNameTheirCause` makes a type-32 fixture to get the
    // unsupported-firmware message.
    image[MemoryMap::FirmwareType] = std::uint8_t(firmwareType);
    const QString path = m_dir->filePath(name);
    if (!SaveImageFile(path, image))
        qFatal("cannot write a fixture");
    return path;
}

void CliSheet::sheetShowsTheValuesOfShow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("saved");
    // `saved` takes the output path at %1, the confirmation the tool prints on standard output.
    QTest::newRow("English") << QString() << "Configuration sheet" << "Configuration sheet %1 saved.\n";
    QTest::newRow("German") << German << "Konfigurationsblatt" << "Konfigurationsblatt %1 gespeichert.\n";
}

// Every field the editor shows has its label and, as its value, show's value or its list text.
void CliSheet::sheetShowsTheValuesOfShow()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, saved);
    // The file name holds "&", "<" and ">", which HTML must escape. The title read back from the
    // sheet must still equal the plain name.
    const QString file = configuration(QStringLiteral("site & <friends>.vantiro"));
    const QString output = m_dir->filePath(QStringLiteral("sheet.html"));
    const QStringList chosen = language.isEmpty() ? QStringList() : QStringList{"--language", language};

    // `show --json` in the same language supplies the reference value and text of every field.
    const CliRun show = RunCli(QStringList{"show", file, "--json"} + chosen);
    QCOMPARE(show.exitCode, 0);
    const CliRun sheetRun = RunCli(QStringList{"sheet", file, "--output", output} + chosen);
    QVERIFY2(sheetRun.exitCode == 0, qPrintable(sheetRun.err));
    QCOMPARE(sheetRun.out, saved.arg(output));

    const SheetContent sheet = ReadSheet(Read(output));
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.headings.value(0), title);
    QCOMPARE(sheet.title, title + " - site & <friends>.vantiro");
    ListIni texts;
    // Without `--language` the tool writes English, as the "English" row's title shows, so the
    // English file supplies the expected labels.
    texts.LoadLanguageFile(language.isEmpty() ? QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang") : language);
    const QJsonArray fields = QJsonDocument::fromJson(show.out.toUtf8()).object().value("fields").toArray();
    // `show` lists one field per parameter, so every parameter is checked once.
    QCOMPARE(fields.size(), qsizetype(Parameters::all().size()));
    for (const QJsonValue &entry : fields) {
        const QJsonObject field = entry.toObject();
        // The result of `find` is dereferenced without a check, so every name `show` gives must be
        // a known parameter.
        const Parameters::Parameter &parameter = *Parameters::find(field.value("name").toString());
        // A parameter with no label key gets an empty label.
        const QString label = parameter.label.key ? texts.GetText(parameter.label.section, parameter.label.key) : QString();
        const QString value = sheet.value(label);
        // Debug-only fields, or fields of a debug-only group, must have no label or be absent from
        // the sheet, where `value` is null.
        if (parameter.debugOnly || parameter.group->debugOnly) {
            QVERIFY2(label.isEmpty() || value.isNull(), qPrintable(label));
            continue;
        }
        const QString text = field.value("text").toString();
        const QString shown = field.value("value").toVariant().toString();
        // A flag shows the YesNo text of "1" or "0". A choice or type name shows its text alone.
        // Any other field shows its value with its text in parentheses, or just the value when
        // there is no text.
        if (parameter.format == Parameters::Format::Flag)
            QCOMPARE(value, texts.GetText("YesNo", field.value("value").toBool() ? "1" : "0"));
        else if (parameter.format == Parameters::Format::Choice || parameter.format == Parameters::Format::TypeName)
            QCOMPARE(value, text.isEmpty() ? shown : text);
        else
            QCOMPARE(value, text.isEmpty() ? shown : shown + " (" + text + ")");
    }
}

void CliSheet::failuresNameTheirCause_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Relative names resolve inside the test folder because `failuresNameTheirCause` makes it the
    // current directory.
    QTest::newRow("no output") << QStringList{"sheet", "site.vantiro"} << "--output FILE is missing.";
    QTest::newRow("missing file") << QStringList{"sheet", "gone.vantiro", "--output", "sheet.html"}
                                  << "gone.vantiro: there is no such file.";
    QTest::newRow("unsupported firmware") << QStringList{"sheet", "type-32.vantiro", "--output", "sheet.html"}
                                          << "The configuration is for firmware type 32, which this program does "
                                             "not support.";
    QTest::newRow("missing folder") << QStringList{"sheet", "site.vantiro", "--output", "no/such/sheet.html"}
                                    << "The configuration sheet could not be saved to no/such/sheet.html: No such "
                                       "file or directory";
    // The message is translated, but the system's error text after the colon stays as the system
    // gives it.
    QTest::newRow("German") << QStringList{"sheet", "site.vantiro", "--output", "no/sheet.html", "--language", German}
                            << "Das Konfigurationsblatt konnte nicht in no/sheet.html gespeichert werden: No such file "
                               "or directory";
}

// Exit status 2 with the reason, and no sheet.
void CliSheet::failuresNameTheirCause()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Both fixtures are made for every row, so only the arguments decide which failure occurs.
    configuration(QStringLiteral("site.vantiro"));
    configuration(QStringLiteral("type-32.vantiro"), 32);
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // A failed run leaves no sheet behind, including a partly written one.
    QVERIFY(!QFile::exists(m_dir->filePath("sheet.html")));
}

// The sheet comes without any GUI library: vantiro-cli runs where there is no desktop.
void CliSheet::linksNoGuiLibrary()
{
    QProcess ldd;
    // Looks at the tool built next to this test, as listed by the system's ldd.
    ldd.start(QStringLiteral("ldd"), {QCoreApplication::applicationDirPath() + QStringLiteral("/vantiro-cli")});
    QVERIFY(ldd.waitForFinished());
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    QVERIFY2(libraries.contains("libQt6Core"), qPrintable(libraries));
    // The Qt Core library must be linked, and neither the GUI nor the widgets library may be.
    QVERIFY2(!libraries.contains("libQt6Gui") && !libraries.contains("libQt6Widgets"), qPrintable(libraries));
}

QTEST_GUILESS_MAIN(CliSheet)
#include "tst_clisheet.moc"
