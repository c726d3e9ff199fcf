// Every front end of a series keeps one contract with the round: it waits for the transmitter as
// the polls say, asks its user about every transmitter the site log knows and gives the user's
// answer, holds the round at a pause until its user retries or finishes, and ends the round when
// its user finishes. The engine relies on nothing else, whichever front end runs it: the window's
// Write series dialog or the terminal of vantiro-cli series.
#include "cli/interruption.h"
#include "cli/seriesterminal.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "link/qmvlink.h"
#include "model/radioid.h"
#include "series/csv.h"
#include "series/sitelog.h"
#include "sim/qmvsimulator.h"
#include "tests/series/seriesfixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

constexpr std::uint16_t FirstId = 0x0100;

// A front end with a series to run, and its user: the answers to the questions about transmitters
// the log knows and to the pauses, what happens at a pause before the answer, and when the user
// finishes.
class FrontEndUnderTest
{
public:
    virtual ~FrontEndUnderTest() = default;
    virtual QmvSimulator &Sim() = 0;
    // Runs a series counting up from FirstId into the site log at logPath, until it ends.
    virtual void Run(const QString &logPath) = 0;

    QList<bool> againAnswers;  // in turn; yes: program it again
    QList<bool> pauseAnswers;  // in turn; true: Retry, false: Finish
    std::function<void()> atPause;
    std::function<void(int units)> afterUnit;
    int finishAfter = 0;  // units; the user finishes during the next wait
    int questions = 0;
};

class SeriesDialog : public FrontEndUnderTest
{
public:
    SeriesDialog()
    {
        m_windows.sim.setAutoPressDelay(std::chrono::milliseconds(0));
        m_windows.answer = [this](const QString &) {
            ++questions;
            return !againAnswers.isEmpty() && againAnswers.takeFirst() ? QStringLiteral("BUTTON-YES")
                                                                         : QStringLiteral("BUTTON-NO");
        };
    }

    QmvSimulator &Sim() override { return m_windows.sim; }

    void Run(const QString &logPath) override
    {
        m_dialog.show();
        m_dialog.edtLogFile->setText(logPath);
        m_dialog.rbAssignIds->setChecked(true);
        m_dialog.edtStartId->setText(RadioId::TextOf(FirstId));
        // The units as they are listed, for the user to act on.
        QTimer listed;
        int reported = 0;
        QObject::connect(&listed, &QTimer::timeout, [this, &reported] {
            for (; afterUnit && reported < units(); ++reported)
                afterUnit(reported + 1);
        });
        listed.start(Script::TickInterval);
        Script script(m_dialog);
        for (qsizetype pause = 0; pause < pauseAnswers.size(); ++pause)
            script.when([this] { return m_dialog.btnRetry->isVisible(); }, [this] { answerPause(); });
        if (finishAfter > 0)
            script.when([this] { return units() >= finishAfter; }, [this] { m_dialog.btnFinish->click(); });
        script.run();
        QVERIFY(!script.limitReached);
    }

private:
    int units() const
    {
        int count = 0;
        for (int row = 0; row < m_dialog.lvUnits->topLevelItemCount(); ++row)
            count += !m_dialog.lvUnits->topLevelItem(row)->text(TfrmWriteSeries::ColRadioId).isEmpty();
        return count;
    }
    void answerPause()
    {
        if (atPause)
            atPause();
        (pauseAnswers.takeFirst() ? m_dialog.btnRetry : m_dialog.btnFinish)->click();
    }

    DeviceFixture m_windows;
    TfrmWriteSeries &m_dialog = m_windows.edit().WriteSeriesDialog();
};

// The terminal's user types the answers as the questions come, and presses Ctrl+C to finish.
class TypedAnswers : public SeriesTerminal
{
public:
    TypedAnswers(FrontEndUnderTest &user, Terminal &terminal, const Texts &texts, Interruption &interruption, int input,
                 int keyboard)
        : SeriesTerminal(terminal, texts, interruption, input), m_user(user), m_keyboard(keyboard)
    {
    }

