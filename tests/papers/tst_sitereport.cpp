// The site report as HTML: what it shows of a site log, in which language, and that no text of
// the log, the site or the technician can change its markup.
#include "tests/papers/sheetreader.h"
#include "tests/papers/sitelogfixture.h"

#include "config/buildinfo.h"
#include "papers/sitereport.h"

#include <QBuffer>
#include <QtTest>

namespace {

using Rows = QList<QStringList>;

// The report of a log as both front ends make it: its rows read as they come, then the paper.
Paper::Document Report(const QByteArray &log, const ListIni &texts, const SiteReportDetails &details,
                       Paper::Size size = Paper::Size::A4)
{
    QBuffer buffer;
    buffer.setData(log);
    buffer.open(QIODevice::ReadOnly);
    SiteReportRows rows;
    if (rows.ReadLog(buffer, texts) != SiteReportRows::Read::Done)
        qFatal("the fixture is no site log");
    return SiteReport(rows, details, texts, size);
}

SheetContent Report(const QByteArray &log, const ListIni &texts, const QString &site = QStringLiteral("Care home"),
                    const QString &technician = QStringLiteral("Max Muster"))
{
    return ReadSheet(Report(log, texts,
                            {QStringLiteral("Care home.csv"), site, technician, QDateTime(QDate(2026, 12, 14), QTime(10, 6))})
                         .Html().value());
}

// The rows with as many cells as the list has columns, its header first.
Rows ListRows(const SheetContent &report)
{
    Rows rows;
    for (const QStringList &row : report.rows) {
        if (row.size() == 10)
            rows.append(row);
    }
    return rows;
}

// The rows of two labels and their values: the title block, then the totals.
Rows PairRows(const SheetContent &report)
{
    Rows rows;
    for (const QStringList &row : report.rows) {
        if (row.size() == 4)
            rows.append(row);
    }
    return rows;
}

// One transmitter of each ending: written and read back; not written as the QMV gave up; reading
// back other values; perhaps written, with a configuration whose changes were not saved; not to
// be programmed again; written but not read back, with a configuration that has no file.
QList<SeriesUnit> EveryEnding()
{
    QList<SeriesUnit> units = {SiteUnit(0), SiteUnit(3), SiteUnit(5), SiteUnit(6), SiteUnit(7), SiteUnit(8)};
    units[3].written = OperationResult(DeviceOutcome::WriteUnconfirmed);
    units[3].radioIdAfter.clear();
    units[3].verification = {};
    units[3].configurationFile = QStringLiteral("/site/hall.vantiro");
    units[3].unsavedChanges = true;
    units[3].configurationCrc32 = 0x0BADF00Du;
    units[4].written = OperationResult(DeviceOutcome::Stopped);
    units[4].radioIdAfter = units[4].radioIdBefore;
    units[4].verification = {};
    units[5].verification.state = Verification::State::NotVerified;
    units[5].verification.result = OperationResult(DeviceOutcome::JobFailed);
    units[5].configurationFile.clear();
    units[5].configurationCrc32 = 0x00C0FFEEu;
    return units;
}

} // namespace

class SiteReportTest : public QObject
{
    Q_OBJECT

private slots:
    void shows_the_site_log_data();
    void shows_the_site_log();
    void period_in_one_zone_data();
    void period_in_one_zone();
    void counts_only_rows_it_can_use();
    void reads_earlier_and_edited_logs();
    void texts_never_become_markup();
    void repeats_the_list_header_on_every_page();
};

