// The site log and the site plan as outside input: what spreadsheets make of them, and what is
// refused. The radio IDs a series gives from them.
#include "model/radioid.h"
#include "model/crc32.h"
#include "series/csv.h"
#include "series/logreader.h"
#include "series/radioidpool.h"
#include "series/seriesunit.h"
#include "series/sitelog.h"
#include "series/siteplan.h"
#include "tests/common/trickledevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Registered as metatypes so that QTest::addColumn and QFETCH can carry the open result and the
// problem kind as data columns.
Q_DECLARE_METATYPE(SiteLog::Opened)
Q_DECLARE_METATYPE(FileProblem::Kind)

namespace {

// The bytes a new log starts with. The "new file" and "empty file" rows expect them before the
// header, and the semicolon and tab rows show that a log without them is read too.
const QByteArray Bom = "\xEF\xBB\xBF";
// The ten column names of a log begun by an earlier version. Opening such a log must append the
// six names that Header adds.
const QByteArray EarlierHeader = "Time,Result,Radio ID before,Radio ID after,Serial number,Product type,Firmware type,"
                                 "Firmware version,Location,Configuration file";
// The full header, sixteen names in the order that UnitFields and AllColumns index.
const QByteArray Header =
    EarlierHeader + ",Write,Verification,CRC-32,Radio ID given,Unsaved changes,Configuration CRC-32";

// A unit given 0x0777, written and verified.
SeriesUnit Unit()
{
    // A unit whose cells are spelled out in UnitFields; every field set here shows up there.
    SeriesUnit unit;
    // The offset of 7200 seconds is what makes the first cell end in "+02:00".
    unit.time = QDateTime(QDate(2024, 5, 17), QTime(9, 30), Qt::OffsetFromUTC, 7200);
    unit.radioIdBefore = QStringLiteral("0042");
    unit.radioIdGiven = QStringLiteral("0777");
    unit.radioIdAfter = QStringLiteral("0777");
    // The serial number holds a semicolon, so that under a semicolon delimiter its cell must be
    // quoted (see UnitLine).
    unit.serialNumber = QStringLiteral("5;5");
    unit.location = QStringLiteral("Hall");
    // Verified, so the Result cell reads "written, verified". Its comma forces quotes in
    // comma-delimited logs.
    unit.verification.state = Verification::State::Verified;
    unit.crc32 = 0x1234ABCD;
    // Written as "yes" in the Unsaved changes column.
    unit.unsavedChanges = true;
    // The leading zero shows that checksums keep all eight hex digits, as "0x0BCDEF01" in
    // UnitFields.
    unit.configurationCrc32 = 0x0BCDEF01;
    return unit;
}
// The expected cells of Unit() in Header order for a comma log. Product type, firmware type,
// firmware version and configuration file are left unset by Unit(), hence the four empty strings.
const QByteArray UnitFields[] = {"2024-05-17T09:30:00+02:00", "\"written, verified\"", "0x0042", "0x0777", "5;5", "",
                                 "", "", "Hall", "", "written", "verified", "0x1234ABCD", "0x0777", "yes", "0x0BCDEF01"};

// The unit's row with the fields in the order given (-1: an empty field of the file's own).
QByteArray UnitLine(QList<int> order, char delimiter = ',', const QByteArray &lineEnd = "\r\n")
{
    // Built field by field so that tests can place the unit's cells in a file's own column order.
    QByteArrayList fields;
    for (int i : order)
        fields.append(i < 0 ? QByteArray() : UnitFields[i]);
    QByteArray line = fields.join(delimiter) + lineEnd;
    // Only a comma delimiter needs the Result cell quoted; under a semicolon or a tab its comma is
    // plain text.
    if (delimiter != ',')
        line.replace("\"written, verified\"", "written, verified");
    // Under semicolons the serial number is quoted instead. For example, UnitLine({0, 4}, ';',
    // "\n") gives the time, then "\"5;5\"", then LF.
    if (delimiter == ';')
        line.replace("5;5", "\"5;5\"");
    return line;
}
// Every column of Header, in its own order, with none of the file's own.
const QList<int> AllColumns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// A log read through the reader: its rows, or why it was refused (rows read before the refusal
// count for nothing).
QString ReadThrough(QIODevice &input)
{
    // Reads with the log's schema. Each Next either hands out one row, ends, or refuses.
    LogReader reader(SiteLogFormat::Schema(), input);
    QStringList read;
    LogRow row;
    LogReader::Step step;
    // Each row is printed as its line number, a colon and its cells joined by bars. An incomplete
    // row is marked " (short)" so that a difference in completeness shows in the comparison.
    while ((step = reader.Next(row)) == LogReader::Step::Row)
        read.append(QString::number(row.line) + u':' + row.cells.join(u'|') + (row.complete ? "" : " (short)"));
    // A refusal replaces everything read before it with kind, line and value, so the rows already
    // read never reach the result.
    if (step == LogReader::Step::Refused)
        return QStringLiteral("refused %1 at %2 %3").arg(int(reader.Problem().kind)).arg(reader.Problem().line)
            .arg(reader.Problem().value);
    // At a clean end the layout the reader found is added: delimiter, line-end kind and whether
    // the input ended on a line end. Whole and trickled reads must agree on these too.
    read.append(QStringLiteral("end, delimiter %1, line end %2, %3")
                    .arg(reader.Layout().Delimiter())
                    .arg(reader.Layout().LineEnd() == "\r\n" ? "CR LF" : reader.Layout().LineEnd() == "\n" ? "LF" : "CR")
                    .arg(reader.EndsWithLineEnd() ? "ended" : "unended"));
    // One string per input lets readsAsTheBytesCome compare a whole read with a piecewise one in a
    // single QCOMPARE.
    return read.join(u'\n');
}

// Yields an empty array when the file cannot be opened, so a missing file and an empty one compare
// alike.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the candidates the contents count as in use, in the candidates' order.
QStringList Used(const SiteLogContents &contents, const QStringList &candidates)
{
    QStringList used;
    for (const QString &id : candidates) {
        // The optional from CodeOf is dereferenced unchecked, so every candidate must be a valid
        // four-digit ID.
        if (contents.IsUsed(*RadioId::CodeOf(id)))
            used.append(id);
    }
    return used;
}

} // namespace

