// The configuration sheet as HTML: what it shows, in which language and order, on which paper,
// and that no text that goes into it can change its markup.
#include "tests/papers/sheetreader.h"

#include "config/buildinfo.h"
#include "lang/listini.h"
#include "papers/configurationsheet.h"
#include "tests/common/sampleimage.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Rows = QList<QStringList>;

// The sheet's input for a configuration at path: the sample image, an empty text, false, and the
// fixed time 2026-12-14 10:06 that the Date cells and the top-right box expect.
SheetSource Source(const QString &path)
{
    return {SampleImage(), path, QString(), false, QDateTime(QDate(2026, 12, 14), QTime(10, 6))};
}

// The rows of labels and values: the title block's two pairs a row, then the editor's fields.
Rows FieldRows(const SheetContent &sheet)
{
    Rows rows;
    for (const QStringList &row : sheet.rows) {
        // A row of 2 cells holds one label and value, and a row of 4 cells holds two pairs, such
        // as Radio ID code, 2B4C, File, site.vantiro. The byte grid's 17-cell rows and any other
        // tables are left out.
        if (row.size() == 2 || row.size() == 4)
            rows.append(row);
    }
    return rows;
}

} // namespace

// Each slot renders a ConfigurationSheet to HTML and reads it back through ReadSheet, whose error
// is set when the markup is not well-formed XML. Only then does the slot compare the title,
// headings, label rows, plain text or style.
class ConfigurationSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void shows_what_the_editor_shows_data();
    void shows_what_the_editor_shows();
    void lists_the_bytes_no_parameter_holds();
    void names_the_fields_a_write_leaves_alone_data();
    void names_the_fields_a_write_leaves_alone();
    void names_where_a_configuration_without_a_file_comes_from();
    void texts_never_become_markup();
    void takes_the_paper_of_the_locale_data();
    void takes_the_paper_of_the_locale();
};

void ConfigurationSheetTest::shows_what_the_editor_shows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("pageOf");  // as the @page rule's margin box counts the pages

    // The first four rows are the title block, pairing the radio ID and the info fields with File,
    // Folder, Date and CRC-32; those fields then appear again in the editor's order, so Radio ID
    // code and Product type each show twice.
    QTest::newRow("English") << QStringLiteral("English-1033.lang")
                             << QStringList{"Configuration sheet", "Radio", "Alarm types, linking", "Info",
                                            "Bytes no parameter holds (.. marks a parameter's byte)"}
                             << Rows{{"Radio ID code", "2B4C", "File", "site.vantiro"},
                                     {"Product type", "VANTIRO Push Button", "Folder", "/work/site"},
                                     {"Firmware type", "Standard transmitter (25)", "Date", "2026-12-14 10:06"},
                                     {"Firmware version", "v2.1", "Configuration CRC-32", "0xBA08D8D0"},
                                     {"Radio ID code", "2B4C"},
                                     {"Radio test alarm interval (h), 0 = off", "24"},
                                     {"Missed ACKs before sleep (0 = never sleep)", "3"},
                                     {"Battery test alarm interval (h), 0 = off", "24"},
                                     {"Max. number of short transmissions (0-15)", "3"},
                                     {"Max. number of long transmissions (0-15)", "5"},
                                     {"Max. number of bursts", "5"},
                                     {"Delay between bursts (s)", "2"},
                                     {"Always send all bursts", "Yes"},
                                     {"Radio frequency band", "869.200 MHz"},
                                     {"Equipment type", "1"},
                                     {"Alarm type for a normal press", "Assistance call"},
                                     {"Alarm type for battery low", "Battery low"},
                                     {"Alarm type for the radio test", "Radio test"},
                                     {"Individual group mode", "Yes"},
                                     {"Group code", "01012345 (Linked to own serial number)"},
                                     {"Serial number", "74565"},
                                     {"Firmware type", "Standard transmitter (25)"},
                                     {"Firmware version", "v2.1"},
                                     {"Product type", "VANTIRO Push Button"}}
                             << "\"Page \" counter(page) \" of \" counter(pages)";
    // German changes labels and words alike: Yes becomes Ja, the band takes a decimal comma
    // (869,200 MHz) and the product name is translated, while codes, numbers, the date and the CRC
    // stay as in English.
    QTest::newRow("German") << QStringLiteral("Deutsch-1031.lang")
                            << QStringList{"Konfigurationsblatt", "Funk", "Alarmarten, Verknüpfung", "Info",
                                           "Bytes, die kein Parameter belegt (.. kennzeichnet ein Byte eines "
                                           "Parameters)"}
                            << Rows{{"Funk-ID-Code", "2B4C", "Datei", "site.vantiro"},
                                    {"Produkttyp", "VANTIRO Drucktaster", "Ordner", "/work/site"},
                                    {"Firmwaretyp", "Standardsender (25)", "Datum", "2026-12-14 10:06"},
                                    {"Firmwareversion", "v2.1", "CRC-32 der Konfiguration", "0xBA08D8D0"},
                                    {"Funk-ID-Code", "2B4C"},
                                    {"Intervall Funktestalarm (h), 0 = aus", "24"},
                                    {"Fehlende Quittungen bis Ruhezustand (0 = nie)", "3"},
                                    {"Intervall Batterietestalarm (h), 0 = aus", "24"},
                                    {"Max. Anzahl kurzer Übertragungen (0-15)", "3"},
                                    {"Max. Anzahl langer Übertragungen (0-15)", "5"},
                                    {"Max. Anzahl Bursts", "5"},
                                    {"Pause zwischen Bursts (s)", "2"},
                                    {"Immer alle Bursts senden", "Ja"},
                                    {"Funkfrequenzband", "869,200 MHz"},
                                    {"Gerätetyp", "1"},
                                    {"Alarmart bei normalem Tastendruck", "Assistenzruf"},
                                    {"Alarmart bei schwacher Batterie", "Batterie schwach"},
                                    {"Alarmart beim Funktest", "Funktest"},
                                    {"Individueller Gruppenmodus", "Ja"},
                                    {"Gruppencode", "01012345 (Mit eigener Seriennummer verknüpft)"},
                                    {"Seriennummer", "74565"},
                                    {"Firmwaretyp", "Standardsender (25)"},
                                    {"Firmwareversion", "v2.1"},
                                    {"Produkttyp", "VANTIRO Drucktaster"}}
                            << "\"Seite \" counter(page) \" von \" counter(pages)";
}

