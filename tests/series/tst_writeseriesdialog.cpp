// The series dialog of the running program: its own waits with the real poll timer, the in-process
// QMV with several transmitters, and once the real serial path with qmv-sim.
#include "tests/common/filesizelimit.h"
#include "tests/common/latin1namedfile.h"
#include "tests/series/seriesfixture.h"

#include "lang/textformat.h"
#include "link/serialtransport.h"
#include "sim/qmvsimprocess.h"
#include "ui/frmwriteseries.h"
#include "model/crc32.h"
#include "series/csv.h"
#include "series/sitelogformat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>

namespace {

struct SeriesFixture
{
    DeviceFixture f;
    // A reference to the dialog owned by the editor of `f`. Members initialise in declaration
    // order, so `f` must stay above this line, `folder` above `logPath`, and `dialog` above
    // `script`.
    TfrmWriteSeries &dialog = f.edit().WriteSeriesDialog();
    QTemporaryDir folder;
    // The site log lives in the temporary folder, so every test starts without a log and leaves
    // nothing behind once `folder` is destroyed.
    QString logPath = folder.filePath(QStringLiteral("site.csv"));
    // The script of the series is bound to this dialog. Its steps pair a condition with an action
    // and are listed in the order the test expects them to happen.
    Script script{dialog};

    // Adds the given number of transmitters to the in-process QMV, shows the dialog and points it
    // at the fresh log path before any test step runs.
    explicit SeriesFixture(int transmitters)
    {
        // IDs count up in hex from 0x42 and are padded to four digits, so transmitter 0 is "0042"
        // and transmitter 1 is "0043". The index `n` goes along as the second argument.
        for (int n = 0; n < transmitters; ++n)
            f.addTransmitter(SeriesTransmitter(QByteArray::number(0x42 + n, 16).rightJustified(4, '0'), n));
        dialog.show();
        dialog.edtLogFile->setText(logPath);
    }