// Each test either reads and writes a log through SiteLog or LogReader, or checks the pieces they
// rest on. Each _data slot supplies the rows of the test of the same name.
class SiteLogTest : public QObject
{
    Q_OBJECT

private slots:
    void logsAsSpreadsheetsSaveThem_data();
    void logsAsSpreadsheetsSaveThem();
    void earlierLogsGainTheNewColumns();
    void readsAsTheBytesCome_data();
    void readsAsTheBytesCome();
    void endlessInputRefusedEarly_data();
    void endlessInputRefusedEarly();
    void tooLargeRefusedUnread();
    void hundredThousandRows();
    void serialNumbersRememberTheirIds();
    void formulasStayText_data();
    void formulasStayText();
    void outcomeWordsReadBack();
    void fileSizeLimitPausesTheLog();
    void sitePlans_data();
    void sitePlans();
    void radioIdPool_data();
    void radioIdPool();
    void crc32CheckValue();
};

// Each row gives a file's bytes before Open, the open result, the IDs then in use and the file's
// bytes after one append.
void SiteLogTest::logsAsSpreadsheetsSaveThem_data()
{
    QTest::addColumn<QByteArray>("existing");  // "<folder>": a folder; null: no file
    QTest::addColumn<SiteLog::Opened>("opened");
    QTest::addColumn<QStringList>("used");     // of 0041, 0042, 0101, 0102
    QTest::addColumn<QByteArray>("appended");  // after one unit's row; refused: what the problem says

    using enum SiteLog::Opened;
    // The line every Ready row expects at the end, after the file's earlier bytes.
    const QByteArray row = UnitLine(AllColumns);
    // A null array means no file exists; Open creates it with the mark and the header.
    QTest::newRow("new file") << QByteArray() << Ready << QStringList() << Bom + Header + "\r\n" + row;
    // A non-null empty array gives an existing empty file, which is treated as a new one.
    QTest::newRow("empty file") << QByteArray("") << Ready << QStringList() << Bom + Header + "\r\n" + row;
    // An earlier version's log gains the columns it lacks, its rows an empty cell for each.
    const QByteArray earlierRow = "t,done,0x0041,0x0101,1,P,F,v1,\"Hall, east\",a.vantiro";
    // The ten-field row gains six empty cells and the header six names. Its after ID 0101 counts
    // as in use.
    QTest::newRow("earlier version's log") << Bom + EarlierHeader + "\r\n" + earlierRow + "\r\n" << Ready
                                           << QStringList{"0101"} << Bom + Header + "\r\n" + earlierRow + ",,,,,,\r\n" + row;
    // First row: the write is unknown, so both the old 0041 and the given 0101 are in use. Second
    // row: not written, so its given 0102 is free, but its after ID 0042 is not. Both rows have
    // fifteen fields and are still read.
    const QByteArray given = Bom + Header + "\r\nt,r,0x0041,,1,P,F,v1,L,c,unknown: x,,,0x0101,no\r\n"
                             + "t,r,0x0042,0x0042,2,P,F,v1,L,c,not written: job failed,,,0x0102,no\r\n";
    QTest::newRow("IDs given: in use unless not written, the old one too when unknown")
        << given << Ready << QStringList{"0041", "0042", "0101"} << given + row;
    // As LibreOffice saves it: semicolons, every field quoted, LF, no byte-order mark.
    QByteArray semicolons = Header;
    // Each comma becomes a closing quote, a semicolon and an opening quote. With a quote prepended
    // and a quote plus LF appended, every name ends up quoted, for example "\"Time\";\"Result\"".
    semicolons.replace(',', "\";\"").prepend('"').append("\"\n");
    // "Room 1; left" holds the delimiter inside quotes.
    semicolons += "\"t\";\"r\";\"0x0041\";\"0x0102\";\"1\";\"\";\"\";\"\";\"Room 1; left\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\n";
    // The appended row follows the file's delimiter and line end but quotes only where needed, not
    // every field as the file does.
    QTest::newRow("semicolons, quotes, LF, no BOM") << semicolons << Ready << QStringList{"0102"}
                                                   << semicolons + UnitLine(AllColumns, ';', "\n");
    // As a spreadsheet saves tab-delimited text in UTF-8: no quotes where no tab needs them.
    QByteArray tabs = Header;
    // Tab-delimited, so "Room 1, left" needs no quotes.
    tabs.replace(',', '\t').append("\nt\tr\t0x0041\t0x0102\t1\t\t\t\tRoom 1, left\t\t\t\t\t\t\t\n");
    QTest::newRow("tab-delimited") << tabs << Ready << QStringList{"0102"} << tabs + UnitLine(AllColumns, '\t', "\n");
    // A transmitter answered 0000 or FFFF: logged as it answered, and no ID in use.
    const QByteArray reserved = Bom + Header + "\r\nt,r,0xFFFF,0xFFFF,1,P,F,v1,L,c,written,,,,no,\r\n"
                                + "t,r,0x0000,0x0000,2,P,F,v1,L,c,not written: job failed,,,0x0101,no,\r\n"
                                + "t,r,0x0041,0x0041,3,P,F,v1,L,c,written,,,0xffff,no,\r\n";
    QTest::newRow("0000 and FFFF answered") << reserved << Ready << QStringList{"0041"} << reserved + row;
    // The earlier layout with FFFF is widened like any other and still leaves nothing in use.
    QTest::newRow("earlier version's log, FFFF answered")
        << Bom + EarlierHeader + "\r\nt,done,0xFFFF,0xFFFF,1,P,F,v1,L,c\r\n" << Ready << QStringList()
        << Bom + Header + "\r\nt,done,0xFFFF,0xFFFF,1,P,F,v1,L,c,,,,,,\r\n" + row;
    // A column of the file's own comes first and Radio ID after second. The six new names are
    // appended after the file's last column.
    const QByteArray reordered = "Notes,Radio ID after,Time,Result,Radio ID before,Serial number,Product type,Firmware type,"
                                 "Firmware version,Location,Configuration file";
    // The expected header is the file's own plus Header's tail from the first new name on. The
    // unit line follows the file's order: empty Notes, then Radio ID after (index 3), then Time
    // and the rest.
    QTest::newRow("columns of its own, reordered")
        << reordered + "\r\nmine,0x0101,t,r,,,,,,,\r\n" << Ready << QStringList{"0101"}
        << reordered + Header.mid(EarlierHeader.size()) + "\r\nmine,0x0101,t,r,,,,,,,,,,,,,\r\n"
               + UnitLine({-1, 3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // The file's own column after all sixteen receives an empty trailing field.
    QTest::newRow("a column of its own after the others")
        << Header + ",Notes\r\n" << Ready << QStringList() << Header + ",Notes\r\n" + UnitLine(AllColumns + QList{-1});
    // A complete last line lacking its line end: a "\r\n" is added before the new row so the two
    // do not run together.
    const QByteArray unended = Bom + Header + "\r\nt,r,0x0001,0x0041,,,,,,,written,,,,no,";
    QTest::newRow("last line without line end") << unended << Ready << QStringList{"0041"} << unended + "\r\n" + row;
    // An empty line and a line of commas alone add nothing; only the 0041 row counts.
    const QByteArray blank = Bom + Header + "\r\n\r\n,,,,,,,,,,,,,,\r\nt,r,,0x0041,,,,,,,,,,,\r\n";
    QTest::newRow("blank lines") << blank << Ready << QStringList{"0041"} << blank + row;

    // Refused: the problem as kind, line and value.
    const auto refused = [](FileProblem::Kind kind, int line, const QByteArray &value = {}) {
        return QByteArray::number(int(kind)) + ' ' + QByteArray::number(line) + ' ' + value;
    };
    using Kind = FileProblem::Kind;
    QTest::newRow("last line cut short") << Bom + Header + "\r\nt,r,,0x0041,,,,,,,,,,,\r\nt,r,0x0001,0x01"
                                         << Unreadable << QStringList() << refused(Kind::CutShort, 3);
    QTest::newRow("quote open at the end") << Bom + Header + "\r\nt,r,,0x0041,,,,,\"Hall,\r\n"
                                           << Unreadable << QStringList() << refused(Kind::CutShort, 2);
    QTest::newRow("radio ID made a number") << Bom + Header + "\r\nt,r,,0x0041,,,,,,,,,,,\r\nt,r,,513,,,,,,,,,,,\r\n"
                                            << Unreadable << QStringList() << refused(Kind::BadRadioId, 3, "513");
    QTest::newRow("earlier version's log, radio ID made a number")
        << Bom + EarlierHeader + "\r\nt,done,0x0041,0x0101,1,P,F,v1,L,c\r\nt,done,0x0041,513,1,P,F,v1,L,c\r\n"
        << Unreadable << QStringList() << refused(Kind::BadRadioId, 3, "513");
    // Five hex digits are refused even though the value would fit in four.
    QTest::newRow("radio ID given 5 digits") << Bom + Header + "\r\nt,r,,,,,,,,,written,,,0x0FFFF,no\r\n"
                                             << Unreadable << QStringList() << refused(Kind::BadRadioId, 2, "0x0FFFF");
    // A row with three fields is refused as FieldsMissing rather than padded.
    QTest::newRow("line without radio ID after") << Bom + Header + "\r\nt,r,0x0041\r\n" << Unreadable
                                                 << QStringList() << refused(Kind::FieldsMissing, 2);
    QTest::newRow("Windows-1252") << Header + "\r\nt,r,,0x0041,,,,,Flur S\xFC" "d,,,,,,\r\n" << Unreadable
                                  << QStringList() << refused(Kind::NotUtf8, 0);
    // The tab text is turned into two-byte characters from the QString's UTF-16 data (size * 2
    // bytes), after two marker bytes, as a spreadsheet's Unicode text export is.
    QByteArray unicodeText = QByteArray(Header).replace(',', '\t') + "\r\nt\tr\t\t0x0041\r\n";
    unicodeText = "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(QString::fromLatin1(unicodeText).utf16()),
                                         unicodeText.size() * 2);
    QTest::newRow("tab-delimited UTF-16, a spreadsheet's Unicode text") << unicodeText << Unreadable << QStringList()
                                                                        << refused(Kind::NotUtf8, 0);
    // An incomplete multi-byte character at the very end counts as NotUtf8, not CutShort.
    QTest::newRow("UTF-8 cut off in a character") << Bom + Header + "\r\nt,r,,0x0041,,,,,Flur S\xC3"
                                                  << Unreadable << QStringList() << refused(Kind::NotUtf8, 0);
    QTest::newRow("another CSV") << QByteArray("Name,Phone\r\n") << NotASiteLog << QStringList()
                                 << refused(Kind::NotASiteLog, 1);
    // All names are present, but Location appears twice, which is refused as well.
    QTest::newRow("a column twice") << Header + ",Location\r\n" << NotASiteLog << QStringList()
                                                     << refused(Kind::NotASiteLog, 1);
    // A folder at the log's path cannot be written and has no FileProblem, so the last column
    // stays empty.
    QTest::newRow("folder") << QByteArray("<folder>") << CannotWrite << QStringList() << QByteArray();
}

// A log is read in full or refused: a refused one is left as it was, and nothing of it counts.
void SiteLogTest::logsAsSpreadsheetsSaveThem()
{
    QFETCH(QByteArray, existing);
    QFETCH(SiteLog::Opened, opened);
    QFETCH(QStringList, used);
    QFETCH(QByteArray, appended);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.csv"));
    // The folder takes the file's name, so Open meets a directory where the log should be.
    if (existing == "<folder>") {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("site.csv")));
    } else if (!existing.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed when it leaves this scope, before SiteLog opens the path.
        file.write(existing);
    }

    SiteLog log;
    QCOMPARE(log.Open(path), opened);
    // Checked before the branch: a refused log must leave no ID in use.
    QCOMPARE(Used(log.Contents(), {"0041", "0042", "0101", "0102"}), used);
    if (opened != SiteLog::Opened::Ready) {
        if (opened == SiteLog::Opened::CannotWrite) {
            // A log that cannot be written reports its cause as error text instead of a
            // FileProblem.
            QVERIFY(!log.Error().isEmpty());
        } else {
            const FileProblem &problem = log.Problem();
            QCOMPARE(QByteArray::number(int(problem.kind)) + ' ' + QByteArray::number(problem.line) + ' '
                         + problem.value.toUtf8(),
                     appended);
        }
        // Nothing may be appended to a log that did not open Ready, and the file must stay byte
        // for byte as it was.
        QVERIFY(!log.Append(Unit()));
        QCOMPARE(existing == "<folder>" ? QByteArray("<folder>") : ReadFile(path), existing);
        return;
    }
    // For a Ready log the whole file is compared, so the header rewrite, padding and line-end
    // choice are all checked at once.
    QVERIFY(log.Append(Unit()));
    QCOMPARE(ReadFile(path), appended);
    QVERIFY(log.Contents().IsUsed(0x0777));
    // The appended unit is found at once by its serial number "5;5" and its new ID, without
    // reopening.
    QCOMPARE(log.Contents().Find(QStringLiteral("5;5"), QStringLiteral("0777"))->radioId, QStringLiteral("0777"));

    // Read again, the appended row counts as the others.
    log.Close();
    QCOMPARE(log.Open(path), SiteLog::Opened::Ready);
    QVERIFY(log.Contents().IsUsed(0x0777));
}

