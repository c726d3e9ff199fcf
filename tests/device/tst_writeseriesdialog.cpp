// The series dialog of the running program: its own waits with the real poll timer, the in-process
// QMV with several transmitters, and once the real serial path with qmv-sim.
#include "devicefixture.h"

#include "lang/textformat.h"
#include "link/serialtransport.h"
#include "sim/qmvsimprocess.h"
#include "ui/frmwriteseries.h"
#include "series/sitelog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

// A series runs inside the Start button's click, so a test acts on it from steps: each runs once
// its condition holds, in order, checked every few milliseconds. A series that outlives the
// limit is finished and the script counts as failed.
class Script : public QObject
{
public:
    // Conditions are checked only every 5 ms, so each one must stay true at least that long, like
    // a prompt that stays up while its wait runs.
    static constexpr std::chrono::milliseconds TickInterval{5};
    static constexpr std::chrono::seconds Limit{30};

    // Both timers fire only because the series handles events while it waits inside Start's click.
    Script(TfrmWriteSeries &dialog) : m_dialog(dialog)
    {
        connect(&m_timer, &QTimer::timeout, this, &Script::tick);
        m_limit.setSingleShot(true);
        // On the limit, Finish is clicked and limitReached is set. done then reports failure even
        // if every step ran.
        connect(&m_limit, &QTimer::timeout, this, [this] {
            limitReached = true;
            m_dialog.btnFinish->click();
        });
    }

    void when(std::function<bool()> condition, std::function<void()> action)
    {
        m_steps.append({std::move(condition), std::move(action)});
    }

    // Clicks Start and returns when the series has ended.
    void run()
    {
        // The timers start before the click, because the click returns only once the series has
        // ended.
        m_timer.start(TickInterval);
        m_limit.start(Limit);
        m_dialog.btnStart->click();
        m_timer.stop();
        m_limit.stop();
    }

    // Every step ran and the limit never fired.
    bool done() const { return m_steps.isEmpty() && !limitReached; }
    bool limitReached = false;

private:
    void tick()
    {
        // m_busy blocks re-entry. An action that handles events, such as a key click, could
        // otherwise let a nested tick run the next step inside this one. Only the first step is
        // checked, so steps run strictly in order.
        if (m_busy || m_steps.isEmpty() || !m_steps.constFirst().first())
            return;
        m_busy = true;
        // The step is taken off the list before its action runs, so a nested tick never sees it
        // again.
        m_steps.takeFirst().second();
        m_busy = false;
    }

    TfrmWriteSeries &m_dialog;
    QList<std::pair<std::function<bool()>, std::function<void()>>> m_steps;
    QTimer m_timer;
    QTimer m_limit;
    bool m_busy = false;
};

// Member order matters: dialog comes from the first member, logPath from folder, and script needs
// dialog.
struct SeriesFixture
{
    DeviceFixture f;
    TfrmWriteSeries &dialog = f.edit().WriteSeriesDialog();
    QTemporaryDir folder;
    QString logPath = folder.filePath(QStringLiteral("site.csv"));
    Script script{dialog};

    explicit SeriesFixture(int transmitters)
    {
        for (int n = 0; n < transmitters; ++n)
            f.addTransmitter(DeviceFixture::transmitterImage(QByteArray::number(0x42 + n, 16).rightJustified(4, '0'), 25));
        dialog.show();
        // The log path is set before any step, so every series writes into the temporary folder.
        dialog.edtLogFile->setText(logPath);
    }

    // A wait of the series runs and asks for this press.
    bool waitingFor(const char *key)
    {
        // An enabled abort-unit button means a wait is running, and the prompt text tells which of
        // the two waits it is.
        return dialog.btnAbortUnit->isEnabled() && dialog.lblAction->text() == f.text("DEVICE", key);
    }
    int rows() const { return dialog.lvUnits->topLevelItemCount(); }
    QString cell(int row, int column) const { return dialog.lvUnits->topLevelItem(row)->text(column); }
    void finishAfter(int units)
    {
        // Finish is queued as the last step, so it runs only after all earlier steps and once the
        // list holds that many rows.
        script.when([this, units] { return rows() == units; }, [this] { dialog.btnFinish->click(); });
    }