void SiteReportTest::shows_the_site_log_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<Rows>("pairs");
    QTest::addColumn<Rows>("list");
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QString>("pageOf");  // as the @page rule's margin box counts the pages

    const QString bed = QStringLiteral("Standard transmitter (25) v2.1");
    QTest::newRow("English")
        << "English-1033.lang" << QStringList{"Site report", "Transmitters", "Totals"}
        << Rows{{"Site", "Care home", "Configuration file", "/site/ward.vantiro, CRC-32 0x89ABCDEF"},
                {"Technician", "Max Muster", "",
                 "/site/hall.vantiro (changed in the editor, not saved), CRC-32 0x0BADF00D"},
                {"Period", "2024-05-17 09:00 to 09:08 (times in UTC+02:00)", "", "no file, CRC-32 0x00C0FFEE"},
                {"", "", "Site log", "Care home.csv"},
                {"", "", "Date", "2026-12-14 10:06"},
                {"Transmitters", "6", "Failed", "4"},
                {"Written", "3", "Not written", "2"},
                {"Read back unchanged", "1", "Result unknown", "1"}}
        << Rows{{"No.", "Location", "Radio ID code before", "Radio ID code after", "Serial number", "Product type",
                 "Firmware", "Write", "Read back", "CRC-32"},
                {"1", "Room 0, bed 1", "0042", "0100", "100000", "VANTIRO Push Button", bed, "Written",
                 "Read back unchanged", "0x1234ABCD"},
                {"2", "Room 3, bed 1", "0042", "0042", "100003", "VANTIRO Push Button", bed, "Not written: timed out",
                 "", ""},
                {"3", "Room 5, bed 1", "0042", "0105", "100005", "VANTIRO Push Button", bed, "Written",
                 "Reads back other values (address 0x60)", "0x1234ABD2"},
                {"4", "Room 6, bed 1", "0042", "", "100006", "VANTIRO Push Button", bed,
                 "Perhaps written: QMV did not confirm", "", "0x1234ABD3"},
                {"5", "Room 7, bed 1", "0042", "0042", "100007", "VANTIRO Push Button", bed,
                 "Not written: not to be programmed again", "", "0x1234ABD4"},
                {"6", "Room 8, bed 1", "0042", "0108", "100008", "VANTIRO Push Button", bed, "Written",
                 "Not read back: job failed", "0x1234ABD5"}}
        << QStringList{"Technician", "Max Muster", "Date, signature", "Customer", "", "Date, signature"}
        << "\"Page \" counter(page) \" of \" counter(pages)";
    QTest::newRow("German")
        << "Deutsch-1031.lang" << QStringList{"Anlagenbericht", "Sender", "Summen"}
        << Rows{{"Anlage", "Care home", "Konfigurationsdatei", "/site/ward.vantiro, CRC-32 0x89ABCDEF"},
                {"Techniker", "Max Muster", "",
                 "/site/hall.vantiro (im Editor geändert, nicht gespeichert), CRC-32 0x0BADF00D"},
                {"Zeitraum", "2024-05-17 09:00 bis 09:08 (Zeiten in UTC+02:00)", "", "keine Datei, CRC-32 0x00C0FFEE"},
                {"", "", "Anlagenprotokoll", "Care home.csv"},
                {"", "", "Datum", "2026-12-14 10:06"},
                {"Sender", "6", "Fehlgeschlagen", "4"},
                {"Geschrieben", "3", "Nicht geschrieben", "2"},
                {"Unverändert zurückgelesen", "1", "Ergebnis unbekannt", "1"}}
        << Rows{{"Nr.", "Einbauort", "Funk-ID-Code vorher", "Funk-ID-Code nachher", "Seriennummer", "Produkttyp",
                 "Firmware", "Schreiben", "Zurücklesen", "CRC-32"},
                {"1", "Room 0, bed 1", "0042", "0100", "100000", "VANTIRO Push Button", bed, "Geschrieben",
                 "Unverändert zurückgelesen", "0x1234ABCD"},
                {"2", "Room 3, bed 1", "0042", "0042", "100003", "VANTIRO Push Button", bed,
                 "Nicht geschrieben: Zeitüberschreitung", "", ""},
                {"3", "Room 5, bed 1", "0042", "0105", "100005", "VANTIRO Push Button", bed, "Geschrieben",
                 "Liefert andere Werte zurück (Adresse 0x60)", "0x1234ABD2"},
                {"4", "Room 6, bed 1", "0042", "", "100006", "VANTIRO Push Button", bed,
                 "Vielleicht geschrieben: QMV hat nicht bestätigt", "", "0x1234ABD3"},
                {"5", "Room 7, bed 1", "0042", "0042", "100007", "VANTIRO Push Button", bed,
                 "Nicht geschrieben: nicht erneut programmieren", "", "0x1234ABD4"},
                {"6", "Room 8, bed 1", "0042", "0108", "100008", "VANTIRO Push Button", bed, "Geschrieben",
                 "Nicht zurückgelesen: Auftrag fehlgeschlagen", "0x1234ABD5"}}
        << QStringList{"Techniker", "Max Muster", "Datum, Unterschrift", "Kunde", "", "Datum, Unterschrift"}
        << "\"Seite \" counter(page) \" von \" counter(pages)";
}

