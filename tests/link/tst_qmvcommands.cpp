/*
 * Tests each QMV command function against the in-process simulator of SimLink. A data row names
 * the function by its entry in Commands, gives its argument, and may queue a job first or replace
 * the simulator's next reply. The row then checks the status returned, the last payload the
 * simulator received, the output written and the debug line logged. A second test runs a whole job
 * batch through the command functions and compares every payload the simulator saw, in order.
 */
#include "link/qmvcommands.h"
#include "simlinkfixture.h"

#include <QTest>

#include <functional>
#include <map>

namespace {

using Command = std::function<int(QmvLink &, const QByteArray &, QByteArray &)>;

// Maps each function name to a lambda with one signature, so data rows can pick a command by name.
// Each lambda passes on only the argument or output its function takes. The map is built once, on
// first use.
const std::map<QString, Command> &Commands()
{
    static const std::map<QString, Command> commands = {
        {"StopRadio", [](QmvLink &l, const QByteArray &, QByteArray &) { return StopRadio(l); }},
        {"SetRadioSyncWordMode", [](QmvLink &l, const QByteArray &a, QByteArray &) { return SetRadioSyncWordMode(l, a.at(0)); }},
        {"GetQmvVersion", [](QmvLink &l, const QByteArray &, QByteArray &o) { return GetQmvVersion(l, o); }},
        {"CheckQmvVersion", [](QmvLink &l, const QByteArray &a, QByteArray &) { return CheckQmvVersion(l, a); }},
        {"GetParameter_X", [](QmvLink &l, const QByteArray &a, QByteArray &) { return GetParameter_X(l, a); }},
        {"SetParameter_X", [](QmvLink &l, const QByteArray &a, QByteArray &) { return SetParameter_X(l, a); }},
        {"DefineSource_X", [](QmvLink &l, const QByteArray &a, QByteArray &) { return DefineSource_X(l, a); }},
        {"PollGetStatus_X", [](QmvLink &l, const QByteArray &, QByteArray &o) { return PollGetStatus_X(l, o); }},
        {"PollSetParameter_X", [](QmvLink &l, const QByteArray &, QByteArray &o) { return PollSetParameter_X(l, o); }},
        {"GetData_X", [](QmvLink &l, const QByteArray &, QByteArray &o) { return GetData_X(l, o); }},
    };
    return commands;
}

// The output is preset to this value, so a row expecting it proves the function left its output
// alone.
const QByteArray Untouched = "zz";
// Replacing a reply with empty bytes needs a marker of its own, because an empty reply column
// means the simulator answers for itself.
const QByteArray NoReply = "<none>";
const QByteArray OwnAnswer;

} // namespace

class QmvCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void commandSendsPayloadAndJudgesReply_data();
    void commandSendsPayloadAndJudgesReply();
    void jobBatchRunsThroughTheCommandFunctions();
};

