#pragma once

// A round of units: the technician presses one transmitter after another, and each one is a unit:
// its capture, the unit's action (a write and its read-back, a read and a comparison, ...) and its
// row in the round's log. The engine below owns what every round shares: the pauses (the QMV
// gone, the log not writable), the rows that wait for the log, a transmitter the log knows
// already and a unit the technician declines. What a unit does, where its rows go and who stands
// at the bench are the three interfaces it is built from:
//
//   UnitAction<Unit>    the device work of a unit and its record (Unit)
//   RoundLog<Unit>      the log: its rows, those that wait, the transmitters it knows
//   RoundFrontEnd<Unit> the technician: waits, questions, the pauses, what is shown
//
// Unit is the action's record of one transmitter; the engine sets its time, location and logged.

#include "device/deviceoperations.h"
#include "series/sitelogformat.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <utility>

struct QmvLink;

// Why a round waits for its technician before the next unit.
struct RoundPause
{
    enum class Kind {
        QmvUnavailable,  // missing, vanished, not openable or too old: ended says how, in the words of operation
        LogNotWritten,   // the log refused a row: logError says why
    };

    Kind kind;
    DeviceOperation operation = DeviceOperation::Capture;
    OperationResult ended;
    QString logPath = {};
    QString logError = {};
};

// What one turn of a round brought, and what the round waits for before the next.
template<typename Unit>
struct RoundStep
{
    enum class Pause {
        None,
        QmvUnavailable,  // until the technician acts (operation and ended say how it showed)
        LogNotWritten,   // the log refused a row: until it can be written
        Complete,        // the action can serve no further unit (every radio ID given)
    };

    // A transmitter answered the capture.
    std::optional<Unit> unit;
    // Without a unit: how the turn ended, in the words of operation. With one that left the QMV
    // unavailable: the part of it that found the QMV so.
    DeviceOperation operation = DeviceOperation::Capture;
    OperationResult ended;
    Pause pause = Pause::None;
    qint64 milliseconds = 0;  // from the start of the turn to its row
};

// The device work of one unit, and its record.
template<typename Unit>
class UnitAction
{
public:
    // The operation a unit runs, in whose words a turn that found no transmitter is told.
    virtual DeviceOperation Operation() const = 0;
    // Before each turn: false when no further unit can be served.
    virtual bool Ready() = 0;
    // Runs the unit's operation, its capture first, through operations, which ask the round.
    virtual OperationResult Operate(DeviceOperations &operations) = 0;
    // The transmitter with radioCode answered the capture: its unit, as far as the capture tells.
    virtual Unit Identify(const QString &radioCode) = 0;
    // The unit will be worked on: earlier is the log's record of it where it is a transmitter met
    // before, typed the location the technician typed for it.
    virtual void Take(Unit &unit, const std::optional<LoggedUnit> &earlier, const QString &typed) = 0;
    // The operation ended as ended (Stopped for a unit declined): the unit's record is completed,
    // with further work through operations where the action has some.
    virtual void Complete(Unit &unit, const OperationResult &ended, DeviceOperations &operations) = 0;
    // The part of the unit that found the QMV unavailable, and how; nothing when none did.
    virtual std::optional<std::pair<DeviceOperation, OperationResult>> QmvUnavailable(const Unit &unit) const = 0;

protected:
    ~UnitAction() = default;
};

// The log of a round: a row per unit, each on the disk before the next unit starts. A row the disk
// refuses waits, and counts for the transmitters known all the same.
template<typename Unit>
class RoundLog
{
public:
    virtual QString Path() const = 0;
    // Why the last row was not written.
    virtual QString Error() const = 0;
    // Writes the rows still waiting; true when none waits any more.
    virtual bool AppendWaiting() = 0;
    virtual qsizetype Waiting() const = 0;
    // Registers the unit's row and writes it after the rows still waiting; false when not all of
    // them reached the disk.
    virtual bool Append(const Unit &unit) = 0;
    // The log's record of the transmitter of unit, when a row left it as it answered now.
    virtual std::optional<LoggedUnit> Find(const Unit &unit) const = 0;

protected:
    ~RoundLog() = default;
};

// The technician at the bench, as a round meets them: the dialog, the terminal. Every front end
// keeps one contract (tests/series/tst_roundfrontendcontract.cpp). A front end that does not
// answer a question gives the careful answer.
template<typename Unit>
class RoundFrontEnd : public TransmitterWait
{
public:
    // The technician finished the round: asked before every turn and after every pause. A wait
    // that runs when they finish ends as their abort.
    virtual bool Finishing() const = 0;
    // A turn begins that may bring unit number.
    virtual void TurnBegins(int /*number*/) {}
    // A transmitter the log knows answered (earlier: the log's record of it): work on it again?
    virtual bool Again(const Unit & /*unit*/, const LoggedUnit & /*earlier*/) { return false; }
    // The location typed for the transmitter that answered just now.
    virtual QString TakeLocation() { return {}; }
    // The unit's transmitter answered; it is worked on once pressed again.
    virtual void UnitAnswered(const Unit & /*unit*/) {}
    // A unit ended: its row is in the log, or waits for it (unit.logged).
    virtual void UnitEnded(const Unit & /*unit*/, qint64 /*milliseconds*/) {}
    // A turn ended without a transmitter (an abort before one answered, the QMV missing): how,
    // in the words of operation.
    virtual void TurnEnded(DeviceOperation /*operation*/, const OperationResult & /*ended*/) {}
    // The rows that waited for the log are in it now.
    virtual void RowsLogged() {}
    // The round waits: true to retry, false to finish.
    virtual bool Pause(const RoundPause &pause) = 0;
    // The action can serve no further unit: the round ends.
    virtual void Complete() {}

protected:
    ~RoundFrontEnd() = default;
};

