#pragma once

#include "device/deviceoperations.h"
#include "series/radioidpool.h"
#include "series/round.h"
#include "series/seriesunit.h"

#include <QString>

#include <functional>
#include <optional>

struct CodedLists;
class SiteLog;

// The technician at the bench of a series, and one turn of it.
using SeriesFrontEnd = RoundFrontEnd<SeriesUnit>;
using SeriesStep = RoundStep<SeriesUnit>;

// What every unit of a series writes.
struct SeriesSettings
{
    std::optional<RadioIdPool> newIds;  // none: every transmitter keeps its own
    bool readBack = false;
    ImageBytes image{};    // the image each unit's configuration is converted into
    int firmwareType = 0;  // the configuration's, with its name
    QString firmwareTypeText;
    // The editor's fields into the image: -1 when converted, else the failing position.
    std::function<int(ImageBytes &image)> convert;
    QString configurationFile;  // full path; empty when the configuration has no file
    bool unsavedChanges = false;
};

// A unit of a series: a write (capture, then write) whose questions the settings answer (the ID
// is kept or the next free one given; a transmitter of another firmware type fails), optionally
// followed by a read-back that compares the written blocks. A transmitter the site log knows
// (SiteLogContents::Find) and the technician programs again keeps its ID; any other one is a new
// unit, whatever its serial number.
class WriteAndVerify final : public UnitAction<SeriesUnit>
{
public:
    WriteAndVerify(const CodedLists &lists, const SiteLog &log, SeriesSettings settings);

    // The ID (and planned location) the next new transmitter gets; nothing when IDs are kept or
    // none is free.
    std::optional<RadioIdAssignment> Next() const;

    DeviceOperation Operation() const override { return DeviceOperation::Write; }
    bool Ready() override;
    OperationResult Operate(DeviceOperations &operations) override;
    SeriesUnit Identify(const QString &radioCode) override;
    void Take(SeriesUnit &unit, const std::optional<LoggedUnit> &earlier, const QString &typed) override;
    void Complete(SeriesUnit &unit, const OperationResult &ended, DeviceOperations &operations) override;
    std::optional<std::pair<DeviceOperation, OperationResult>> QmvUnavailable(const SeriesUnit &unit) const override;

private:
    // The request's conversion: the configuration, with the ID given.
    int Convert(ImageBytes &image);
    // Reads the blocks back into a copy of held and compares the written ones with written.
    void Verify(DeviceOperations &operations, const ProgData &held, const ImageBytes &written,
                const QList<MemoryBlock> &blocks, SeriesUnit &unit);

    const CodedLists &m_lists;
    const SiteLog &m_log;
    SeriesSettings m_settings;
    std::optional<std::uint32_t> m_configurationCrc32;  // of what the editor's configuration converts into

    // The unit in progress.
    std::optional<RadioIdAssignment> m_next;
    ProgData m_data;
    WriteRequest m_request;
    QString m_given;        // the ID the conversion writes; empty: its own
    ImageBytes m_captured{};  // the image as the capture left it, before the conversion
};

// The site log as a round keeps it.
class SeriesLog final : public RoundLog<SeriesUnit>
{
public:
    explicit SeriesLog(SiteLog &log) : m_log(log) {}

    QString Path() const override;
    QString Error() const override;
    bool AppendWaiting() override;
    qsizetype Waiting() const override;
    bool Append(const SeriesUnit &unit) override;
    std::optional<LoggedUnit> Find(const SeriesUnit &unit) const override;

private:
    SiteLog &m_log;
};

// Writes one configuration into one transmitter after another: a round of WriteAndVerify units
// logged in the site log.
class WriteSeries
{
public:
    WriteSeries(QmvLink &link, const CodedLists &lists, SeriesFrontEnd &front, SiteLog &log, SeriesSettings settings);

    // Turn after turn until the technician finishes, at a pause too, or every ID is given.
    void Run() { m_round.Run(); }
    // One turn: the rows still waiting, then the next transmitter pressed.
    SeriesStep Turn() { return m_round.Turn(); }
    std::optional<RadioIdAssignment> Next() const { return m_action.Next(); }
    void SetClock(std::function<QDateTime()> clock) { m_round.clock = std::move(clock); }

private:
    SeriesLog m_log;
    WriteAndVerify m_action;
    Round<SeriesUnit> m_round;
};