// Every field the editor shows, in the editor's order under its page and group, with the value as
// the editor shows it; the diagnostic fields (battery low threshold, production date, delivery
// date, the bits) never. Every page names the sheet, its file and date at the top, the program and
// the page's number at the foot.
void ConfigurationSheetTest::shows_what_the_editor_shows()
{
    QFETCH(QString, language);
    QFETCH(QStringList, headings);
    QFETCH(Rows, rows);
    QFETCH(QString, pageOf);
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/") + language);
    const SheetContent sheet = ReadSheet(ConfigurationSheet(Source(QStringLiteral("/work/site/site.vantiro")), *texts,
                                                            Paper::Size::A4).Html().value());
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.headings, headings);
    QCOMPARE(FieldRows(sheet), rows);
    // The title is the first heading, then " - ", then the file name without its folder.
    QCOMPARE(sheet.title, headings.first() + QStringLiteral(" - site.vantiro"));
    // Each margin box must appear in the style text exactly as written, from its name to the start
    // of its content: the title at top left, the date at top right, the program and
    // BuildInfo::version() at bottom left, and the translated page counter with its semicolon at
    // bottom right.
    for (const QString &box : {"@top-left { content: \"" + sheet.title + '"', QString("@top-right { content: \"2026-12-14 10:06\""),
                               "@bottom-left { content: \"VANTIRO Programmer " + BuildInfo::version() + '"',
                               "@bottom-right { content: " + pageOf + ';'})
        QVERIFY2(sheet.style.contains(box), qPrintable(box + " is not in " + sheet.style));
    // Two diagnostic labels are looked up in the loaded language under TAB_INFO, so the check
    // holds for the German row as well as the English one.
    for (const char *absent : {"LABEL-BATTERY_LOW_THRESHOLD", "LABEL-PRODUCTION_DATE"})
        QVERIFY(!sheet.text.contains(texts->GetText(QStringLiteral("TAB_INFO"), QLatin1String(absent))));
}