// Runs a round: turn after turn, each a unit when a transmitter answers, until the technician
// finishes or the action completes. Each unit's operation has operations of its own, so each
// captures its own transmitter; its row is appended after the rows still waiting.
template<typename Unit>
class Round
{
public:
    // firmwareTypes: the coded list that names firmware types.
    Round(QmvLink &link, const QStringList &firmwareTypes, RoundFrontEnd<Unit> &front, UnitAction<Unit> &action,
          RoundLog<Unit> &log)
        : m_link(link), m_firmwareTypes(firmwareTypes), m_front(front), m_action(action), m_log(log)
    {
    }

    // Turn after turn, with their pauses, until the technician finishes or the action completes.
    void Run();
    // One turn: the rows still waiting, then the unit of the next transmitter pressed.
    RoundStep<Unit> Turn();

    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

private:
    class Operator;

    QmvLink &m_link;
    const QStringList &m_firmwareTypes;
    RoundFrontEnd<Unit> &m_front;
    UnitAction<Unit> &m_action;
    RoundLog<Unit> &m_log;
};

// A turn as the device core meets it: the transmitter that answers becomes the unit, which the
// technician may decline when the log knows it, before anything is sent to it.
template<typename Unit>
class Round<Unit>::Operator final : public DeviceOperator
{
public:
    explicit Operator(Round &round) : m_round(round) {}

    void TransmitterChosen(DeviceOperation, const QString &radioCode) override
    {
        Unit &chosen = unit.emplace(m_round.m_action.Identify(radioCode));
        const std::optional<LoggedUnit> earlier = m_round.m_log.Find(chosen);
        declined = earlier && !m_round.m_front.Again(chosen, *earlier);
        if (declined) {
            chosen.location = earlier->location;
            return;
        }
        m_round.m_action.Take(chosen, earlier, m_round.m_front.TakeLocation());
        m_round.m_front.UnitAnswered(chosen);
    }
    bool ConfirmTransmitter(DeviceOperation, const QString &) override { return !declined; }
    void CaptureFailed(const OperationResult &result) override { captureFailure = result; }

    std::optional<Unit> unit;
    std::optional<OperationResult> captureFailure;
    bool declined = false;

private:
    Round &m_round;
};

template<typename Unit>
RoundStep<Unit> Round<Unit>::Turn()
{
    QElapsedTimer timer;
    timer.start();
    RoundStep<Unit> step;
    step.operation = m_action.Operation();
    if (!m_log.AppendWaiting()) {
        step.pause = RoundStep<Unit>::Pause::LogNotWritten;
        return step;
    }
    if (!m_action.Ready()) {
        step.pause = RoundStep<Unit>::Pause::Complete;
        return step;
    }

    Operator person(*this);
    DeviceOperations operations(m_link, m_firmwareTypes, m_front, person);
    const OperationResult ended = m_action.Operate(operations);
    if (!person.unit) {
        // A capture that failed on the QMV says so, rather than that no transmitter answered.
        if (person.captureFailure)
            step.operation = DeviceOperation::Capture;
        step.ended = person.captureFailure.value_or(ended);
        if (IsQmvUnavailable(step.ended.outcome))
            step.pause = RoundStep<Unit>::Pause::QmvUnavailable;
        return step;
    }

    Unit &unit = *person.unit;
    m_action.Complete(unit, ended, operations);
    unit.time = clock();
    unit.logged = m_log.Append(unit);
    if (!unit.logged) {
        step.pause = RoundStep<Unit>::Pause::LogNotWritten;
    } else if (const auto unavailable = m_action.QmvUnavailable(unit)) {
        step.pause = RoundStep<Unit>::Pause::QmvUnavailable;
        std::tie(step.operation, step.ended) = *unavailable;
    }
    step.unit = std::move(unit);
    step.milliseconds = timer.elapsed();
    return step;
}

template<typename Unit>
void Round<Unit>::Run()
{
    using Pause = typename RoundStep<Unit>::Pause;
    for (int units = 0; !m_front.Finishing();) {
        m_front.TurnBegins(units + 1);
        const RoundStep<Unit> step = Turn();
        if (m_log.Waiting() == 0)
            m_front.RowsLogged();
        if (step.unit) {
            ++units;
            m_front.UnitEnded(*step.unit, step.milliseconds);
        } else if (step.pause == Pause::QmvUnavailable || (step.pause == Pause::None && !m_front.Finishing())) {
            // Finishing while the round waits for the next transmitter is no event.
            m_front.TurnEnded(step.operation, step.ended);
        }
        switch (step.pause) {
        case Pause::None:
            break;
        case Pause::QmvUnavailable:
            if (!m_front.Finishing() && !m_front.Pause({RoundPause::Kind::QmvUnavailable, step.operation, step.ended}))
                return;
            break;
        case Pause::LogNotWritten:
            // Even when finishing: the rows that wait are the technician's to save.
            if (!m_front.Pause({RoundPause::Kind::LogNotWritten, step.operation, {}, m_log.Path(), m_log.Error()}))
                return;
            break;
        case Pause::Complete:
            m_front.Complete();
            return;
        }
    }
}