    QList<QStringList> logLines() const
    {
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> lines = SiteLog::ParseCsv(QString::fromUtf8(file.readAll()));
        // The header row is dropped when present, so index 0 is the first unit's line.
        if (!lines.isEmpty() && lines.first() == SiteLog::Header)
            lines.removeFirst();
        return lines;
    }
};

constexpr int Result = TfrmWriteSeries::ColResult;
constexpr int RadioId = TfrmWriteSeries::ColRadioId;
constexpr int Location = TfrmWriteSeries::ColLocation;

} // namespace

class WriteSeriesDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void unitsFollowEachOtherAndEscapeAbortsOnlyOne();
    void vanishedQmvPausesTheSeriesUntilRetry();
    void fullDiskStopsTheSeriesNamingTheLog();
    void seriesDoesNotStartOnBadInput_data();
    void seriesDoesNotStartOnBadInput();
    void startIdRefusesZeroAndAnyAsTyped();
    void menuAndDialogFollowTheLanguageAndFitIt();
    void translationWithoutSeriesTextsShowsTheEnglishOnes();
    void seriesOverTheSerialPort();

private:
    QmvSimProcess m_simulator;
};

void WriteSeriesDialogTest::cleanup()
{
    qunsetenv(QmvPortVariable);
    m_simulator.stop();
}