    bool Again(const SeriesUnit &unit, const LoggedUnit &earlier) override
    {
        ++m_user.questions;
        type(!m_user.againAnswers.isEmpty() && m_user.againAnswers.takeFirst() ? "y\n" : "N\n");
        return SeriesTerminal::Again(unit, earlier);
    }
    bool Pause(const RoundPause &pause) override
    {
        if (m_user.atPause)
            m_user.atPause();
        type(m_user.pauseAnswers.isEmpty() || m_user.pauseAnswers.takeFirst() ? "\n" : "finish\n");
        return SeriesTerminal::Pause(pause);
    }
    void UnitEnded(const SeriesUnit &unit, qint64 milliseconds) override
    {
        SeriesTerminal::UnitEnded(unit, milliseconds);
        if (m_user.afterUnit)
            m_user.afterUnit(Tally().units);
        if (Tally().units == m_user.finishAfter)
            std::raise(SIGINT);
    }

private:
    void type(QByteArrayView keys) { QCOMPARE(::write(m_keyboard, keys.data(), size_t(keys.size())), keys.size()); }

    FrontEndUnderTest &m_user;
    int m_keyboard;
};

class CommandLine : public FrontEndUnderTest
{
public:
    CommandLine()
    {
        if (::pipe(m_keys) != 0)
            qFatal("no pipe for the answers");
        // A window's fixture before may have left the programmer's data folders elsewhere.
        m_texts.Load(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
        m_link.factory = m_sim.transportFactory();
        m_sim.setAutoPressDelay(std::chrono::milliseconds(0));
    }
    ~CommandLine() override
    {
        ::close(m_keys[0]);
        ::close(m_keys[1]);
    }

    QmvSimulator &Sim() override { return m_sim; }

    void Run(const QString &logPath) override
    {
        SiteLog log;
        QCOMPARE(log.Open(logPath), SiteLog::Opened::Ready);
        SeriesSettings settings;
        settings.newIds = RadioIdPool::CountingFrom(FirstId);
        const QByteArray configuration = SeriesTransmitter("0001", 0);
        std::copy(configuration.begin(), configuration.end(), settings.image.begin());
        settings.firmwareType = 25;
        settings.convert = [image = settings.image](ImageBytes &target) {
            target = image;
            return EditorMapping::Converted;
        };
        const CodedLists lists = m_texts.Lists();
        Interruption interruption;
        TypedAnswers front(*this, m_terminal, m_texts, interruption, m_keys[0], m_keys[1]);
        WriteSeries series(m_link, lists, front, log, settings);
        front.Follow(series, false);
        series.Run();
    }

private:
    int m_keys[2] = {-1, -1};  // what the user types, and where they type it
    QmvSimulator m_sim;
    QmvLink m_link;
    Terminal m_terminal;
    Texts m_texts;
};

std::unique_ptr<FrontEndUnderTest> Create(const QString &kind)
{
    if (kind == u"series dialog")
        return std::make_unique<SeriesDialog>();
    return std::make_unique<CommandLine>();
}

} // namespace

class RoundFrontEndContract : public QObject
{
    Q_OBJECT

private slots:
    void unitsFollowUntilTheUserFinishes_data();
    void unitsFollowUntilTheUserFinishes();
    void everyTransmitterTheLogKnowsIsAsked_data();
    void everyTransmitterTheLogKnowsIsAsked();
    void pauseHoldsTheRoundUntilTheUserAnswers_data();
    void pauseHoldsTheRoundUntilTheUserAnswers();

private:
    static void addFrontEnds();
    QList<QStringList> logRows() const
    {
        QFile file(m_logPath);
        return file.open(QIODevice::ReadOnly) ? Csv::Parse(QString::fromUtf8(file.readAll()), u',').records.mid(1)
                                              : QList<QStringList>{};
    }
    // The log's Radio ID after and Write cells of each row.
    QStringList outcomes() const
    {
        QStringList cells;
        for (const QStringList &row : logRows())
            cells.append(row.value(SiteLogFormat::ColRadioIdAfter) + u' ' + row.value(SiteLogFormat::ColWrite));
        return cells;
    }

    QTemporaryDir m_folder;
    QString m_logPath = m_folder.filePath(QStringLiteral("site.csv"));
};

void RoundFrontEndContract::addFrontEnds()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"series dialog", "command line"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void RoundFrontEndContract::unitsFollowUntilTheUserFinishes_data()
{
    addFrontEnds();
}