    // Texts are looked up in the WRITE_SERIES section of the running language. The second overload
    // fills the placeholders of that text with `values`.
    QString text(const char *key) const { return f.text("WRITE_SERIES", key); }
    QString text(const char *key, const QStringList &values) const { return FormatText(text(key), values); }
    // A wait of the series runs and asks for this press.
    bool waitingFor(const char *key)
    {
        // Both checks are needed. The abort button says a wait runs at all, and the action label,
        // compared with the DEVICE text for `key`, says which press it waits for.
        return dialog.btnAbortUnit->isEnabled() && dialog.lblAction->text() == f.text("DEVICE", key);
    }
    bool waitingForCapture() { return waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE"); }
    bool waitingForWrite() { return waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION"); }
    bool waitingForReadBack() { return waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_READ_CONFIGURATION"); }
    // Rows of the list: units and events.
    int rows() const { return dialog.lvUnits->topLevelItemCount(); }
    // Only valid for rows that exist; `topLevelItem` returns null past the end.
    QString cell(int row, int column) const { return dialog.lvUnits->topLevelItem(row)->text(column); }
    // An event's row: its text after the time, nothing in the unit's columns.
    bool isEvent(int row, const QString &text) const
    {
        // Two spaces separate the time from the event text in the number column. An empty radio ID
        // column keeps a unit whose number happens to end in that text from counting as an event.
        return cell(row, TfrmWriteSeries::ColNumber).endsWith(QStringLiteral("  ") + text) && cell(row, TfrmWriteSeries::ColRadioId).isEmpty();
    }
    // Registers a step that clicks Finish once exactly `rows` rows are listed. Events count as
    // rows too.
    void finishAfter(int rows)
    {
        script.when([this, rows] { return this->rows() == rows; }, [this] { dialog.btnFinish->click(); });
    }
    // The counter without its time per unit, and what it should read for these numbers.
    QString counted() const { return dialog.lblCounter->text().section(u':', 0, -2); }
    QString counting(const char *written, const char *verified, const char *failed) const
    {
        // The fourth value "?" only fills the time field, which the `section` call cuts off again,
        // so its content never takes part in a comparison.
        return text("LABEL-COUNTER_NN_NN_NN_NN", {written, verified, failed, "?"}).section(u':', 0, -2);
    }
    void countFrom(const QString &start)
    {
        // Switching to assigned IDs is what enables the start ID field; the keys are then typed
        // into it as a user would.
        dialog.rbAssignIds->setChecked(true);
        QTest::keyClicks(dialog.edtStartId, start);
    }

    QList<QStringList> logRows() const
    {
        QFile file(logPath);
        // A log that does not exist or cannot be opened reads as no rows at all.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // `mid(1)` drops the header record, so index 0 is the first logged unit.
        return Csv::Parse(QString::fromUtf8(file.readAll()), u',').records.mid(1);
    }
};

using namespace SiteLogFormat;
// Short aliases for the dialog's list columns, so the `cell` calls in the tests stay readable.
constexpr int Number = TfrmWriteSeries::ColNumber;
constexpr int RadioId = TfrmWriteSeries::ColRadioId;
constexpr int Location = TfrmWriteSeries::ColLocation;
constexpr int Written = TfrmWriteSeries::ColWrite;
constexpr int ReadBack = TfrmWriteSeries::ColVerification;

} // namespace

// Each private slot drives the series dialog of a running editor through one scenario and checks
// the list, the counter, the messages shown and the CSV site log. `cleanup` runs after every slot
// and undoes the environment variable and simulator process that only the serial-port test sets
// up.
class WriteSeriesDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void unitsFollowEachOtherAndEscapeAbortsOnlyOne();
    void vanishedQmvPausesTheSeriesUntilRetry();
    void pauseOrAbortWithoutTransmitterIsNoUnit();
    void lostRowPausesTheSeriesUntilTheLogTakesIt();
    void benchShowsTheTransmitterAndKnowsItAgain();
    void readBackIsListedApartFromTheWrite();
    void plannedIdsShowTheNextLocation();
    void configurationChecksumIsOfWhatASaveWrites_data();
    void configurationChecksumIsOfWhatASaveWrites();
    void seriesDoesNotStartOnBadInput_data();
    void seriesDoesNotStartOnBadInput();
    void namesNotValidInTheEncodingAreRefused_data();
    void namesNotValidInTheEncodingAreRefused();
    void closingAsksAboutRowsTheLogStillLacks();
    void quittingAsksAboutRowsTheLogStillLacks();
    void startIdRefusesZeroAndAnyAsTyped();
    void menuAndDialogFollowTheLanguageAndFitIt();
    void translationWithoutSeriesTextsShowsTheEnglishOnes();
    void seriesOverTheSerialPort();

private:
    // An external simulator process, started only by `seriesOverTheSerialPort`; `cleanup` stops
    // it.
    QmvSimProcess m_simulator;
};

void WriteSeriesDialogTest::cleanup()
{
    // Clears the port variable so that a later test never picks up a serial port left over from
    // the serial test.
    qunsetenv(QmvPortVariable);
    m_simulator.stop();
}

// Three presses of the first button: the first transmitter gets the configuration and a new ID,
// the next turn is aborted with Escape before any transmitter answered, the second transmitter
// is the second unit. Locations are typed ahead while a unit waits.
void WriteSeriesDialogTest::unitsFollowEachOtherAndEscapeAbortsOnlyOne()
{
    SeriesFixture s(2);
    // With automatic presses off, the transmitter only answers when a script step calls `press`,
    // so every wait is reached and handled in a known order.
    s.f.sim.setAutoPressDelay(QmvSimulator::Never);
    s.countFrom(QStringLiteral("0100"));
    QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 12, bed 2"));
    // A marker value that fails the later comparison if the write prompt is never reached.
    QString locationDuringWrite = QStringLiteral("<not seen>");

    s.script.when([&] { return s.waitingForCapture(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.waitingForWrite(); }, [&] {
        // Read at the write prompt. The empty value expected below shows the field is cleared once
        // the unit has taken its location, so the text typed next belongs to the following unit.
        locationDuringWrite = s.dialog.edtLocation->text();
        QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 14"));
        s.f.sim.press();
    });
    // The second capture wait, after the first unit's row, is aborted, and Escape must end only
    // this turn and not the whole series.
    s.script.when([&] { return s.rows() == 1 && s.waitingForCapture(); }, [&] { QTest::keyClick(&s.dialog, Qt::Key_Escape); });
    // The second transmitter, by its ID, answers the third capture wait; the aborted turn added
    // row 2 as an event.
    s.script.when([&] { return s.rows() == 2 && s.waitingForCapture(); }, [&] { s.f.sim.press("0043"); });
    s.script.when([&] { return s.waitingForWrite(); }, [&] { s.f.sim.press(); });
    s.finishAfter(3);
    s.script.run();

    QVERIFY(s.script.done());
    QCOMPARE(locationDuringWrite, QString());
    QCOMPARE(s.rows(), 3);
    QCOMPARE(s.cell(0, Number), QStringLiteral("1"));
    // The arrow shows the old and the new ID. The second unit gets 0101, not 0102, because the
    // aborted turn used up no ID.
    QCOMPARE(s.cell(0, RadioId), QStringLiteral("0042 \u2192 0100"));
    QCOMPARE(s.cell(0, Location), QStringLiteral("Room 12, bed 2"));
    QCOMPARE(s.cell(0, Written), s.text("RESULT-WRITTEN"));
    QCOMPARE(s.cell(0, ReadBack), QString());
    QVERIFY(s.isEvent(1, s.text("TEXT-ABORTED_BEFORE_ANSWER")));
    QCOMPARE(s.cell(2, Number), QStringLiteral("2"));
    QCOMPARE(s.cell(2, RadioId), QStringLiteral("0043 \u2192 0101"));
    QCOMPARE(s.cell(2, Location), QStringLiteral("Room 14"));
    QCOMPARE(s.f.sim.transmitterId(0), QByteArray("0100"));
    QCOMPARE(s.f.sim.transmitterId(1), QByteArray("0101"));

    // Only units with a transmitter are logged.
    const QList<QStringList> rows = s.logRows();
    // Three rows are listed but only two are logged, since the event row is not a unit.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).mid(ColRadioIdBefore, 2), QStringList({"0x0042", "0x0100"}));
    QCOMPARE(rows.at(0).at(ColLocation), QStringLiteral("Room 12, bed 2"));
    QCOMPARE(rows.at(1).mid(ColRadioIdBefore, 2), QStringList({"0x0043", "0x0101"}));

    QVERIFY(!s.dialog.Running());
    QCOMPARE(s.dialog.lblAction->text(), s.text("LABEL-FINISHED_NN_NN", {"2", "0"}));
    QVERIFY(s.dialog.btnStart->isEnabled());
    QVERIFY(s.f.messages.isEmpty());
    // After Finish the link must be closed and polling stopped, not just the dialog idle.
    QVERIFY(s.f.linkClosedAndPollingStopped());
}

// The QMV is unplugged while the first unit waits for its write, after the QMV took the write:
// whether the unit was written is unknown, with the QMV-not-found text, the series waits, and
// Retry (the default button) goes on once the QMV is back.
void WriteSeriesDialogTest::vanishedQmvPausesTheSeriesUntilRetry()
{
    SeriesFixture s(2);
    QString pausedText;
    bool retryIsDefault = false;
    // The QMV disappears during the first write wait. No press is scripted here, so the write is
    // left to the simulator's own press setting.
    s.script.when([&] { return s.waitingForWrite(); }, [&] { s.f.sim.injectFault(QmvSimulator::Fault::Vanish); });
    s.script.when([&] { return s.dialog.btnRetry->isVisible(); }, [&] {
        pausedText = s.dialog.lblAction->text();
        retryIsDefault = s.dialog.btnRetry->isDefault();
        s.f.sim.plugIn();
        // Return must act on Retry, which only works while Retry is the default button;
        // `retryIsDefault` checks that separately.
        QTest::keyClick(&s.dialog, Qt::Key_Return);
    });
    s.finishAfter(2);
    s.script.run();

    QVERIFY(s.script.done());
    // Unplugged after it took the write, as the window and vantiro-cli say it.
    const QString gone = s.f.text("DEVICE", "MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED");
    // The paused label joins the DEVICE message and the series' own unavailable text with one
    // space.
    QCOMPARE(pausedText, gone + u' ' + s.text("LABEL-QMV_UNAVAILABLE"));
    QVERIFY(retryIsDefault);
    QCOMPARE(s.cell(0, Written), s.text("RESULT-WRITE_UNKNOWN_NN", {gone}));
    // No arrow: with the write outcome unknown, the row shows only the ID the transmitter had
    // before.
    QCOMPARE(s.cell(0, RadioId), QStringLiteral("0042"));
    QCOMPARE(s.cell(1, Written), s.text("RESULT-WRITTEN"));
    // One unit written and one failed, the unknown write counting as failed.
    QCOMPARE(s.counted(), s.counting("1", "0", "1"));
    const QList<QStringList> rows = s.logRows();
    QCOMPARE(rows.size(), 2);
    // The log column holds this fixed wording, independent of the texts shown in the window.
    QCOMPARE(rows.at(0).at(ColWrite), QStringLiteral("unknown: QMV not found"));
    QVERIFY(!s.dialog.btnRetry->isVisible());
    // Once the series goes on, Retry is hidden and gives up the default role again, so Return no
    // longer triggers it.
    QVERIFY(!s.dialog.btnRetry->isDefault());
    QVERIFY(s.f.messages.isEmpty());
}

// The QMV is unplugged while the series waits for the next transmitter, then Retry; then Escape
// before any transmitter answers: two events, neither a unit, and the next transmitter is the
// second unit.
void WriteSeriesDialogTest::pauseOrAbortWithoutTransmitterIsNoUnit()
{
    SeriesFixture s(2);
    s.f.sim.setAutoPressDelay(QmvSimulator::Never);
    QString lastCaption;
    s.script.when([&] { return s.waitingForCapture(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.waitingForWrite(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.rows() == 1 && s.waitingForCapture(); },
                  [&] { s.f.sim.injectFault(QmvSimulator::Fault::Vanish); });
    s.script.when([&] { return s.dialog.btnRetry->isVisible(); }, [&] {
        s.f.sim.plugIn();
        s.dialog.btnRetry->click();
    });
    // Row 2 is the not-found event left by the pause; Escape then aborts the next capture wait.
    s.script.when([&] { return s.rows() == 2 && s.waitingForCapture(); },
                  [&] { QTest::keyClick(&s.dialog, Qt::Key_Escape); });
    s.script.when([&] { return s.rows() == 3 && s.waitingForCapture(); }, [&] {
        // Read before the press. "2" proves that neither event row advanced the unit number.
        lastCaption = s.dialog.gbxTransmitter->title();
        s.f.sim.press("0043");
    });
    s.script.when([&] { return s.waitingForWrite(); }, [&] { s.f.sim.press(); });
    s.finishAfter(4);
    s.script.run();

    QVERIFY(s.script.done());
    QCOMPARE(lastCaption, s.text("GROUP-TRANSMITTER_NN", {"2"}));
    QVERIFY(s.isEvent(1, s.f.text("COMMON", "MESSAGE-QMV_NOT_FOUND")));
    QVERIFY(s.isEvent(2, s.text("TEXT-ABORTED_BEFORE_ANSWER")));
    QCOMPARE(s.cell(3, Number), QStringLiteral("2"));
    QCOMPARE(s.logRows().size(), 2);
    QCOMPARE(s.dialog.lblAction->text(), s.text("LABEL-FINISHED_NN_NN", {"2", "0"}));
    // Two written, nothing failed: the pause and the abort count as nothing in the counter.
    QCOMPARE(s.counted(), s.counting("2", "0", "0"));
}

// The disk is full when the first transmitter's row is written: the transmitter is written with
// 0201 and shown as not in the log, and the series waits. Once the disk has room, Retry adds the
// row first, and the next transmitter gets 0202.
void WriteSeriesDialogTest::lostRowPausesTheSeriesUntilTheLogTakesIt()
{
    SeriesFixture s(2);
    s.countFrom(QStringLiteral("0201"));
    // A limit on file size, applied at the capture wait. With the limit at the log's current size,
    // the row added after the write cannot fit, and the message expected below carries the text of
    // `EFBIG`.
    FileSizeLimit limit;
    QString shownWhilePaused;
    s.script.when([&] { return s.waitingForCapture(); }, [&] { limit.set(QFileInfo(s.logPath).size()); });
    s.script.when([&] { return s.dialog.btnRetry->isVisible(); }, [&] {
        // Read while paused, before the limit is lifted: the written result is wrapped as not
        // logged.
        shownWhilePaused = s.cell(0, Written);
        limit.lift();
        // Return presses the default Retry, which adds the waiting row to the log before the
        // series goes on.
        QTest::keyClick(&s.dialog, Qt::Key_Return);
    });
    s.finishAfter(2);
    s.script.run();

    QVERIFY(s.script.done());
    const QString written = s.text("RESULT-WRITTEN");
    QCOMPARE(shownWhilePaused, s.text("RESULT-NN_NOT_LOGGED", {written}));
    QCOMPARE(s.f.messageTexts(), QStringList{s.text("MESSAGE-LOG_NOT_WRITTEN_NN_NN",
                                                    {s.logPath, QString::fromLocal8Bit(std::strerror(EFBIG))})});
    QCOMPARE(s.cell(0, Written), written);
    // The ID still advances to 0202 even though the first row had to wait for the log.
    QCOMPARE(s.cell(1, RadioId), QStringLiteral("0043 \u2192 0202"));
    const QList<QStringList> rows = s.logRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(ColRadioIdAfter), QStringLiteral("0x0201"));
    QCOMPARE(rows.at(1).at(ColRadioIdAfter), QStringLiteral("0x0202"));
    QCOMPARE(s.f.sim.transmitterId(0), QByteArray("0201"));
    QCOMPARE(s.f.sim.transmitterId(1), QByteArray("0202"));
}

// At the write prompt the transmitter that answered is shown with the ID it gets; pressed again
// later, it is asked about and keeps its ID. The log names the configuration file and its
// unsaved changes; the counter counts.
void WriteSeriesDialogTest::benchShowsTheTransmitterAndKnowsItAgain()
{
    SeriesFixture s(2);
    const QString configuration = s.folder.filePath(QStringLiteral("ward.vantiro"));
    // Works on a copy of the shipped configuration, so the load and the edit below never touch the
    // shipped file.
    QVERIFY(QFile::copy(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")), configuration));
    s.f.edit().Files().LoadConfiguration(configuration);
    // Changing a field after loading leaves unsaved changes, which the log must report as "yes".
    s.f.field("edtMaxNumberOfBursts")->setText(QStringLiteral("7"));
    s.f.sim.setAutoPressDelay(QmvSimulator::Never);
    s.countFrom(QStringLiteral("0100"));
    // Every message box is answered Yes, including the question about a transmitter that already
    // has its ID.
    s.f.answer = [](const QString &) { return QStringLiteral("BUTTON-YES"); };
    QStringList shown;
    // Records the transmitter label at each write prompt before pressing, so the label that is
    // checked is the one the user sees while deciding.
    const auto showAndPress = [&] {
        shown.append(s.dialog.lblTransmitter->text());
        s.f.sim.press();
    };
    s.script.when([&] { return s.waitingForCapture(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.waitingForWrite(); }, showAndPress);
    s.script.when([&] { return s.rows() == 1 && s.waitingForCapture(); }, [&] { s.f.sim.press("0043"); });
    s.script.when([&] { return s.waitingForWrite(); }, showAndPress);
    // Presses the transmitter that now carries 0100, that is the first transmitter once more.
    s.script.when([&] { return s.rows() == 2 && s.waitingForCapture(); }, [&] { s.f.sim.press("0100"); });
    s.script.when([&] { return s.waitingForWrite(); }, showAndPress);
    s.finishAfter(3);
    s.script.run();

    QVERIFY(s.script.done());
    const QString firmware = QStringLiteral("Standard transmitter (25) v2.1");
    const QString product = QStringLiteral("VANTIRO Push Button");
    QCOMPARE(shown, QStringList({s.text("LABEL-TRANSMITTER_NN_NN_NN_NN", {"0042 \u2192 0100", "100000", product, firmware}),
                                 s.text("LABEL-TRANSMITTER_NN_NN_NN_NN", {"0043 \u2192 0101", "100001", product, firmware}),
                                 s.text("LABEL-TRANSMITTER_NN_NN_NN_NN", {"0100", "100000", product, firmware})}));
    // The only message is the question answered Yes. Its last value is empty for this transmitter.
    QCOMPARE(s.f.messageTexts(), QStringList{s.text("MESSAGE-PROGRAM_AGAIN_NN_NN_NN_NN", {"100000", "0100", "0100", ""})});
    QCOMPARE(s.cell(2, Number), QStringLiteral("3"));
    QCOMPARE(s.cell(2, RadioId), QStringLiteral("0100"));
    QCOMPARE(s.f.sim.transmitterId(0), QByteArray("0100"));
    // Three units written, the repeated transmitter included.
    QCOMPARE(s.counted(), s.counting("3", "0", "0"));
    const QList<QStringList> rows = s.logRows();
    QCOMPARE(rows.size(), 3);
    // The ID given to the known transmitter is its own, 0x0100.
    QCOMPARE(rows.at(2).at(ColRadioIdGiven), QStringLiteral("0x0100"));
    QCOMPARE(rows.at(2).at(ColConfigurationFile), QFileInfo(configuration).absoluteFilePath());
    QCOMPARE(rows.at(2).at(ColUnsavedChanges), QStringLiteral("yes"));
    QVERIFY(rows.at(2).at(ColChecksum).startsWith(QStringLiteral("0x")));
}

// With read-back: the first transmitter keeps an old byte at 0x60 through its write, the second's
// read-back is aborted with Escape. Both are listed as written with the ID written, and the
// read-back's outcome apart.
void WriteSeriesDialogTest::readBackIsListedApartFromTheWrite()
{
    SeriesFixture s(2);
    s.f.sim.setAutoPressDelay(QmvSimulator::Never);
    s.countFrom(QStringLiteral("0300"));
    s.dialog.cbReadBack->setChecked(true);
    s.script.when([&] { return s.waitingForCapture(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.waitingForWrite(); }, [&] {
        s.f.sim.press();
        // Overwrites one byte right after the press, so the read-back that follows finds memory
        // that differs from what was written.
        s.f.sim.overwriteTransmitterMemory(0, MemoryMap::EquipmentType, QByteArray(1, '\x5A'));
    });
    // Only the first unit's read-back is pressed; the second one is aborted with Escape below.
    s.script.when([&] { return s.waitingForReadBack(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.rows() == 1 && s.waitingForCapture(); }, [&] { s.f.sim.press("0043"); });
    s.script.when([&] { return s.waitingForWrite(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.waitingForReadBack(); }, [&] { QTest::keyClick(&s.dialog, Qt::Key_Escape); });
    s.finishAfter(2);
    s.script.run();

    QVERIFY(s.script.done());
    for (int row = 0; row < 2; ++row)
        QCOMPARE(s.cell(row, Written), s.text("RESULT-WRITTEN"));
    QCOMPARE(s.cell(0, RadioId), QStringLiteral("0042 \u2192 0300"));
    // The read-back reports the offset of the first byte that differs.
    QCOMPARE(s.cell(0, ReadBack), s.text("RESULT-DIFFERS_AT_NN", {"0x60"}));
    QCOMPARE(s.cell(1, RadioId), QStringLiteral("0043 \u2192 0301"));
    QCOMPARE(s.cell(1, ReadBack),
             s.text("RESULT-NOT_VERIFIED_NN", {s.f.text("DEVICE", "MESSAGE-USER_ABORTED_READ_OPERATION")}));
    // Both units count as written and both as failed: a differing or aborted read-back counts as a
    // failure, not as verified.
    QCOMPARE(s.counted(), s.counting("2", "0", "2"));
    const QList<QStringList> rows = s.logRows();
    QCOMPARE(rows.size(), 2);
    // In the log the write and the read-back outcome sit in two adjacent columns.
    QCOMPARE(rows.at(0).mid(ColWrite, 2), QStringList({"written", "differs at 0x60"}));
    QCOMPARE(rows.at(1).mid(ColWrite, 2), QStringList({"written", "not verified: aborted"}));
    QCOMPARE(rows.at(1).at(ColRadioIdAfter), QStringLiteral("0x0301"));
}

void WriteSeriesDialogTest::configurationChecksumIsOfWhatASaveWrites_data()
{
    // `changed` says whether the editor holds an edit when the series runs.
    QTest::addColumn<bool>("changed");
    QTest::newRow("as loaded") << false;
    QTest::newRow("changed in the editor") << true;
}

// The log's configuration checksum is that of the file File > Save writes: the file as loaded when
// the editor holds no changes.
void WriteSeriesDialogTest::configurationChecksumIsOfWhatASaveWrites()
{
    QFETCH(bool, changed);
    SeriesFixture s(1);
    const QString configuration = s.folder.filePath(QStringLiteral("ward.vantiro"));
    QVERIFY(QFile::copy(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")), configuration));
    // Makes the copy writable by its owner, since the copy may keep the shipped file's permissions
    // and `Save` must be able to overwrite it.
    QFile::setPermissions(configuration, QFile::ReadOwner | QFile::WriteOwner);
    s.f.edit().Files().LoadConfiguration(configuration);
    const auto fileChecksum = [&configuration] {
        QFile file(configuration);
        return file.open(QIODevice::ReadOnly)
                   ? QStringLiteral("0x") + QString::number(Crc32(file.readAll()), 16).rightJustified(8, u'0').toUpper()
                   : QString();
    };
    const QString loaded = fileChecksum();
    if (changed)
        s.f.field("edtMaxNumberOfBursts")->setText(QStringLiteral("7"));
    s.f.sim.setAutoPressDelay(QmvSimulator::Never);
    s.script.when([&] { return s.waitingForCapture(); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.waitingForWrite(); }, [&] { s.f.sim.press(); });
    s.finishAfter(1);
    s.script.run();
    QVERIFY(s.script.done());

    // Saves only after the series, so the checksum in the log, taken earlier, is compared with the
    // bytes a save produces.
    s.f.edit().Files().Save();
    const QStringList row = s.logRows().value(0);
    QCOMPARE(row.value(ColUnsavedChanges), changed ? QStringLiteral("yes") : QStringLiteral("no"));
    QCOMPARE(row.value(ColConfigurationChecksum), fileChecksum());
    // Without edits a save must reproduce the loaded bytes; with the edit the bytes must differ.
    QCOMPARE(fileChecksum() == loaded, !changed);
}

void WriteSeriesDialogTest::plannedIdsShowTheNextLocation()
{
    SeriesFixture s(2);
    const QString plan = s.folder.filePath(QStringLiteral("plan.csv"));
    QFile file(plan);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A plan with a semicolon separator and IDs written with and without "0x"; both forms must be
    // read.
    file.write("Location;Radio ID\nHall;0x0A01\nRoom 1;0A02\n");
    file.close();
    s.dialog.rbPlannedIds->setChecked(true);
    s.dialog.edtPlanFile->setText(plan);
    QStringList next;
    // Reads the next-ID label at the first capture wait and again after the first row, before any
    // unit of that turn is written.
    s.script.when([&] { return s.waitingForCapture(); }, [&] { next.append(s.dialog.lblNextId->text()); });
    s.script.when([&] { return s.rows() == 1 && s.waitingForCapture(); }, [&] { next.append(s.dialog.lblNextId->text()); });
    // No Finish step: the plan of two entries ends the series by itself once both are used, which
    // the plan-complete message confirms.
    s.script.run();

    QVERIFY(s.script.done());
    // With planned IDs the location comes from the plan, so the field cannot be edited.
    QVERIFY(!s.dialog.edtLocation->isEnabled());
    QCOMPARE(next, QStringList({s.text("LABEL-NEXT_PLANNED_NN_NN", {"Hall", "0A01"}),
                                s.text("LABEL-NEXT_PLANNED_NN_NN", {"Room 1", "0A02"})}));
    QCOMPARE(s.f.messageTexts(), QStringList{s.text("MESSAGE-PLAN_COMPLETE")});
    QCOMPARE(s.cell(1, Location), QStringLiteral("Room 1"));
    const QList<QStringList> rows = s.logRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).mid(ColLocation, 1), QStringList{"Hall"});
    QCOMPARE(rows.at(1).at(ColRadioIdGiven), QStringLiteral("0x0A02"));
}

void WriteSeriesDialogTest::seriesDoesNotStartOnBadInput_data()
{
    QTest::addColumn<QString>("problem");
    // Each row names one way the input can be wrong. The test prepares only that fault and expects
    // exactly one message and no series.
    QTest::newRow("configuration not convertible") << "convert";
    QTest::newRow("log is a folder") << "folder";
    QTest::newRow("log of another program") << "foreign";
    QTest::newRow("log cut short") << "cut";
    QTest::newRow("start ID of two digits") << "start";
    QTest::newRow("site plan with a code twice") << "plan";
}

void WriteSeriesDialogTest::seriesDoesNotStartOnBadInput()
{
    QFETCH(QString, problem);
    SeriesFixture s(1);
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QString expected;
    if (problem == "convert") {
        // Two zero values make the form fail to convert into a configuration.
        s.f.field("edtMaxShortTx")->setText(QStringLiteral("0"));
        s.f.field("edtMaxLongTx")->setText(QStringLiteral("0"));
        expected = FormatText(s.f.text("DEVICE", "MESSAGE_ERROR_CONVERTING_FORM"), {"50"});
    } else if (problem == "folder") {
        // A folder under the log's name makes the log impossible to write, with the error text of
        // `EISDIR`.
        QVERIFY(QDir(s.folder.path()).mkdir(QStringLiteral("site.csv")));
        expected = s.text("MESSAGE-CANNOT_WRITE_LOG_NN_NN", {s.logPath, QString::fromLocal8Bit(std::strerror(EISDIR))});
    } else if (problem == "foreign") {
        write(s.logPath, "Name,Phone\r\n");
        expected = s.text("MESSAGE-NOT_A_SITE_LOG_NN", {s.logPath});
    } else if (problem == "cut") {
        // A valid header followed by a record that stops after four of its fields.
        write(s.logPath, Names().join(u',').toUtf8() + "\r\nt,r,0x0001,0x00");
        expected = s.text("MESSAGE-LOG_UNREADABLE_NN_NN", {s.logPath, s.text("TEXT-CUT_SHORT_NN", {"2"})});
    } else if (problem == "start") {
        s.countFrom(QStringLiteral("12"));
        expected = s.f.text("CHANGE_CODE", "MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS");
    } else {
        const QString plan = s.folder.filePath(QStringLiteral("plan.csv"));
        // The same ID written twice in two forms; the duplicate is reported in the normalised form
        // 0x0101.
        write(plan, "Hall,0101\nRoom,0x0101\n");
        s.dialog.rbPlannedIds->setChecked(true);
        s.dialog.edtPlanFile->setText(plan);
        expected = s.text("MESSAGE-PLAN_UNREADABLE_NN_NN", {plan, s.text("TEXT-DUPLICATE_RADIO_ID_NN_NN", {"2", "0x0101"})});
    }
    // Keeps the bytes of an existing log file so the test can prove that a refused start leaves it
    // untouched. No file yields an empty array.
    const QByteArray before = QFileInfo(s.logPath).isFile() ? [&] {
        QFile file(s.logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }() : QByteArray();

    s.script.run();

    QCOMPARE(s.f.messageTexts(), QStringList{expected});
    // No payload reached the QMV, so nothing was written to any transmitter.
    QVERIFY(s.f.sim.payloads().isEmpty());
    QVERIFY(!s.dialog.Running());
    QCOMPARE(s.rows(), 0);
    // A foreign or cut log must stay byte for byte as it was. The folder case has a directory at
    // the path and is not checked; in every other case no log may have been created.
    if (problem == "foreign" || problem == "cut") {
        QFile file(s.logPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    } else if (problem != "folder") {
        QVERIFY(!QFileInfo::exists(s.logPath));
    }
}

void WriteSeriesDialogTest::namesNotValidInTheEncodingAreRefused_data()
{
    QTest::addColumn<QString>("file");
    // `typed` puts the name into the field; otherwise the field stays empty and the name comes
    // from the file dialog.
    QTest::addColumn<bool>("typed");
    QTest::newRow("site log chosen") << "log" << false;
    QTest::newRow("site log typed") << "log" << true;
    QTest::newRow("site plan chosen") << "plan" << false;
}

// A file whose name holds a Latin-1 byte comes from the file dialog with a replacement character
// in its place, which names another file: the series does not start, and nothing is written
// under that name.
void WriteSeriesDialogTest::namesNotValidInTheEncodingAreRefused()
{
    QFETCH(QString, file);
    QFETCH(bool, typed);
    SeriesFixture s(1);
    const QByteArray content = file == "log" ? QByteArray() : QByteArray("Location,Radio ID\r\nHall,0x0A01\r\n");
    // Creates a file whose on-disk name holds the byte 0xE9. `seen` is the name as the program
    // receives it, with the replacement character, which is a different file.
    const Latin1NamedFile named(s.folder.path(), content, file == "log" ? "caf\xE9.csv" : "caf\xE9-plan.csv");
    QVERIFY(named.made());
    const QString seen = named.seen();
    QLineEdit *field = file == "log" ? s.dialog.edtLogFile : s.dialog.edtPlanFile;
    field->setText(typed ? seen : QString());
    if (file == "plan")
        s.dialog.rbPlannedIds->setChecked(true);
    QStringList chooserShown;
    // While the handler is in scope, message boxes get the home fixture's answer and any other
    // dialog is treated as a file dialog that selects `seen` and is accepted. Each such dialog's
    // object name is recorded.
    Modal::ScopedHandler chooser([&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            return s.f.home.answerBox(box);
        chooserShown.append(dialog.objectName());
        static_cast<QFileDialog &>(dialog).selectFile(seen);
        return int(QDialog::Accepted);
    });

    s.script.run();

    QCOMPARE(s.f.messageTexts(),
             QStringList{s.f.edit().State().LangIni.Format("FILE", "MESSAGE-FILE_NAME_NN_NOT_IN_ENCODING", {seen})});
    // When the name is typed no chooser may open; otherwise exactly the chooser for the log or for
    // the plan opens once.
    QCOMPARE(chooserShown, typed ? QStringList{} : QStringList{file == "log" ? "sdlgLogFile" : "odlgPlanFile"});
    // A refused chosen name must not be written into the field.
    QCOMPARE(field->text(), typed ? seen : QString());
    QVERIFY(!s.dialog.Running());
    QVERIFY(s.f.sim.payloads().isEmpty());
    // Nothing may appear under the replacement name, and the real file's content stays as created.
    QVERIFY(!QFileInfo::exists(seen));
    QCOMPARE(named.content(), content);
}

namespace {
// The series of one transmitter, written with 0201 while the site log cannot grow and finished
// in the pause that follows: its row waits for the log.
void LeaveRowWaiting(SeriesFixture &s, FileSizeLimit &limit)
{
    s.countFrom(QStringLiteral("0201"));
    // The limit is applied at the first capture wait, so the row added after the write of the only
    // transmitter cannot grow the log.
    s.script.when([&] { return s.waitingForCapture(); }, [&] { limit.set(QFileInfo(s.logPath).size()); });
    // Finish is clicked during the pause, instead of Retry, so the row stays waiting for the log.
    s.script.when([&] { return s.dialog.btnRetry->isVisible(); }, [&] { s.dialog.btnFinish->click(); });
    s.script.run();
    QVERIFY(s.script.done());
    QCOMPARE(s.f.sim.transmitterId(0), QByteArray("0201"));
    // Finishing with a pending row ends with a message that counts one waiting row for this log.
    QCOMPARE(s.f.messageTexts().constLast(), s.text("MESSAGE-ROWS_WAITING_NN_NN", {"1", s.logPath}));
    QVERIFY(s.logRows().isEmpty());
    // Cleared so the caller sees only the messages of its own steps.
    s.f.messages.clear();
}

// Answers each message box with the next COMMON button key; "" (and any box beyond the keys)
// closes it from its title bar.
void AnswerInTurn(SeriesFixture &s, QStringList &keys)
{
    // `keys` is captured by reference and consumed with `takeFirst`, so the caller's list must
    // outlive every message box. An empty list answers with an empty key.
    s.f.answer = [&keys](const QString &) { return keys.isEmpty() ? QString() : keys.takeFirst(); };
}
} // namespace

// Closing the dialog while a row waits for the log asks first, and stays unless told otherwise;
// Retry tries the log again, and closes once it took the row.
void WriteSeriesDialogTest::closingAsksAboutRowsTheLogStillLacks()
{
    SeriesFixture s(1);
    FileSizeLimit limit;
    LeaveRowWaiting(s, limit);
    const QString question = s.text("MESSAGE-CLOSE_WITH_ROWS_WAITING_NN_NN", {"1", s.logPath});
    // Keys in turn: the title bar and then Cancel keep the dialog for `close` and Escape. For
    // `btnClose`, Retry fails on the full disk, OK closes the error, and the title bar keeps the
    // dialog. After `lift`, Retry succeeds and the dialog closes.
    QStringList keys{"", "BUTTON-CANCEL", "BUTTON-RETRY", "BUTTON-OK", "", "BUTTON-RETRY"};
    AnswerInTurn(s, keys);

    s.dialog.close();
    QTest::keyClick(&s.dialog, Qt::Key_Escape);
    QVERIFY(s.dialog.isVisible());
    QCOMPARE(s.f.messageTexts(), QStringList({question, question}));
    // The question offers Cancel, Retry and Ignore.
    QCOMPARE(s.f.messages.constFirst().buttons,
             QStringList({s.f.text("COMMON", "BUTTON-CANCEL"), s.f.text("COMMON", "BUTTON-RETRY"),
                          s.f.text("COMMON", "BUTTON-IGNORE")}));

    // The disk is still full.
    s.f.messages.clear();
    s.dialog.btnClose->click();
    QVERIFY(s.dialog.isVisible());
    QCOMPARE(s.f.messageTexts(), QStringList({question, s.text("MESSAGE-CANNOT_WRITE_LOG_NN_NN",
                                                            {s.logPath, QString::fromLocal8Bit(std::strerror(EFBIG))}),
                                              question}));
    QVERIFY(s.logRows().isEmpty());

    limit.lift();
    s.f.messages.clear();
    s.dialog.btnClose->click();
    // With room on the disk, one question answered Retry writes the row and closes the dialog.
    QCOMPARE(s.f.messageTexts(), QStringList{question});
    QVERIFY(!s.dialog.isVisible());
    const QList<QStringList> rows = s.logRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(ColRadioIdAfter), QStringLiteral("0x0201"));

    // Nothing waits any more: no question.
    s.f.messages.clear();
    s.dialog.show();
    // With no row waiting, closing must not ask at all.
    s.dialog.close();
    QVERIFY(s.f.messages.isEmpty());
}

// Quitting the programmer while a row waits (the dialog closed all the same) asks too: closed
// from its title bar, the question keeps the programmer running; Ignore quits without the row.
void WriteSeriesDialogTest::quittingAsksAboutRowsTheLogStillLacks()
{
    SeriesFixture s(1);
    FileSizeLimit limit;
    LeaveRowWaiting(s, limit);
    limit.lift();
    const QString question = s.text("MESSAGE-CLOSE_WITH_ROWS_WAITING_NN_NN", {"1", s.logPath});
    // Ignore closes the dialog with the row still pending. The title bar answer keeps the editor
    // open when it is closed. Ignore on File > Exit quits.
    QStringList keys{"BUTTON-IGNORE", "", "BUTTON-IGNORE"};
    AnswerInTurn(s, keys);
    s.dialog.close();
    // The dialog is gone after Ignore, but the row still waits, so the editor asks again when
    // quitting.
    QVERIFY(!s.dialog.isVisible());

    QVERIFY(!s.f.edit().close());
    QVERIFY(s.f.edit().isVisible());
    s.f.edit().findChild<QAction *>(QStringLiteral("mnuFileExit"))->trigger();
    QVERIFY(!s.f.edit().isVisible());
    QCOMPARE(s.f.messageTexts(), QStringList({question, question, question}));
    // The limit was lifted, yet the log stays empty because Ignore drops the row instead of
    // writing it.
    QVERIFY(s.logRows().isEmpty());
}

void WriteSeriesDialogTest::startIdRefusesZeroAndAnyAsTyped()
{
    SeriesFixture s(0);
    // With no transmitters the start ID field stays disabled until assigned IDs are chosen.
    QVERIFY(!s.dialog.edtStartId->isEnabled());
    s.dialog.rbAssignIds->setChecked(true);
    const QString range = FormatText(s.f.text("COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"), {"0001", "FFFE"});
    // Both ends outside 0001–FFFE give the range message and leave the field empty.
    for (const char *typed : {"0000", "ffff"}) {
        s.f.messages.clear();
        QTest::keyClicks(s.dialog.edtStartId, QString::fromLatin1(typed));
        QCOMPARE(s.f.messageTexts(), QStringList{range});
        QCOMPARE(s.dialog.edtStartId->text(), QString());
    }
    s.f.messages.clear();
    // "g" is refused and letters are upper-cased: "0g0a1" becomes "00A1" without any message.
    QTest::keyClicks(s.dialog.edtStartId, QStringLiteral("0g0a1"));
    QCOMPARE(s.dialog.edtStartId->text(), QStringLiteral("00A1"));
    QVERIFY(s.f.messages.isEmpty());
}

void WriteSeriesDialogTest::menuAndDialogFollowTheLanguageAndFitIt()
{
    SeriesFixture s(0);
    s.dialog.hide();
    auto *item = s.f.edit().findChild<QAction *>(QStringLiteral("mnuCommWriteSeries"));
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    item->trigger();
    // Triggering the menu item opens the series dialog, recorded by its object name.
    QCOMPARE(s.f.otherDialogs, QStringList{"frmWriteSeries"});

    QAction *german = nullptr;
    // Finds the German language action by its menu text, without relying on its object name beyond
    // the "Language_" prefix.
    for (QAction *action : s.f.edit().findChildren<QAction *>())
        if (action->objectName().startsWith(QLatin1String("Language_")) && action->text().contains(QLatin1String("Deutsch")))
            german = action;
    QVERIFY(german);
    german->trigger();
    ListIni deutsch;
    // The shipped German file is loaded separately, so the expected texts come from the file and
    // not from the running program.
    deutsch.LoadLanguageFile(EditorFixture::shippedFile(QStringLiteral("Deutsch-1031.lang")));
    const auto text = [&deutsch](const char *key) { return deutsch.GetText(QStringLiteral("WRITE_SERIES"), QLatin1String(key)); };
    QCOMPARE(item->text(), text("MENU-WRITE_SERIES"));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));

    s.dialog.show();
    QCOMPARE(s.dialog.windowTitle(), text("TITLE-WRITE_SERIES"));
    QCOMPARE(s.dialog.rbPlannedIds->text(), text("RADIO-PLANNED_IDS"));
    QCOMPARE(s.dialog.lvUnits->headerItem()->text(ReadBack), text("COLUMN-VERIFICATION"));
    QCOMPARE(s.dialog.btnFinish->text(), text("BUTTON-FINISH"));
    // Before any unit the time field shows an en dash instead of a time.
    QCOMPARE(s.dialog.lblCounter->text(), FormatText(text("LABEL-COUNTER_NN_NN_NN_NN"), {"0", "0", "0", "\u2013"}));
    // Retry and Finish from the keyboard.
    QCOMPARE(s.dialog.btnRetry->shortcut(), QKeySequence(Qt::ALT | Qt::Key_W));
    QCOMPARE(s.dialog.btnFinish->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
    // The name of the first control that cuts its text off, once the layouts have settled.
    const auto clipped = [&s]() -> QString {
        for (QWidget *control : s.dialog.findChildren<QWidget *>()) {
            // `lblAction` is skipped, so only the other visible controls are checked.
            if (!control->isVisible() || control == s.dialog.lblAction)
                continue;
            const bool text = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLabel *>(control);
            auto *group = qobject_cast<QGroupBox *>(control);
            // Buttons and labels count as cut off when they are narrower than their size hint.
            // Group boxes count when their title does not fit their width.
            if ((text && control->width() < control->sizeHint().width())
                || (group && group->width() <= group->fontMetrics().horizontalAdvance(group->title())))
                return control->objectName();
        }
        return {};
    };
    // Repeated until the layouts have settled after the language change and the show.
    QTRY_COMPARE(clipped(), QString());
    // The dialog must stay within 1024 pixels of width in German.
    QVERIFY(s.dialog.width() <= 1024);
}

// A translation written before the series existed: the menu item and the dialog show the English
// file's texts, not the undefined-text marker.
void WriteSeriesDialogTest::translationWithoutSeriesTextsShowsTheEnglishOnes()
{
    SeriesFixture s(0);
    QFile shipped(EditorFixture::shippedFile(QStringLiteral("Deutsch-1031.lang")));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray older = shipped.readAll();
    const qsizetype section = older.indexOf("[WRITE_SERIES]");
    // Cuts from the section header up to the newline before the next section header, leaving the
    // other sections of the translation in place.
    older.remove(section, older.indexOf("\n[", section + 1) - section);
    const QString path = s.folder.filePath(QStringLiteral("Older-1031.lang"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(older);
    file.close();

    s.f.edit().ApplyLanguage(path);
    auto *item = s.f.edit().findChild<QAction *>(QStringLiteral("mnuCommWriteSeries"));
    ListIni english;
    english.LoadLanguageFile(EditorFixture::shippedFile(QStringLiteral("English-1033.lang")));
    QCOMPARE(item->text(), english.GetText(QStringLiteral("WRITE_SERIES"), QStringLiteral("MENU-WRITE_SERIES")));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    // Hidden and shown again so the dialog takes up the newly applied language.
    s.dialog.hide();
    s.dialog.show();
    QCOMPARE(s.dialog.btnStart->text(), english.GetText(QStringLiteral("WRITE_SERIES"), QStringLiteral("BUTTON-START")));
    // Texts outside WRITE_SERIES still come from the translation; only the missing section falls
    // back to English.
    QCOMPARE(s.dialog.btnClose->text(), s.f.text("COMMON", "BUTTON-CLOSE"));  // still the translation's
}

// Two transmitters in qmv-sim, each pressed in turn; given IDs and a read-back over the real
// serial path.
void WriteSeriesDialogTest::seriesOverTheSerialPort()
{
    QTemporaryDir folder;
    // The simulator presses each transmitter by itself, so the script has no press steps.
    QStringList arguments{"--auto-press", "0.05"};
    for (const QByteArray id : {"0042", "0043"}) {
        const QString path = folder.filePath(QString::fromLatin1(id) + QStringLiteral(".vantiro"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SeriesTransmitter(id, id.toInt(nullptr, 16)));
        arguments << "--transmitter" << path;
    }
    const QString port = m_simulator.start(arguments);
    QVERIFY2(!port.isEmpty(), qPrintable(m_simulator.error()));
    // The port is handed over through the environment; `cleanup` removes the variable again.
    qputenv(QmvPortVariable, port.toLocal8Bit());

    SeriesFixture s(0);
    // Replaces the in-process link with the serial transport, so the series runs over the
    // simulator's port.
    s.f.edit().State().Link.factory = &MakeSerialQmvTransport;
    s.countFrom(QStringLiteral("0A00"));
    s.dialog.cbReadBack->setChecked(true);
    QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 1"));
    // Types the second location only once the first unit's row is listed, since the field is
    // cleared when a unit takes its location.
    s.script.when([&] { return s.rows() == 1; }, [&] { QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 2")); });
    s.finishAfter(2);
    s.script.run();

    QVERIFY(s.script.done());
    const QList<QStringList> rows = s.logRows();
    QCOMPARE(rows.size(), 2);
    // Three adjacent log columns starting at the result column: the result, the ID before and the
    // ID after.
    QCOMPARE(rows.at(0).mid(ColResult, 3), QStringList({"written, verified", "0x0042", "0x0A00"}));
    QCOMPARE(rows.at(0).at(ColLocation), QStringLiteral("Room 1"));
    QCOMPARE(rows.at(1).mid(ColResult, 3), QStringList({"written, verified", "0x0043", "0x0A01"}));
    QCOMPARE(rows.at(1).at(ColLocation), QStringLiteral("Room 2"));
    QCOMPARE(s.cell(1, ReadBack), s.text("RESULT-VERIFIED"));
    QVERIFY(s.f.messages.isEmpty());
    // As with the in-process QMV, finishing must close the serial link and stop polling.
    QVERIFY(s.f.linkClosedAndPollingStopped());
}

QTEST_MAIN(WriteSeriesDialogTest)
#include "tst_writeseriesdialog.moc"