// Three presses of the first button: the first transmitter gets the configuration and a new ID,
// the next unit is aborted with Escape before any transmitter answered, the second transmitter
// is the third unit. Locations are typed ahead while a unit waits.
void WriteSeriesDialogTest::unitsFollowEachOtherAndEscapeAbortsOnlyOne()
{
    SeriesFixture s(2);
    // Auto-press is off, so every press comes from a step.
    s.f.sim.setAutoPressDelay(QmvSimulator::Never);
    s.dialog.rbAssignIds->setChecked(true);
    QTest::keyClicks(s.dialog.edtStartId, QStringLiteral("0100"));
    QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 12, bed 2"));
    QString locationDuringWrite = QStringLiteral("<not seen>");

    // The first unit takes a capture press and then a write press. During the write wait the
    // location field is already empty, and Room 14 typed there goes to the next unit.
    s.script.when([&] { return s.waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE"); }, [&] { s.f.sim.press(); });
    s.script.when([&] { return s.waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION"); }, [&] {
        locationDuringWrite = s.dialog.edtLocation->text();
        QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 14"));
        s.f.sim.press();
    });
    // rows() == 1 tells this capture wait apart from the first unit's. Escape ends only this unit,
    // which shows as an aborted ID read.
    s.script.when([&] { return s.rows() == 1 && s.waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE"); },
                  [&] { QTest::keyClick(&s.dialog, Qt::Key_Escape); });
    s.script.when([&] { return s.rows() == 2 && s.waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_GET_CODE"); },
                  [&] { s.f.sim.press("0043"); });
    s.script.when([&] { return s.waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION"); }, [&] { s.f.sim.press(); });
    s.finishAfter(3);
    s.script.run();

    QVERIFY(s.script.done());
    // The location field has been emptied by the time the unit writes.
    QCOMPARE(locationDuringWrite, QString());
    QCOMPARE(s.rows(), 3);
    // The ID cell shows the ID before, an arrow, and the ID after.
    QCOMPARE(s.cell(0, RadioId), QStringLiteral("0042 \u2192 0100"));
    QCOMPARE(s.cell(0, Location), QStringLiteral("Room 12, bed 2"));
    QCOMPARE(s.cell(0, Result), s.f.text("DEVICE", "MESSAGE-WRITE_COMPLETE"));
    // The aborted unit found no transmitter, so it has no ID cell and no log line.
    QCOMPARE(s.cell(1, RadioId), QString());
    QCOMPARE(s.cell(1, Result), s.f.text("DEVICE", "MESSAGE-USER_ABORT_DEVICE_ID_CODE_READ_OPERATION"));
    QCOMPARE(s.cell(2, RadioId), QStringLiteral("0043 \u2192 0101"));
    QCOMPARE(s.cell(2, Location), QStringLiteral("Room 14"));
    QCOMPARE(s.f.sim.transmitterId(0), QByteArray("0100"));
    QCOMPARE(s.f.sim.transmitterId(1), QByteArray("0101"));

    // Only units with a transmitter are logged.
    const QList<QStringList> lines = s.logLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).mid(2, 2), QStringList({"0x0042", "0x0100"}));
    QCOMPARE(lines.at(0).at(8), QStringLiteral("Room 12, bed 2"));
    QCOMPARE(lines.at(1).mid(2, 2), QStringList({"0x0043", "0x0101"}));

    QVERIFY(!s.dialog.Running());
    // The finished label is filled with 2 and 1 after two written units and one aborted unit.
    QCOMPARE(s.dialog.lblAction->text(), FormatText(s.f.text("WRITE_SERIES", "LABEL-FINISHED_NN_NN"), {"2", "1"}));
    QVERIFY(s.dialog.btnStart->isEnabled());
    QVERIFY(s.f.messages.isEmpty());
    QVERIFY(s.f.linkClosedAndPollingStopped());
}

// The QMV is unplugged while the first unit waits for its write: the unit fails with the
// QMV-not-found text, the series waits, and Retry goes on once the QMV is back.
void WriteSeriesDialogTest::vanishedQmvPausesTheSeriesUntilRetry()
{
    // No presses are scripted here. The simulator presses on its own, as the fixture sets it up.
    SeriesFixture s(2);
    QString pausedText;
    s.script.when([&] { return s.waitingFor("LABEL-PRESS_DEVICE_BUTTON_TO_WRITE_CONFIGURATION"); },
                  [&] { s.f.sim.injectFault(QmvSimulator::Fault::Vanish); });
    // Retry is visible only while the series is paused. The QMV is plugged back in before Retry is
    // clicked.
    s.script.when([&] { return s.dialog.btnRetry->isVisible(); }, [&] {
        pausedText = s.dialog.lblAction->text();
        s.f.sim.plugIn();
        s.dialog.btnRetry->click();
    });
    s.finishAfter(2);
    s.script.run();

    QVERIFY(s.script.done());
    const QString notFound = s.f.text("COMMON", "MESSAGE-QMV_NOT_FOUND");
    // The paused label starts with the QMV-not-found text and may carry more after it.
    QVERIFY2(pausedText.startsWith(notFound), qPrintable(pausedText));
    QCOMPARE(s.cell(0, Result), notFound);
    // The failed unit shows only its ID before, because nothing new was written.
    QCOMPARE(s.cell(0, RadioId), QStringLiteral("0042"));
    QCOMPARE(s.cell(1, Result), s.f.text("DEVICE", "MESSAGE-WRITE_COMPLETE"));
    const QList<QStringList> lines = s.logLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).at(1), notFound);
    QVERIFY(!s.dialog.btnRetry->isVisible());
    QVERIFY(s.f.messages.isEmpty());
}

// The disk is full once the first transmitter's line is in the log: the second transmitter is
// written, its line cannot be, and the series stops there with the log's name and the reason.
void WriteSeriesDialogTest::fullDiskStopsTheSeriesNamingTheLog()
{
    // There are three transmitters, but the series stops after two rows.
    SeriesFixture s(3);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    s.script.when([&] { return s.rows() == 1; }, [&] {
        rlimit full = saved;
        // The limit equals the log's size after the first line, so any byte of the next line goes
        // past it. SIGXFSZ is ignored above, so the write fails with EFBIG instead of ending the
        // process.
        full.rlim_cur = static_cast<rlim_t>(QFileInfo(s.logPath).size());
        setrlimit(RLIMIT_FSIZE, &full);
    });
    s.script.run();
    // The limit is restored before any check can return early.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(s.script.done());
    // Exactly one message, naming the log path and the system text for EFBIG.
    QCOMPARE(s.f.messageTexts(), QStringList{FormatText(s.f.text("WRITE_SERIES", "MESSAGE-CANNOT_WRITE_LOG_NN_NN"),
                                                        {s.logPath, QString::fromLocal8Bit(std::strerror(EFBIG))})});
    QCOMPARE(s.rows(), 2);
    QCOMPARE(s.logLines().size(), 1);
    QVERIFY(!s.dialog.Running());
    // The third transmitter was never written: its memory still equals a fresh image.
    QCOMPARE(s.f.sim.transmitterMemory(2), DeviceFixture::transmitterImage("0044", 25));
}

void WriteSeriesDialogTest::seriesDoesNotStartOnBadInput_data()
{
    QTest::addColumn<QString>("problem");
    QTest::newRow("configuration not convertible") << "convert";
    QTest::newRow("log is a folder") << "folder";
    QTest::newRow("log of another program") << "foreign";
    QTest::newRow("start ID of two digits") << "start";
}

void WriteSeriesDialogTest::seriesDoesNotStartOnBadInput()
{
    QFETCH(QString, problem);
    SeriesFixture s(1);
    QString expected;
    if (problem == "convert") {
        // Setting both maximum-count fields to 0 makes the configuration fail to convert.
        s.f.field("edtMaxShortTx")->setText(QStringLiteral("0"));
        s.f.field("edtMaxLongTx")->setText(QStringLiteral("0"));
        expected = FormatText(s.f.text("DEVICE", "MESSAGE_ERROR_CONVERTING_FORM"), {"50"});
    } else if (problem == "folder") {
        // A folder in the log's place makes opening fail with EISDIR.
        QVERIFY(QDir(s.folder.path()).mkdir(QStringLiteral("site.csv")));
        expected = FormatText(s.f.text("WRITE_SERIES", "MESSAGE-CANNOT_WRITE_LOG_NN_NN"),
                              {s.logPath, QString::fromLocal8Bit(std::strerror(EISDIR))});
    } else if (problem == "foreign") {
        QFile other(s.logPath);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("Name,Phone\r\n");
        other.close();
        expected = FormatText(s.f.text("WRITE_SERIES", "MESSAGE-NOT_A_SITE_LOG_NN"), {s.logPath});
    } else {
        s.dialog.rbAssignIds->setChecked(true);
        QTest::keyClicks(s.dialog.edtStartId, QStringLiteral("12"));
        expected = s.f.text("CHANGE_CODE", "MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS");
    }

    s.script.run();

    QCOMPARE(s.f.messageTexts(), QStringList{expected});
    // No payload reached the simulator and no row appeared, so every check runs before any QMV
    // traffic.
    QVERIFY(s.f.sim.payloads().isEmpty());
    QVERIFY(!s.dialog.Running());
    QCOMPARE(s.rows(), 0);
    // Only the folder and foreign cases had a file at the log path beforehand. The other cases
    // must not create one.
    QVERIFY(problem == "folder" || problem == "foreign" || !QFileInfo::exists(s.logPath));
}

void WriteSeriesDialogTest::startIdRefusesZeroAndAnyAsTyped()
{
    SeriesFixture s(0);
    // The start ID field stays disabled until assigning IDs is chosen.
    QVERIFY(!s.dialog.edtStartId->isEnabled());
    s.dialog.rbAssignIds->setChecked(true);
    const QString range = FormatText(s.f.text("COMMON", "MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"), {"0001", "FFFE"});
    // 0000 and FFFF are refused as soon as they are typed: the range message appears and the field
    // empties again.
    for (const char *typed : {"0000", "ffff"}) {
        s.f.messages.clear();
        QTest::keyClicks(s.dialog.edtStartId, QString::fromLatin1(typed));
        QCOMPARE(s.f.messageTexts(), QStringList{range});
        QCOMPARE(s.dialog.edtStartId->text(), QString());
    }
    s.f.messages.clear();
    // Non-hex keys are dropped and letters are upper-cased. In 0g0a1 the g is dropped and a
    // becomes A, giving 00A1.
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
    // Triggering the menu item opens the series dialog, which is recorded by its object name.
    QCOMPARE(s.f.otherDialogs, QStringList{"frmWriteSeries"});

    QAction *german = nullptr;
    for (QAction *action : s.f.edit().findChildren<QAction *>())
        if (action->objectName().startsWith(QLatin1String("Language_")) && action->text().contains(QLatin1String("Deutsch")))
            german = action;
    QVERIFY(german);
    german->trigger();
    ListIni deutsch;
    // The expected texts are read straight from the shipped German file.
    deutsch.LoadLanguageFile(EditorFixture::shippedFile(QStringLiteral("Deutsch-1031.lang")));
    const auto text = [&deutsch](const char *key) { return deutsch.GetText(QStringLiteral("WRITE_SERIES"), QLatin1String(key)); };
    QCOMPARE(item->text(), text("MENU-WRITE_SERIES"));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));

    s.dialog.show();
    QCOMPARE(s.dialog.windowTitle(), text("TITLE-WRITE_SERIES"));
    QCOMPARE(s.dialog.rbAssignIds->text(), text("RADIO-ASSIGN_IDS"));
    QCOMPARE(s.dialog.lvUnits->headerItem()->text(Result), text("COLUMN-RESULT"));
    QCOMPARE(s.dialog.btnFinish->text(), text("BUTTON-FINISH"));
    // The name of the first control that cuts its text off, once the layouts have settled.
    const auto clipped = [&s]() -> QString {
        for (QWidget *control : s.dialog.findChildren<QWidget *>()) {
            if (!control->isVisible() || control == s.dialog.lblAction)
                continue;
            const bool text = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLabel *>(control);
            auto *group = qobject_cast<QGroupBox *>(control);
            // Buttons and labels count as clipped when narrower than their size hint, and group
            // boxes when no wider than their title.
            if ((text && control->width() < control->sizeHint().width())
                || (group && group->width() <= group->fontMetrics().horizontalAdvance(group->title())))
                return control->objectName();
        }
        return {};
    };
    // QTRY_COMPARE keeps handling events and retrying, since layouts settle some time after the
    // language change and the show.
    QTRY_COMPARE(clipped(), QString());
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
    // Cuts the text from the [WRITE_SERIES] header up to the start of the next section, leaving
    // the rest of the translation as it was.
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
    // The dialog is shown again after the language change, and only then are its texts read.
    s.dialog.hide();
    s.dialog.show();
    QCOMPARE(s.dialog.btnStart->text(), english.GetText(QStringLiteral("WRITE_SERIES"), QStringLiteral("BUTTON-START")));
    QCOMPARE(s.dialog.btnClose->text(), s.f.text("COMMON", "BUTTON-CLOSE"));  // still the translation's
}