// The title block, every row of the log in its order with the write and the read-back in the
// report's language, the totals as the series dialog counts them, and the places to sign; every
// page names the report, its site and date at the top, the program and the page's number at the
// foot.
void SiteReportTest::shows_the_site_log()
{
    QFETCH(QString, language);
    QFETCH(QStringList, headings);
    QFETCH(Rows, pairs);
    QFETCH(Rows, list);
    QFETCH(QStringList, signatures);
    QFETCH(QString, pageOf);
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/") + language);
    const SheetContent report = Report(SiteLogBytes(EveryEnding()), *texts);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    QCOMPARE(report.headings, headings);
    QCOMPARE(report.title, headings.first() + " - Care home");
    QCOMPARE(PairRows(report), pairs);
    QCOMPARE(ListRows(report), list);
    QStringList signing;
    for (const QStringList &row : report.rows) {
        if (row.size() == 1)
            signing.append(row.first());
    }
    QCOMPARE(signing, signatures);
    for (const QString &box : {"@top-left { content: \"" + report.title + '"', QString("@top-right { content: \"2026-12-14 10:06\""),
                               "@bottom-left { content: \"VANTIRO Programmer " + BuildInfo::version() + '"',
                               "@bottom-right { content: " + pageOf + ';'})
        QVERIFY2(report.style.contains(box), qPrintable(box + " is not in " + report.style));
}

void SiteReportTest::period_in_one_zone_data()
{
    QTest::addColumn<QStringList>("times");  // of the rows, in their order
    QTest::addColumn<QString>("period");

    QTest::newRow("one row") << QStringList{"2024-05-17T09:14:00+02:00"} << "2024-05-17 09:14 (times in UTC+02:00)";
    QTest::newRow("an earlier row an hour east of UTC, the last in UTC")
        << QStringList{"2024-03-30T09:14:00+01:00", "2024-03-30T11:05:00Z", "2024-03-30T10:40:00+00:00"}
        << "2024-03-30 08:14 to 11:05 (times in UTC)";
    QTest::newRow("into summer time: the earlier row's day is the later one's")
        << QStringList{"2024-03-30T23:50:00+01:00", "2024-03-31T09:02:00+02:00"}
        << "2024-03-31 00:50 to 09:02 (times in UTC+02:00)";
    QTest::newRow("over midnight") << QStringList{"2024-05-17T23:50:00+02:00", "2024-05-18T00:10:00+02:00"}
                                   << "2024-05-17 23:50 to 2024-05-18 00:10 (times in UTC+02:00)";
    QTest::newRow("west of UTC") << QStringList{"2024-05-17T09:14:00-05:30", "2024-05-17T10:00:00-05:30"}
                                 << "2024-05-17 09:14 to 10:00 (times in UTC-05:30)";
}

// The time the rows span, each end in the zone of the latest row, which is named: a row logged
// under another offset is not shown by its own clock beside the others.
void SiteReportTest::period_in_one_zone()
{
    QFETCH(QStringList, times);
    QFETCH(QString, period);
    QList<SeriesUnit> units;
    for (const QString &time : times) {
        units.append(SiteUnit(int(units.size())));
        units.last().time = QDateTime::fromString(time, Qt::ISODate);
    }
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    QCOMPARE(Report(SiteLogBytes(units), *texts).value("Period"), period);
}