// A log begun by an earlier version gains the columns it lacks through a new file renamed over it:
// the file keeps its mode, a link to it stays a link, and where the new file cannot be written in
// full (the file-size limit) the log stays as it was, nothing beside it, and is not opened.
void SiteLogTest::earlierLogsGainTheNewColumns()
{
    QTemporaryDir folder;
    // The log lives in a subfolder and is opened through a symbolic link beside it. A rename over
    // the link instead of the target would turn the link into a file.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("share")));
    const QString target = folder.filePath(QStringLiteral("share/site.csv"));
    const QString link = folder.filePath(QStringLiteral("site.csv"));
    const QByteArray earlier = Bom + EarlierHeader + "\r\nt,done,0x0041,0x0101,1,P,F,v1,\"Hall, east\",a.vantiro\r\n";
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    file.close();
    // Owner read and write plus group read; the rewrite must carry the group bit over.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(file.setPermissions(mode));
    QVERIFY(QFile::link(target, link));

    // The file-size limit applies to the whole process, so it is set in a child to keep the test
    // runner unaffected.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Resets any inherited disposition. If SiteLog does not itself keep SIGXFSZ from ending
        // the process, the child dies by signal and the WIFEXITED check fails.
        std::signal(SIGXFSZ, SIG_DFL);
        // Ten bytes over the earlier file: the file fits, but the new header with six more names
        // does not.
        const rlimit limit{rlim_t(earlier.size() + 10), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SiteLog log;
        ::_exit(log.Open(link) == SiteLog::Opened::CannotWrite && log.Error() == qt_error_string(EFBIG) ? 0 : 1);
    }
    int status = 0;
    // Exit 0 only if Open reported CannotWrite with the EFBIG text. _exit keeps the child from
    // running the parent's test teardown.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
    QCOMPARE(WEXITSTATUS(status), 0);
    // The interrupted rewrite left the target unchanged, and no temporary file remains in its
    // folder.
    QCOMPARE(ReadFile(target), earlier);
    QCOMPARE(QDir(folder.filePath(QStringLiteral("share"))).entryList(QDir::Files), QStringList{"site.csv"});

    // Without the limit the same log opens Ready and gains its row.
    SiteLog log;
    QCOMPARE(log.Open(link), SiteLog::Opened::Ready);
    QVERIFY(log.Append(Unit()));
    QVERIFY(QFileInfo(link).isSymLink());
    // The User flags reflect the running user's access rather than the stored mode, so they are
    // masked out on both sides.
    QCOMPARE(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser), mode & ~(QFile::ReadUser | QFile::WriteUser));
    const Csv::Table table = Csv::Parse(QString::fromUtf8(ReadFile(target)), u',');
    // Header, the padded earlier row and the new row: three records of equal width.
    QCOMPARE(table.records.size(), 3);
    for (const QStringList &record : table.records)
        QCOMPARE(record.size(), table.records.first().size());
}