// Two transmitters, one after the other; the user finishes while the round waits for a third.
void RoundFrontEndContract::unitsFollowUntilTheUserFinishes()
{
    QFETCH(QString, kind);
    QFile::remove(m_logPath);
    const std::unique_ptr<FrontEndUnderTest> front = Create(kind);
    front->Sim().addTransmitter(SeriesTransmitter("0042", 0));
    front->Sim().addTransmitter(SeriesTransmitter("0043", 1));
    front->finishAfter = 2;

    front->Run(m_logPath);

    QCOMPARE(outcomes(), QStringList({"0x0100 written", "0x0101 written"}));
    QCOMPARE(front->Sim().transmitterId(0), QByteArray("0100"));
    QCOMPARE(front->Sim().transmitterId(1), QByteArray("0101"));
    QCOMPARE(front->questions, 0);
}

void RoundFrontEndContract::everyTransmitterTheLogKnowsIsAsked_data()
{
    addFrontEnds();
}

// An earlier series left both transmitters in the log: the user is asked about each, says yes to
// the first and no to the second; both keep their IDs and no new one is taken.
void RoundFrontEndContract::everyTransmitterTheLogKnowsIsAsked()
{
    QFETCH(QString, kind);
    QFile log(m_logPath);
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    log.write(SiteLogFormat::Names().join(u',').toUtf8() + "\r\n"
              + "t,written,0x0042,0x0042,100000,P,F,v1,Hall,c,written,,,,no,\r\n"
              + "t,written,0x0043,0x0043,100001,P,F,v1,Room 1,c,written,,,,no,\r\n");
    log.close();
    const std::unique_ptr<FrontEndUnderTest> front = Create(kind);
    front->Sim().addTransmitter(SeriesTransmitter("0042", 0));
    front->Sim().addTransmitter(SeriesTransmitter("0043", 1));
    front->againAnswers = {true, false};
    front->finishAfter = 2;

    front->Run(m_logPath);

    QCOMPARE(front->questions, 2);
    QCOMPARE(outcomes().mid(2), QStringList({"0x0042 written", "0x0043 not written: not programmed again"}));
    QCOMPARE(front->Sim().transmitterId(0), QByteArray("0042"));
    QCOMPARE(front->Sim().transmitterId(1), QByteArray("0043"));
}

void RoundFrontEndContract::pauseHoldsTheRoundUntilTheUserAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<QStringList>("outcomes");
    for (const char *kind : {"series dialog", "command line"}) {
        const QByteArray name(kind);
        QTest::newRow(name + ", Retry") << kind << true << QStringList{"0x0100 written", "0x0101 written"};
        QTest::newRow(name + ", Finish") << kind << false << QStringList{"0x0100 written"};
    }
}

// The QMV is unplugged once the first unit has ended: the round waits; plugged in again, Retry
// goes on with the next transmitter, Finish ends the round.
void RoundFrontEndContract::pauseHoldsTheRoundUntilTheUserAnswers()
{
    QFETCH(QString, kind);
    QFETCH(bool, retry);
    QFETCH(QStringList, outcomes);
    QFile::remove(m_logPath);
    const std::unique_ptr<FrontEndUnderTest> front = Create(kind);
    front->Sim().addTransmitter(SeriesTransmitter("0042", 0));
    front->Sim().addTransmitter(SeriesTransmitter("0043", 1));
    // A third, since the dialog's capture may have pressed the second before the QMV was gone.
    front->Sim().addTransmitter(SeriesTransmitter("0044", 2));
    QmvSimulator &sim = front->Sim();
    front->afterUnit = [&sim](int units) {
        if (units == 1)
            sim.injectFault(QmvSimulator::Fault::Vanish);
    };
    int pauses = 0;
    front->atPause = [&sim, &pauses] {
        ++pauses;
        sim.plugIn();
    };
    front->pauseAnswers = {retry};
    front->finishAfter = retry ? 2 : 0;

    front->Run(m_logPath);

    QCOMPARE(pauses, 1);
    QCOMPARE(this->outcomes(), outcomes);
}

QTEST_MAIN(RoundFrontEndContract)
#include "tst_roundfrontendcontract.moc"