// The grid of vantiro-cli show: the value of a byte no parameter holds, ".." for a parameter's.
void ConfigurationSheetTest::lists_the_bytes_no_parameter_holds()
{
    ImageBytes image = SampleImage();
    // Distinct values at the first and last byte show that a free byte prints the image's own
    // value, here at the grid's first and last cells.
    image[0x00] = 0xA5;
    image[0xFF] = 0x3C;
    SheetSource source = Source(QStringLiteral("/work/site/site.vantiro"));
    source.image = image;
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    const SheetContent sheet = ReadSheet(ConfigurationSheet(source, *texts, Paper::Size::A4).Html().value());
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // A grid row has 17 cells: an address, then sixteen bytes. It is found by its first cell, and
    // the column header's first cell is empty.
    const auto row = [&sheet](const QString &first) {
        for (const QStringList &cells : sheet.rows) {
            if (cells.size() == 17 && cells.value(0) == first)
                return cells;
        }
        return QStringList();
    };
    // After the split, "-" is replaced by an empty string, giving the header's empty first cell
    // above the column digits 0 to F.
    QCOMPARE(row(QString()), QString("- 0 1 2 3 4 5 6 7 8 9 A B C D E F").split(' ').replaceInStrings("-", ""));
    // Bytes 0x00 to 0x0A are free, with 0x00 showing A5, while 0x0B to 0x0F belong to parameters
    // and show "..".
    QCOMPARE(row("0x00"), QString("0x00 A5 00 00 00 00 00 00 00 00 00 00 .. .. .. .. ..").split(' '));
    // Parameters hold 0x30 to 0x35 and 0x39 to 0x3E; 0x36 to 0x38 and 0x3F are free.
    QCOMPARE(row("0x30"), QString("0x30 .. .. .. .. .. .. 00 00 00 .. .. .. .. .. .. 00").split(' '));
    // After parameter bytes 0x60 to 0x64, the free bytes 0x65 to 0x6F show FF.
    QCOMPARE(row("0x60"), QString("0x60 .. .. .. .. .. FF FF FF FF FF FF FF FF FF FF FF").split(' '));
    // The grid runs to byte 0xFF, whose 3C proves the last row is the image's last.
    QCOMPARE(row("0xF0"), QString("0xF0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 3C").split(' '));
}

void ConfigurationSheetTest::names_the_fields_a_write_leaves_alone_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("note");
    // The note names the fields in the same order as the editor's rows and ends with a full stop.
    QTest::newRow("English") << QStringLiteral("English-1033.lang")
                             << "Not written to a transmitter (a write leaves the transmitter's own values): Radio "
                                "frequency band, Group code, Serial number, Firmware type, Firmware version, Product type.";
    QTest::newRow("German") << QStringLiteral("Deutsch-1031.lang")
                            << "Nicht in einen Sender geschrieben (beim Schreiben behält der Sender seine eigenen Werte): "
                               "Funkfrequenzband, Gruppencode, Seriennummer, Firmwaretyp, Firmwareversion, Produkttyp.";
}

// The group code is edited and read like any field, yet no write sends it: the sheet says so of
// it and of every other field a write leaves as the transmitter has it.
void ConfigurationSheetTest::names_the_fields_a_write_leaves_alone()
{
    QFETCH(QString, language);
    QFETCH(QString, note);
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/") + language);
    const SheetContent sheet = ReadSheet(ConfigurationSheet(Source(QStringLiteral("/work/site/site.vantiro")), *texts,
                                                            Paper::Size::A4).Html().value());
    // sheet.text puts a space after each text node, so the note matches only when it comes out as
    // one run of text.
    QVERIFY2(sheet.text.contains(note), qPrintable(sheet.text));
}

// A configuration that has no file (New, Read from device) names its origin; one edited since it
// was saved says so.
void ConfigurationSheetTest::names_where_a_configuration_without_a_file_comes_from()
{
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    // With no path, the origin takes the place of the file name in the File row and the title.
    SheetSource source = Source(QString());
    source.origin = QStringLiteral("Read from transmitter");
    SheetContent sheet = ReadSheet(ConfigurationSheet(source, *texts, Paper::Size::A4).Html().value());
    QCOMPARE(sheet.value("File"), "Read from transmitter");
    // value() gives a null text when no row has the label, so a configuration without a file must
    // have no Folder row at all.
    QVERIFY(sheet.value("Folder").isNull());
    QCOMPARE(sheet.title, "Configuration sheet - Read from transmitter");

    source = Source(QStringLiteral("/work/site/site.vantiro"));
    // An unsaved configuration keeps its file name in the File cell and adds a note to it.
    source.unsaved = true;
    sheet = ReadSheet(ConfigurationSheet(source, *texts, Paper::Size::A4).Html().value());
    QCOMPARE(sheet.value("File"), "site.vantiro (changed in the editor, not saved)");
}