// A row with fewer cells than the header (a line an editor cut) cannot be used: the list says so
// at its place, naming its line, and the totals leave it out; a row of three cells is no
// different from one that lacks only the last column.
void SiteReportTest::counts_only_rows_it_can_use()
{
    QByteArray log = SiteLogBytes(SiteUnits(4));
    QList<QByteArray> lines = log.split('\n');
    lines[2] = "2024-05-17T09:01:00+02:00,written,0x0042\r";  // line 3
    lines[4] = lines[4].left(lines[4].lastIndexOf(',')) + '\r';  // line 5, its last column cut
    log = lines.join('\n');
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    const SheetContent report = Report(log, *texts);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    Rows listed;
    for (const QStringList &row : report.rows) {
        if (row.size() == 10 || row.size() == 1)
            listed.append(row);
    }
    QCOMPARE(listed.mid(1, 4), (Rows{{"1", "Room 0, bed 1", "0042", "0100", "100000", "VANTIRO Push Button",
                                      "Standard transmitter (25) v2.1", "Written", "Read back unchanged", "0x1234ABCD"},
                                     {"Not counted: line 3 has too few columns."},
                                     ListRows(report).value(2),
                                     {"Not counted: line 5 has too few columns."}}));
    QCOMPARE(ListRows(report).value(2).mid(0, 2), QStringList({"2", "Room 2, bed 1"}));
    const Rows pairs = PairRows(report);
    QVERIFY(pairs.contains(QStringList({"Transmitters", "2", "Failed", "0"})));
    QVERIFY(pairs.contains(QStringList({"Rows not counted", "2", "", ""})));
}

// A log of an earlier version lacks the later columns and said in its Result alone, in the
// language the programmer spoke, how a row ended: its words for a transmitter written count as
// written and read back as the newer columns say; its words for a failure, which do not tell a
// write from a read-back, are shown as they stand and count as unknown, as does a cell a
// spreadsheet changed. A transmitter that answered FFFF is listed as it answered.
void SiteReportTest::reads_earlier_and_edited_logs()
{
    const QByteArray log = "Time,Result,Radio ID before,Radio ID after,Serial number,Product type,Firmware type,"
                           "Firmware version,Location,Configuration file\r\n"
                           "2024-05-16T10:00:00+02:00,Written and read back unchanged.,0x0042,0x0101,1,P,F,v1.0,"
                           "\"Hall, east\",/a.vantiro\r\n"
                           "2024-05-16T10:01:00+02:00,The configuration was written to the transmitter.,0xFFFF,0xFFFF,"
                           "2,P,F,v1.0,Hall,/a.vantiro\r\n"
                           "2024-05-16T10:02:00+02:00,\"Der Sender liefert beim Zur\xC3\xBC" "cklesen andere Werte, als "
                           "geschrieben wurden (Adresse 0x6A).\",0x0043,0x0102,3,P,F,v1.0,Hall,/a.vantiro\r\n"
                           "2024-05-16T10:03:00+02:00,Writing to the transmitter failed. Please try again.,0x0044,"
                           "0x0044,4,P,F,v1.0,Hall,/a.vantiro\r\n";
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    SheetContent report = Report(log, *texts);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    const Rows list = ListRows(report);
    QCOMPARE(list.value(1), QStringList({"1", "Hall, east", "0042", "0101", "1", "P", "F v1.0", "Written",
                                         "Read back unchanged", ""}));
    QCOMPARE(list.value(2).mid(2, 2), QStringList({"FFFF", "FFFF"}));
    QCOMPARE(list.value(2).mid(7), QStringList({"Written", "", ""}));
    QCOMPARE(list.value(3).mid(7), QStringList({"Written", "Reads back other values (address 0x6A)", ""}));
    QCOMPARE(list.value(4).mid(7), QStringList({"Writing to the transmitter failed. Please try again.", "", ""}));
    const Rows pairs = PairRows(report);
    QVERIFY(pairs.contains(QStringList({"Transmitters", "4", "Failed", "1"})));
    QVERIFY(pairs.contains(QStringList({"Written", "3", "Not written", "0"})));
    QVERIFY(pairs.contains(QStringList({"Read back unchanged", "1", "Result unknown", "1"})));
    QCOMPARE(report.value("Period"), "2024-05-16 10:00 to 10:03 (times in UTC+02:00)");
    QCOMPARE(report.value("Configuration file"), "/a.vantiro");

    QList<SeriesUnit> units = {SiteUnit(0)};
    QByteArray edited = SiteLogBytes(units);
    edited.replace(",written,verified,", ",OK,fine,").replace("2024-05-17T09:00:00+02:00", "17.05.2024 09:00");
    report = Report(edited, *texts);
    QCOMPARE(ListRows(report).value(1).mid(7), QStringList({"OK", "fine", "0x1234ABCD"}));
    QVERIFY(PairRows(report).contains(QStringList({"Written", "0", "Not written", "0"})));
    QVERIFY(report.value("Period").isEmpty());
}