void SiteLogTest::readsAsTheBytesCome_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Quoted doubled quotes, a line end inside quotes, and characters of two, three and four
    // bytes. Pieces of one to five bytes split all of them.
    QTest::newRow("CR LF, quotes, characters of two, three and four bytes")
        << Bom + Header + "\r\nt,r,0x0001,0x0041,1,\"P \"\"x\"\", y\",F,v1,\"Flur S\xC3\xBC" "d\r\n\xE2\x82\xAC\",\xF0\x9D\x84\x9E,,,,,,\r\n"
           "t,r,,0x0042\r\n";
    // The header is re-delimited with semicolons. A blank line and a line of only delimiters
    // precede an unended last row.
    QTest::newRow("semicolons, LF, an unended last line") << QByteArray(Header).replace(',', ';') + "\nt;r;;0x0041\n\n;;\nt;r;;0x0042";
    // Lines ended by a lone CR alone.
    QTest::newRow("lone CRs") << Header + "\rt,r,,0x0041,,,,,,,,,,,,\rt,r,,0x0042\r";
    // The header's last quoted name spans two physical lines, so the header ends only after the
    // quote closes.
    QTest::newRow("a header whose quotes run on past its first line")
        << EarlierHeader + ",\"Notes\r\nof mine\"\r\nt,done,,0x0041,,,,,,,\r\n";
    // The last four rows end in refusals, which must come at the same point whatever the piece
    // size.
    QTest::newRow("a radio ID made a number") << Header + "\r\nt,r,,0x0041\r\nt,r,,513\r\n";
    QTest::newRow("not UTF-8 after a row") << Header + "\r\nt,r,,0x0041\r\nt,r,,0x0042,S\xFC" "d\r\n";
    QTest::newRow("a character cut off at the end") << Header + "\r\nt,r,,0x0041,S\xC3";
    QTest::newRow("a quote open at the end") << Header + "\r\nt,r,,0x0041,\"Hall\r\n";
}