// File and folder names and translated texts with markup characters stay text: the document
// still parses, and each shows exactly as written.
void ConfigurationSheetTest::texts_never_become_markup()
{
    QTemporaryDir folder;
    // It has <, >, & and both kinds of quote, every character that has a meaning in XML markup.
    const QString hostile = QStringLiteral("<b>Tom & \"Jerry's\"</b>");
    QFile english(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    QVERIFY(english.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(english.readAll());
    // A copy of the English file with three texts changed: the sheet title, alarm type 1, and the
    // Radio tab heading, which becomes a literal <h1>.
    text.replace(QStringLiteral("TITLE-CONFIGURATION_SHEET=Configuration sheet"), "TITLE-CONFIGURATION_SHEET=" + hostile)
        .replace(QStringLiteral("1=Assistance call"), "1=" + hostile)
        .replace(QStringLiteral("TAB-RADIO=Radio"), QStringLiteral("TAB-RADIO=<h1>"));
    // The folder and the language file written into it are removed when folder goes out of scope.
    QFile language(folder.filePath(QStringLiteral("Hostile-9999.lang")));
    QVERIFY(language.open(QIODevice::WriteOnly));
    language.write(text.toUtf8());
    language.close();
    const auto texts = PaperLanguage(language.fileName());
    // Both the folder and the file name carry markup characters, so the Folder and File cells each
    // test their own escaping.
    const QString path = QStringLiteral("/work/a&b <site>/it's \"new\" & <i>.vantiro");
    const QString html = ConfigurationSheet(Source(path), *texts, Paper::Size::A4).Html().value();
    const SheetContent sheet = ReadSheet(html);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // Raw <b> and <i> tags must not reach the HTML. ReadSheet decodes entities, so the comparisons
    // below see every text as it was written.
    QVERIFY(!html.contains(QStringLiteral("<b>")) && !html.contains(QStringLiteral("<i>")));
    QCOMPARE(sheet.headings.value(0), hostile);
    // The Radio tab heading comes back as the text <h1>, not as a new element.
    QCOMPARE(sheet.headings.value(1), QStringLiteral("<h1>"));
    QCOMPARE(sheet.value("File"), "it's \"new\" & <i>.vantiro");
    QCOMPARE(sheet.value("Folder"), "/work/a&b <site>");
    QCOMPARE(sheet.value("Alarm type for a normal press"), hostile);
    QCOMPARE(sheet.title, hostile + " - it's \"new\" & <i>.vantiro");
}

void ConfigurationSheetTest::takes_the_paper_of_the_locale_data()
{
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("paper");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("page");

    // Each row sets LC_ALL, LC_PAPER and LANG, and an empty value unsets the variable. The
    // expected page follows LC_ALL first, then LC_PAPER, then LANG: in Canada, French, fr_CA beats
    // de_DE and gives letter.
    QTest::newRow("US") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << "letter";
    QTest::newRow("Canada, French") << QByteArray() << QByteArray("fr_CA.UTF-8") << QByteArray("de_DE.UTF-8") << "letter";
    QTest::newRow("Germany") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8") << "A4";
    QTest::newRow("Britain") << QByteArray() << QByteArray("en_GB") << QByteArray("en_US.UTF-8") << "A4";
    QTest::newRow("LC_ALL first") << QByteArray("de_AT.UTF-8@euro") << QByteArray("en_US.UTF-8") << QByteArray() << "A4";
    // Both the C locale and no locale at all give A4.
    QTest::newRow("C") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << "A4";
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << "A4";
}

// Letter where the locale's paper is Letter, else A4; the sheet carries it as its @page size.
void ConfigurationSheetTest::takes_the_paper_of_the_locale()
{
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, paper);
    QFETCH(QByteArray, lang);
    QFETCH(QString, page);
    const auto set = [](const char *variable, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(variable);
        else
            qputenv(variable, value);
    };
    set("LC_ALL", all);
    set("LC_PAPER", paper);
    set("LANG", lang);
    // LocaleSize reads the environment, so the variables must be set before this call.
    const Paper::Size size = Paper::LocaleSize();
    QCOMPARE(Paper::CssName(size), page);
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    // The sheet takes the size it is given, and its @page rule must name that size as CssName
    // spells it.
    const SheetContent sheet = ReadSheet(ConfigurationSheet(Source(QString()), *texts, size).Html().value());
    QVERIFY2(sheet.style.contains(QStringLiteral("@page { size: ") + page + u';'), qPrintable(sheet.style));
}

// A QCoreApplication is enough to render the sheet's HTML and read the language files.
QTEST_GUILESS_MAIN(ConfigurationSheetTest)
#include "tst_configurationsheet.moc"