void QmvCommandsTest::commandSendsPayloadAndJudgesReply_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<bool>("jobQueued");
    QTest::addColumn<QByteArray>("reply");   // empty: the simulator's own answer
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("line");       // empty: no line

    // Shortens the rows. The returned QTestData takes the column values in declaration order.
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("StopRadio acknowledged") << "StopRadio" << QByteArray() << false << OwnAnswer << QByteArray("s0")
        << QMV_OK << Untouched << "StopRadio() --> QMV_OK";
    // A frame where a plain acknowledgement is expected counts as no acknowledgement.
    row("StopRadio answered by a frame") << "StopRadio" << QByteArray() << false << QmvFrameOf("0") << QByteArray("s0")
        << QMV_NO_ACK << Untouched << "StopRadio() --> QMV_NO_ACK";
    // The debug line shows the mode byte as a number: '1' is 49.
    row("sync-word mode 1") << "SetRadioSyncWordMode" << QByteArray("1") << false << OwnAnswer << QByteArray("h1")
        << QMV_OK << Untouched << "SetRadioSyncWordMode(49) --> QMV_OK";
    row("sync-word mode refused") << "SetRadioSyncWordMode" << QByteArray("1") << false << QByteArray("\x15")
        << QByteArray("h1") << QMV_NO_ACK << Untouched << "SetRadioSyncWordMode(49) --> QMV_NO_ACK";
    // An empty argument sends a bare "m" and logs empty parentheses.
    row("get-job reset") << "GetParameter_X" << QByteArray() << false << OwnAnswer << QByteArray("m")
        << QMV_OK << Untouched << "GetParameter_X() --> QMV_OK";
    row("get job") << "GetParameter_X" << QByteArray("0808") << false << OwnAnswer << QByteArray("m0808")
        << QMV_OK << Untouched << "GetParameter_X(0808) --> QMV_OK";
    row("get job unanswered") << "GetParameter_X" << QByteArray("0808") << false << NoReply << QByteArray("m0808")
        << QMV_NO_ACK << Untouched << "GetParameter_X(0808) --> QMV_NO_ACK";
    row("set job") << "SetParameter_X" << QByteArray("01321F") << false << OwnAnswer << QByteArray("n01321F")
        << QMV_OK << Untouched << "SetParameter_X(01321F) --> QMV_OK";
    // This reply byte turns into QMV_NO_FREE_SET_GET_JOB rather than QMV_NO_ACK.
    row("set job, no free slot") << "SetParameter_X" << QByteArray("01321F") << false << QByteArray("\x1B")
        << QByteArray("n01321F") << QMV_NO_FREE_SET_GET_JOB << Untouched
        << "SetParameter_X(01321F) --> QMV_NO_FREE_SET_GET_JOB";
    row("set job NAK") << "SetParameter_X" << QByteArray("01321F") << false << QByteArray("\x15")
        << QByteArray("n01321F") << QMV_NO_ACK << Untouched << "SetParameter_X(01321F) --> QMV_NO_ACK";
    row("set job unanswered") << "SetParameter_X" << QByteArray("01321F") << false << NoReply
        << QByteArray("n01321F") << QMV_NO_ACK << Untouched << "SetParameter_X(01321F) --> QMV_NO_ACK";
    // With no job queued, the simulator's own answer makes DefineSource_X report that no job was
    // found.
    row("source without jobs") << "DefineSource_X" << QByteArray("FFFF") << false << OwnAnswer << QByteArray("iFFFF")
        << QMV_NO_SET_GET_JOB_FOUND << Untouched << "DefineSource_X(FFFF) --> QMV_NO_SET_GET_JOB_FOUND";
    // jobQueued queues job 0808 first. Because the function under test is DefineSource_X, the
    // setup skips defining source FFFF.
    row("source with jobs") << "DefineSource_X" << QByteArray("1234") << true << OwnAnswer << QByteArray("i1234")
        << QMV_OK << Untouched << "DefineSource_X(1234) --> QMV_OK";
    row("source NAK") << "DefineSource_X" << QByteArray("1234") << true << QByteArray("\x15") << QByteArray("i1234")
        << QMV_NO_ACK << Untouched << "DefineSource_X(1234) --> QMV_NO_ACK";
    // The status read goes into the debug line, as "00" here.
    row("get status idle") << "PollGetStatus_X" << QByteArray() << false << OwnAnswer << QByteArray("M")
        << QMV_OK << QByteArray("00") << "PollGetStatus_X(00) --> QMV_OK";
    // With a job queued and the source defined, the status reads "02".
    row("get status waiting") << "PollGetStatus_X" << QByteArray() << true << OwnAnswer << QByteArray("M")
        << QMV_OK << QByteArray("02") << "PollGetStatus_X(02) --> QMV_OK";
    // A status of three characters is rejected: QMV_NO_DATA, output untouched, empty parentheses
    // logged.
    row("get status of 3 characters") << "PollGetStatus_X" << QByteArray() << false << QmvFrameOf("003")
        << QByteArray("M") << QMV_NO_DATA << Untouched << "PollGetStatus_X() --> QMV_NO_DATA";
    row("set status") << "PollSetParameter_X" << QByteArray() << false << QmvFrameOf("05") << QByteArray("N")
        << QMV_OK << QByteArray("05") << "PollSetParameter_X(05) --> QMV_OK";
    // PollSetParameter_X needs a framed status; a bare byte gives QMV_NO_DATA.
    row("set status as bare byte") << "PollSetParameter_X" << QByteArray() << false << QByteArray("\x06")
        << QByteArray("N") << QMV_NO_DATA << Untouched << "PollSetParameter_X() --> QMV_NO_DATA";
    // Unlike the rejected records below, "no data left" clears the output to empty.
    row("no data left") << "GetData_X" << QByteArray() << false << OwnAnswer << QByteArray("x")
        << QMV_NO_DATA << QByteArray() << "GetData_X() --> QMV_NO_DATA";
    // Records of 10 and 24 characters are accepted and copied to the output.
    row("record of 10 characters") << "GetData_X" << QByteArray() << false << QmvFrameOf("1234010800")
        << QByteArray("x") << QMV_OK << QByteArray("1234010800") << "GetData_X(1234010800) --> QMV_OK";
    row("record of 24 characters") << "GetData_X" << QByteArray() << false << QmvFrameOf("123408080011223344556677")
        << QByteArray("x") << QMV_OK << QByteArray("123408080011223344556677")
        << "GetData_X(123408080011223344556677) --> QMV_OK";
    // Records of 9 and 25 characters are rejected, leave the output untouched and log no line.
    row("record of 9 characters") << "GetData_X" << QByteArray() << false << QmvFrameOf("123401080")
        << QByteArray("x") << QMV_NO_DATA << Untouched << QString();
    row("record of 25 characters") << "GetData_X" << QByteArray() << false << QmvFrameOf(QByteArray(25, '1'))
        << QByteArray("x") << QMV_NO_DATA << Untouched << QString();
    // The version comes from the simulator's own answer. Neither version function logs a line.
    row("version") << "GetQmvVersion" << QByteArray() << false << OwnAnswer << QByteArray("v")
        << QMV_OK << QByteArray("17-1.04.023") << QString();
    // An unanswered version request clears the output to empty.
    row("version unanswered") << "GetQmvVersion" << QByteArray() << false << NoReply << QByteArray("v")
        << QMV_NO_ACK << QByteArray() << QString();
    row("version check passes") << "CheckQmvVersion" << QByteArray("17-1") << false << OwnAnswer << QByteArray("v")
        << QMV_OK << Untouched << QString();
    // A version below "17-1" gives QMV_VERSION_TOO_OLD.
    row("version too old") << "CheckQmvVersion" << QByteArray("17-1") << false << QmvFrameOf("16-1.09.999")
        << QByteArray("v") << QMV_VERSION_TOO_OLD << Untouched << QString();
    // A version one character short is treated as no acknowledgement, not as too old.
    row("version of 10 characters") << "CheckQmvVersion" << QByteArray("17-1") << false << QmvFrameOf("17-1.04.02")
        << QByteArray("v") << QMV_NO_ACK << Untouched << QString();
}