// Locations, file names, the site's and the technician's names with markup characters stay text:
// the document still parses, and each shows exactly as written.
void SiteReportTest::texts_never_become_markup()
{
    const QString hostile = QStringLiteral("<b>Tom & \"Jerry's\"</b>");
    QList<SeriesUnit> units = {SiteUnit(0)};
    units[0].location = hostile;
    units[0].productType = QStringLiteral("<i>");
    units[0].configurationFile = QStringLiteral("/work/a&b <site>/it's.vantiro");
    units[0].serialNumber = QStringLiteral("12") + QChar(0) + QStringLiteral("3\x01\x1F\x7F\u009F\t4");
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    const QString html = Report(SiteLogBytes(units), *texts,
                                {QStringLiteral("<log>.csv"), QStringLiteral("A&B <Site>"), QStringLiteral("O'Neil & \"Co\""),
                                 QDateTime(QDate(2026, 12, 14), QTime(10, 6))})
                             .Html().value();
    const SheetContent report = ReadSheet(html);
    QVERIFY2(report.error.isEmpty(), qPrintable(report.error));
    QVERIFY(!html.contains(QStringLiteral("<b>")) && !html.contains(QStringLiteral("<i>")));
    QCOMPARE(report.title, "Site report - A&B <Site>");
    QCOMPARE(report.value("Site"), "A&B <Site>");
    QCOMPARE(report.value("Technician"), "O'Neil & \"Co\"");
    QCOMPARE(report.value("Configuration file"), "/work/a&b <site>/it's.vantiro, CRC-32 0x89ABCDEF");
    QCOMPARE(report.value("Site log"), "<log>.csv");
    QCOMPARE(ListRows(report).value(1).value(1), hostile);
    QCOMPARE(ListRows(report).value(1).value(5), "<i>");
    // Control characters never reach the markup, which an XML reader would refuse.
    QCOMPARE(ListRows(report).value(1).value(4), QStringLiteral("12\uFFFD3\uFFFD\uFFFD\uFFFD\uFFFD\t4"));
    QVERIFY(std::none_of(html.begin(), html.end(), [](QChar c) { return c < u' ' && c != u'\n' && c != u'\t'; }));
}

// The list's header is the table's head, which Qt repeats at the top of every page the list runs
// onto and browsers do for display: table-header-group; the wide list turns the page.
void SiteReportTest::repeats_the_list_header_on_every_page()
{
    const auto texts = PaperLanguage(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    const Paper::Document document =
        Report(SiteLogBytes(SiteUnits(3)), *texts, {{}, {}, {}, QDateTime::currentDateTime()}, Paper::Size::Letter);
    QCOMPARE(document.orientation, Paper::Orientation::Landscape);
    QCOMPARE(document.title, "Site report");
    const QString html = document.Html().value();
    const SheetContent report = ReadSheet(html);
    QVERIFY2(report.style.contains("@page { size: letter landscape;"), qPrintable(report.style));
    QVERIFY2(report.style.contains("thead { display: table-header-group; }"), qPrintable(report.style));
    QVERIFY(html.contains(QStringLiteral("<thead><tr><th width=\"3%\">No.</th>")));
    QCOMPARE(html.count(QStringLiteral("<thead>")), 1);
}

QTEST_GUILESS_MAIN(SiteReportTest)
#include "tst_sitereport.moc"