// Read in pieces as a pipe gives them, however small, a log reads as from one piece: the same rows
// with the same lines, or the same refusal.
void SiteLogTest::readsAsTheBytesCome()
{
    // The whole buffer gives the reference result that every piece size must match.
    QFETCH(QByteArray, bytes);
    QBuffer whole;
    whole.setData(bytes);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QString expected = ReadThrough(whole);
    for (const qint64 perRead : {1, 2, 3, 5}) {
        // Serves at most perRead bytes per read, as a pipe may.
        TrickleDevice pipe(bytes, perRead);
        QCOMPARE(ReadThrough(pipe), expected);
    }
}

void SiteLogTest::endlessInputRefusedEarly_data()
{
    QTest::addColumn<QByteArray>("start");
    // Served endlessly after start, 64 KiB per read in the test below.
    QTest::addColumn<QByteArray>("repeated");  // for ever after start
    QTest::addColumn<QString>("refusal");

    const QString notALog = QStringLiteral("refused %1 at 1 ").arg(int(FileProblem::Kind::NotASiteLog));
    QTest::newRow("lines that are no header") << QByteArray() << QByteArray("garbage\n") << notALog;
    QTest::newRow("a first line without end") << QByteArray() << QByteArray("x") << notALog;
    QTest::newRow("a line without end after the header")
        << Header + "\r\nt,r,,0x0041,,,,,,,,,,,,\r\n" << QByteArray("x")
        << QStringLiteral("refused %1 at 3 ").arg(int(FileProblem::Kind::LineTooLong));
}

// A stream that never ends is refused once it shows it is no log, long before the most a log may
// hold, and read no further than that.
void SiteLogTest::endlessInputRefusedEarly()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, repeated);
    QFETCH(QString, refusal);
    TrickleDevice endless(start, 64 * 1024, repeated);
    QCOMPARE(ReadThrough(endless), refusal);
    // Proves the reader stopped within about two records past start instead of reading toward
    // MaxBytes.
    QVERIFY2(endless.served() <= start.size() + 2 * LogReader::MaxRecordLength, qPrintable(QString::number(endless.served())));
}

// A file that holds more than a log may is refused unread.
void SiteLogTest::tooLargeRefusedUnread()
{
    QTemporaryDir folder;
    QFile huge(folder.filePath(QStringLiteral("huge.csv")));
    // The file holds a header and then zeros up to one byte past MaxBytes.
    QVERIFY(huge.open(QIODevice::ReadWrite) && huge.write(Header + "\r\n") > 0 && huge.resize(LogReader::MaxBytes + 1));
    QVERIFY(huge.seek(0));
    // The value of the refusal is the limit itself, and no line is named.
    QCOMPARE(ReadThrough(huge), QStringLiteral("refused %1 at 0 %2").arg(int(FileProblem::Kind::TooLarge)).arg(LogReader::MaxBytes));
    // The position is still 0, so the size was judged before any byte was read.
    QCOMPARE(huge.pos(), 0);
}

void SiteLogTest::hundredThousandRows()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.csv"));
    QByteArray bytes = Header + "\r\n";
    constexpr int Rows = 100000;
    for (int i = 1; i <= Rows; ++i) {
        // Cycles through 0001 to FFFE and never gives 0000 or FFFF. For example, i = 1 gives
        // 0x0002, i = 65533 gives 0xFFFE and i = 65534 gives 0x0001.
        const QByteArray id = "0x" + QByteArray::number(i % 0xFFFE + 1, 16).rightJustified(4, '0');
        bytes += "2024-05-17T09:30:00+02:00,written,0x0042," + id + ',' + QByteArray::number(i)
                 + ",VANTIRO Push Button,Standard transmitter (25),v2.1,\"Room " + QByteArray::number(i)
                 + ", bed 1\",/site/ward.vantiro,written,,0x00000000," + id + ",no\r\n";
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    SiteLog log;
    QCOMPARE(log.Open(path), SiteLog::Opened::Ready);
    // 100000 rows cover every one of the 0xFFFE usable IDs.
    QCOMPARE(log.Contents().UsedCount(), qsizetype(0xFFFE));
    // Serial 99999: 99999 % 65534 = 34465, plus 1 gives 34466, which is 0x86A2.
    QCOMPARE(log.Contents().Find(QStringLiteral("99999"), QStringLiteral("86A2"))->location, QStringLiteral("Room 99999, bed 1"));
    // With every ID taken, the counting pool has none to give.
    QVERIFY(!RadioIdPool::CountingFrom(0x0100).Next(log.Contents()));
}