// Two transmitters in qmv-sim, each pressed in turn; assigned IDs and a read-back over the real
// serial path.
void WriteSeriesDialogTest::seriesOverTheSerialPort()
{
    QTemporaryDir folder;
    // Each --transmitter argument is an image file written from the fixture and named after its
    // ID.
    QStringList arguments{"--auto-press", "0.05"};
    for (const QByteArray id : {"0042", "0043"}) {
        const QString path = folder.filePath(QString::fromLatin1(id) + QStringLiteral(".vantiro"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DeviceFixture::transmitterImage(id, 25));
        arguments << "--transmitter" << path;
    }
    const QString port = m_simulator.start(arguments);
    QVERIFY2(!port.isEmpty(), qPrintable(m_simulator.error()));
    // cleanup unsets this variable and stops the simulator after every test function, whether it
    // passed or not.
    qputenv(QmvPortVariable, port.toLocal8Bit());

    SeriesFixture s(0);
    // Switches the link from the in-process simulator to the serial transport.
    s.f.edit().State().Link.factory = &MakeSerialQmvTransport;
    s.dialog.rbAssignIds->setChecked(true);
    QTest::keyClicks(s.dialog.edtStartId, QStringLiteral("0A00"));
    s.dialog.cbReadBack->setChecked(true);
    QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 1"));
    // Room 2 is typed once the first row appears, so it goes to the second unit.
    s.script.when([&] { return s.rows() == 1; }, [&] { QTest::keyClicks(s.dialog.edtLocation, QStringLiteral("Room 2")); });
    s.finishAfter(2);
    s.script.run();

    QVERIFY(s.script.done());
    const QString verified = s.f.text("WRITE_SERIES", "RESULT-WRITTEN_AND_VERIFIED");
    const QList<QStringList> lines = s.logLines();
    QCOMPARE(lines.size(), 2);
    // Both units are read back over the serial path and get IDs counting up from 0A00.
    QCOMPARE(lines.at(0).mid(1, 3), QStringList({verified, "0x0042", "0x0A00"}));
    QCOMPARE(lines.at(0).at(8), QStringLiteral("Room 1"));
    QCOMPARE(lines.at(1).mid(1, 3), QStringList({verified, "0x0043", "0x0A01"}));
    QCOMPARE(lines.at(1).at(8), QStringLiteral("Room 2"));
    QVERIFY(s.f.messages.isEmpty());
    QVERIFY(s.f.linkClosedAndPollingStopped());
}

QTEST_MAIN(WriteSeriesDialogTest)
#include "tst_writeseriesdialog.moc"