void QmvCommandsTest::commandSendsPayloadAndJudgesReply()
{
    QFETCH(QString, function);
    QFETCH(QByteArray, argument);
    QFETCH(bool, jobQueued);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, payload);
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QString, line);

    // Each row gets a fresh simulator and link, so no job or reply carries over from an earlier
    // row.
    SimLink sim;
    QCOMPARE(OpenQmv(sim.link), QMV_OK);
    // Queues job 0808 and, unless DefineSource_X itself is under test, defines source FFFF. That
    // puts the simulator in the waiting state.
    if (jobQueued) {
        QCOMPARE(GetParameter_X(sim.link, "0808"), QMV_OK);
        if (function != QLatin1String("DefineSource_X"))
            QCOMPARE(DefineSource_X(sim.link, "FFFF"), QMV_OK);
    }
    // The replacement is set only after the setup commands, so those still get the simulator's
    // normal answers.
    if (reply == NoReply)
        sim.sim.replaceNextReply(QByteArray());
    else if (!reply.isEmpty())
        sim.sim.replaceNextReply(reply);

    // The capture starts after the setup, so it holds only the lines of the call under test.
    const DebugCapture capture;
    QByteArray out = Untouched;
    QCOMPARE(Commands().at(function)(sim.link, argument, out), status);
    // The last payload is the one the call under test sent.
    QCOMPARE(sim.sim.payloads().constLast(), payload);
    QCOMPARE(out, output);
    QCOMPARE(capture.lines(), line.isEmpty() ? QStringList() : QStringList{line});
}

void QmvCommandsTest::jobBatchRunsThroughTheCommandFunctions()
{
    SimLink sim;
    QCOMPARE(OpenQmv(sim.link), QMV_OK);
    QCOMPARE(CheckQmvVersion(sim.link, "17-1"), QMV_OK);
    QCOMPARE(SetRadioSyncWordMode(sim.link, '1'), QMV_OK);
    // An empty GetParameter_X sends a bare "m", the reset row of the table above, before two jobs
    // are queued.
    QCOMPARE(GetParameter_X(sim.link, ""), QMV_OK);
    QCOMPARE(GetParameter_X(sim.link, "0808"), QMV_OK);
    QCOMPARE(GetParameter_X(sim.link, "0230"), QMV_OK);
    QCOMPARE(DefineSource_X(sim.link, "FFFF"), QMV_OK);
    QByteArray status;
    QCOMPARE(PollGetStatus_X(sim.link, status), QMV_OK);
    QCOMPARE(status, QByteArray("02"));
    // After press() the status moves from 02 to 03, and the records can then be fetched.
    QVERIFY(sim.sim.press());
    QCOMPARE(PollGetStatus_X(sim.link, status), QMV_OK);
    QCOMPARE(status, QByteArray("03"));
    QByteArray record;
    QCOMPARE(GetData_X(sim.link, record), QMV_OK);
    // One record per queued job, in queue order: 24 characters for 0808, then 12 for 0230, then
    // QMV_NO_DATA.
    QCOMPARE(record, QByteArray("123408080000000000000000"));
    QCOMPARE(GetData_X(sim.link, record), QMV_OK);
    QCOMPARE(record, QByteArray("123402301234"));
    QCOMPARE(GetData_X(sim.link, record), QMV_NO_DATA);
    QCOMPARE(GetParameter_X(sim.link, ""), QMV_OK);
    QCOMPARE(StopRadio(sim.link), QMV_OK);
    // SimLink's destructor calls CloseQmv as well.
    CloseQmv(sim.link);
    // The list starts with the version request and ends with "s0", so OpenQmv and CloseQmv add no
    // payload here. Each "M" is one status poll and each "x" one GetData_X call.
    QCOMPARE(sim.sim.payloads(), (QList<QByteArray>{"v", "h1", "m", "m0808", "m0230", "iFFFF", "M", "M", "x", "x",
                                                    "x", "m", "s0"}));
}

QTEST_GUILESS_MAIN(QmvCommandsTest)
#include "tst_qmvcommands.moc"