// A transmitter the log knows is its serial number with the ID a row left it with: the one after,
// else the one given when the write may have reached it. It keeps the ID given while that may be
// its own; a row whose write surely failed knows no transmitter. 0000 and FFFF are no IDs it keeps.
void SiteLogTest::serialNumbersRememberTheirIds()
{
    SiteLogContents contents;
    // A row of the full width with only the five cells this test looks at.
    const auto row = [](const char *after, const char *serial, const char *write, const char *given, const char *location) {
        QStringList fields(SiteLogFormat::ColumnCount);
        fields[SiteLogFormat::ColRadioIdAfter] = QString::fromLatin1(after);
        fields[SiteLogFormat::ColSerialNumber] = QString::fromLatin1(serial);
        fields[SiteLogFormat::ColWrite] = QString::fromLatin1(write);
        fields[SiteLogFormat::ColRadioIdGiven] = QString::fromLatin1(given);
        fields[SiteLogFormat::ColLocation] = QString::fromLatin1(location);
        return fields;
    };
    QVERIFY(contents.Add(row("0x0101", "1", "written", "0x0101", "A")));
    QVERIFY(contents.Add(row("", "2", "unknown: x", "0x0102", "B")));
    QVERIFY(contents.Add(row("0x0042", "3", "not written: job failed", "0x0103", "C")));
    QVERIFY(contents.Add(row("0x0201", "1", "written", "0x0201", "D")));
    // The after ID 0043 differs from the given 0105, and the row is still written.
    QVERIFY(contents.Add(row("0x0043", "5", "written", "0x0105", "E")));  // kept its old ID
    QVERIFY(contents.Add(row("0x0044", "6", "written", "", "F")));
    QVERIFY(contents.Add(row("0xFFFF", "7", "written", "", "G")));
    // After 0000 with an unknown write: not known by 0000, but known by its given 0108.
    QVERIFY(contents.Add(row("0x0000", "8", "unknown: x", "0x0108", "H")));
    QString bad;
    // Three hex digits are refused; the bad text is reported and the row adds nothing.
    QVERIFY(!contents.Add(row("0x12", "4", "written", "", ""), &bad));
    QCOMPARE(bad, QStringLiteral("0x12"));
    const auto find = [&contents](const char *serial, const char *id) {
        const std::optional<LoggedUnit> found = contents.Find(QString::fromLatin1(serial), QString::fromLatin1(id));
        return found ? found->radioId + u' ' + found->location : QString();
    };
    // Two transmitters that share serial number 1.
    QCOMPARE(find("1", "0101"), QStringLiteral("0101 A"));
    QCOMPARE(find("1", "0201"), QStringLiteral("0201 D"));
    // Spaces around the serial number do not stop the match. Row B, with no after ID and an
    // unknown write, is known by its given ID.
    QCOMPARE(find(" 2 ", "0102"), QStringLiteral("0102 B"));
    // Looked up by its after ID 0043, the transmitter is reported with the given 0105.
    QCOMPARE(find("5", "0043"), QStringLiteral("0105 E"));
    QCOMPARE(find("6", "0044"), QStringLiteral("0044 F"));
    // In turn: no row pairs 1 with 0042; row B has no after ID; row C's write was not done, by
    // either ID; row 4 was refused; and reserved IDs are never keys.
    for (const auto &[serial, id] : {std::pair("1", "0042"), {"2", "0041"}, {"3", "0042"}, {"3", "0103"}, {"4", "0012"},
                                     {"6", "0000"}, {"7", "FFFF"}, {"8", "0000"}})
        QVERIFY2(find(serial, id).isEmpty(), serial);
    QCOMPARE(find("8", "0108"), QStringLiteral("0108 H"));
    // The ID given in a write that was not done is free again.
    QVERIFY(!contents.IsUsed(0x0103));
    QVERIFY(!contents.IsUsed(0x0000) && !contents.IsUsed(0xFFFF));

    // Where the new ID may not have taken, the old one stays in use too.
    const auto ended = [&contents](const char *before, const char *write, const char *verification) {
        QStringList fields(SiteLogFormat::ColumnCount);
        fields[SiteLogFormat::ColRadioIdBefore] = QString::fromLatin1(before);
        fields[SiteLogFormat::ColWrite] = QString::fromLatin1(write);
        fields[SiteLogFormat::ColVerification] = QString::fromLatin1(verification);
        fields[SiteLogFormat::ColRadioIdGiven] = QStringLiteral("0x0301");
        return contents.Add(fields);
    };
    QVERIFY(ended("0x0205", "unknown: aborted", ""));
    QVERIFY(ended("0x0206", "written", "not verified: timed out"));
    QVERIFY(ended("0x0207", "written", "verified"));
    QVERIFY(ended("0x0208", "not written: timed out", ""));
    // An unknown write, or one written but not verified, keeps the old ID in use.
    QVERIFY(contents.IsUsed(0x0205) && contents.IsUsed(0x0206));
    // A verified write, or one not done, leaves the old ID free.
    QVERIFY(!contents.IsUsed(0x0207) && !contents.IsUsed(0x0208));
}

void SiteLogTest::formulasStayText_data()
{
    QTest::addColumn<QString>("text");    // typed, planned or a file's name
    QTest::addColumn<QString>("stored");  // its cell in the file

    // Each cell starting with =, +, -, @, a tab or a CR gains one leading apostrophe.
    QTest::newRow("=") << "=HYPERLINK(\"http://x\";\"y\")" << "'=HYPERLINK(\"http://x\";\"y\")";
    QTest::newRow("+") << "+49 30 1234" << "'+49 30 1234";
    QTest::newRow("-") << "-1st floor" << "'-1st floor";
    QTest::newRow("@") << "@SUM(A1:A9)" << "'@SUM(A1:A9)";
    QTest::newRow("tab") << "\t=1+1" << "'\t=1+1";
    QTest::newRow("carriage return") << "\r=1+1" << "'\r=1+1";
    // An apostrophe already before a trigger gains another, so reading strips exactly one and gets
    // "'=1+1" back.
    QTest::newRow("apostrophe before =") << "'=1+1" << "''=1+1";
    // An apostrophe followed by ordinary text is stored unchanged and read back unchanged.
    QTest::newRow("apostrophe alone") << "'quoted'" << "'quoted'";
    // A trigger character past the start changes nothing.
    QTest::newRow("= inside") << "Room 1=A" << "Room 1=A";
}

// Outside text that a spreadsheet would run as a formula is written after an apostrophe, and
// every reader of the log (the IDs in use and the transmitters known, the rows) gets it back as
// it was; radio IDs and the program's own numbers are written as they are.
void SiteLogTest::formulasStayText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.csv"));
    SeriesUnit unit = Unit();
    // All five outside text fields carry the same text, and each must be stored the same way.
    unit.location = text;
    unit.configurationFile = text;
    unit.productType = text;
    unit.firmwareType = text;
    unit.firmwareVersion = text;
    SiteLog log;
    QCOMPARE(log.Open(path), SiteLog::Opened::Ready);
    QVERIFY(log.Append(unit));
    log.Close();

    const QByteArray bytes = ReadFile(path);
    // Record 0 is the header, so record 1 is the appended unit.
    const QStringList cells = Csv::Parse(QString::fromUtf8(bytes), u',').records.value(1);
    using namespace SiteLogFormat;
    for (const Column column : {ColLocation, ColConfigurationFile, ColProductType, ColFirmwareType, ColFirmwareVersion})
        QCOMPARE(cells.value(column), stored);
    // The program's own ID and checksum cells never gain an apostrophe.
    QCOMPARE(cells.value(ColRadioIdAfter), QStringLiteral("0x0777"));
    QCOMPARE(cells.value(ColChecksum), QStringLiteral("0x1234ABCD"));

    // Read yields either a Log or a refusal; the Log's rows start after the header.
    const auto read = SiteLogFormat::Read(bytes);
    QVERIFY(std::holds_alternative<SiteLogFormat::Log>(read));
    const QStringList row = std::get<SiteLogFormat::Log>(read).rows.value(0);
    for (const Column column : {ColLocation, ColConfigurationFile, ColProductType, ColFirmwareType, ColFirmwareVersion})
        QCOMPARE(row.value(column), text);
    QCOMPARE(log.Open(path), SiteLog::Opened::Ready);
    // Known transmitters keep their location trimmed, so the tab and CR cases compare against the
    // trimmed text.
    QCOMPARE(log.Contents().Find(unit.serialNumber, unit.radioIdAfter)->location, text.trimmed());
}

// What the Write and Verification columns say reads back as the outcome that wrote it; words of
// another making are not taken for any.
void SiteLogTest::outcomeWordsReadBack()
{
    // Every outcome from 0 to AlreadyHasId is written with jobs accepted and not accepted. Its
    // Write and Verification cells must parse back to the same outcome and write state.
    for (int outcome = 0; outcome <= int(DeviceOutcome::AlreadyHasId); ++outcome) {
        for (const bool jobsAccepted : {false, true}) {
            SeriesUnit unit = Unit();
            unit.written = OperationResult(DeviceOutcome(outcome));
            unit.written.jobsAccepted = jobsAccepted;
            unit.verification.state = Verification::State::NotVerified;
            // Outcome 0 in the verification is replaced by 1, so the verification never carries
            // outcome 0.
            unit.verification.result = OperationResult(DeviceOutcome(outcome == 0 ? 1 : outcome));
            const QStringList row = SiteLogFormat::RowOf(unit);
            const std::optional<OperationResult> written = SiteLogFormat::WrittenOfCell(row[SiteLogFormat::ColWrite]);
            // Comparing WriteStateOf with unit.Write() checks that jobsAccepted survives the round
            // trip, not only the outcome.
            QVERIFY2(written && written->outcome == unit.written.outcome && WriteStateOf(*written) == unit.Write(),
                     qPrintable(row[SiteLogFormat::ColWrite]));
            const std::optional<Verification> verified = SiteLogFormat::VerificationOfCell(row[SiteLogFormat::ColVerification]);
            QVERIFY2(verified && verified->state == Verification::State::NotVerified
                         && verified->result.outcome == unit.verification.result.outcome,
                     qPrintable(row[SiteLogFormat::ColVerification]));
        }
    }
    // A leading space is allowed, and the address is read from the hex after "differs at".
    QCOMPARE(SiteLogFormat::VerificationOfCell(u" differs at 0x6A")->address, 0x6A);
    // An empty cell means the verification was never asked.
    QCOMPARE(SiteLogFormat::VerificationOfCell(u"")->state, Verification::State::NotAsked);
    // Text that is close but not the program's own, such as a known prefix with an unknown reason,
    // parses to nothing.
    for (const char16_t *foreign : {u"Written and verified", u"not written: lightning", u"unknown: done",
                                    u"not written: done", u"done"})
        QVERIFY2(!SiteLogFormat::WrittenOfCell(foreign), qPrintable(QString::fromUtf16(foreign)));
    // Bad hex digits, three hex digits and an unknown reason all fail to parse.
    for (const char16_t *foreign : {u"ok", u"differs at 0xZZ", u"differs at 0x123", u"not verified: done"})
        QVERIFY2(!SiteLogFormat::VerificationOfCell(foreign), qPrintable(QString::fromUtf16(foreign)));
}

// Past the file-size limit a row fails as on a full disk (and waits), instead of SIGXFSZ ending the
// programmer with the transmitters of the series.
void SiteLogTest::fileSizeLimitPausesTheLog()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.csv"));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child holds the limit, as in earlierLogsGainTheNewColumns. Exit code 3 marks a failed
    // open, 1 a wrong outcome.
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        SiteLog log;
        if (log.Open(path) != SiteLog::Opened::Ready)
            ::_exit(3);
        // Set after Open has written the header, ten bytes over the current size, so the unit's
        // row cannot fit.
        const rlimit limit{rlim_t(QFileInfo(path).size() + 10), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool appended = log.Append(Unit());
        // A failed append must leave one row waiting and report the EFBIG text, as a full disk
        // would.
        const bool refused = !appended && log.Waiting() == 1 && log.Error() == qt_error_string(EFBIG);
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Nothing of the refused row remains in the file, only the mark and the header.
    QCOMPARE(ReadFile(path), Bom + Header + "\r\n");
}

void SiteLogTest::sitePlans_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("plan");  // "location=ID"; a refusal: "!kind line value"

    // A header row is skipped. Codes with or without "0x" are both read.
    QTest::newRow("header, commas, quotes") << QByteArray("Location,Radio ID\r\n\"Room 12, bed 1\",0x0201\r\nHall,0202\r\n")
                                            << QStringList{"Room 12, bed 1=0201", "Hall=0202"};
    // Plans unlike logs accept Windows-1252. A line of only a delimiter is skipped, a column
    // beyond the code is ignored, and lower-case hex is read.
    QTest::newRow("semicolons, Windows-1252, no header")
        << QByteArray("Flur S\xFC" "d;0a01\n;\nKeller;0x0A02;extra\n") << QStringList{"Flur Süd=0A01", "Keller=0A02"};
    QTest::newRow("tabs, UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFRaum\t0101\n") << QStringList{"Raum=0101"};
    // A refusal is printed as "!", the kind number, the line and the value.
    QTest::newRow("code not hexadecimal") << QByteArray("A,0101\nB,01G1\n") << QStringList{"!3 2 01G1"};
    QTest::newRow("code twice") << QByteArray("A,0101\nB,0x0101\n") << QStringList{"!5 2 0x0101"};
    QTest::newRow("no code column") << QByteArray("A,0101\nB\n") << QStringList{"!2 2 "};
    QTest::newRow("nothing planned") << QByteArray("Location,Radio ID\n") << QStringList{"!6 0 "};
    QTest::newRow("quote open at the end") << QByteArray("A,0101\n\"B,0102\n") << QStringList{"!4 2 "};
}

void SiteLogTest::sitePlans()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, plan);
    const auto read = ReadSitePlan(bytes);
    QStringList got;
    // The plan is either a FileProblem or the planned units, in the file's order.
    if (const FileProblem *problem = std::get_if<FileProblem>(&read)) {
        got.append(QStringLiteral("!%1 %2 %3").arg(int(problem->kind)).arg(problem->line).arg(problem->value));
    } else {
        for (const PlannedUnit &planned : std::get<QList<PlannedUnit>>(read))
            got.append(planned.location + u'=' + RadioId::TextOf(planned.radioId));
    }
    QCOMPARE(got, plan);
}

void SiteLogTest::radioIdPool_data()
{
    // The plan is listed in C, A, B order on purpose, not sorted.
    QTest::addColumn<int>("start");  // -1: the plan C=0101, A=0100, B=0103
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QStringList>("expected");  // "" once none is free

    QTest::newRow("counts up in hex") << 0x0009 << QStringList() << QStringList({"0009", "000A", "000B"});
    // 00FF and 0100 are skipped, so after 00FE come 0101 and 0102.
    QTest::newRow("skips used") << 0x00FE << QStringList({"00FF", "0100"}) << QStringList({"00FE", "0101", "0102"});
    // Counting past FFFE wraps to 0001, skipping FFFF and 0000.
    QTest::newRow("past FFFE to 0001") << 0xFFFE << QStringList() << QStringList({"FFFE", "0001", "0002"});
    // The plan keeps its own order and skips the used 0100: 0101, then 0103, then none.
    QTest::newRow("plan in its order") << -1 << QStringList{"0100"} << QStringList({"0101", "0103", ""});
}

void SiteLogTest::radioIdPool()
{
    QFETCH(int, start);
    QFETCH(QStringList, used);
    QFETCH(QStringList, expected);
    const RadioIdPool pool = start < 0 ? RadioIdPool::Planned({{QStringLiteral("C"), 0x0101}, {QStringLiteral("A"), 0x0100},
                                                                {QStringLiteral("B"), 0x0103}})
                                       : RadioIdPool::CountingFrom(std::uint16_t(start));
    SiteLogContents contents;
    // A row with only Radio ID after set is enough to put that ID in use.
    const auto use = [&contents](const QString &id) {
        QStringList row(SiteLogFormat::ColumnCount);
        row[SiteLogFormat::ColRadioIdAfter] = id;
        contents.Add(row);
    };
    for (const QString &id : used)
        use(id);
    QStringList given;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The pool is const; it moves on only because each given ID is marked used before the next
        // call.
        const std::optional<RadioIdAssignment> next = pool.Next(contents);
        given.append(next ? next->radioId : QString());
        if (next)
            use(next->radioId);
    }
    QCOMPARE(given, expected);
}

void SiteLogTest::crc32CheckValue()
{
    // The usual check value of CRC-32 over the nine ASCII digits "123456789".
    QCOMPARE(Crc32("123456789"), 0xCBF43926u);
    // No bytes give 0.
    QCOMPARE(Crc32(""), 0u);
}

// The tests need no GUI, only a core application.
QTEST_GUILESS_MAIN(SiteLogTest)
#include "tst_sitelog.moc"
