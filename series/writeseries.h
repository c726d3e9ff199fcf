#pragma once

#include "device/deviceoperations.h"
#include "series/radioidpool.h"
#include "series/seriesunit.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

struct CodedLists;
struct LoggedUnit;
class SiteLog;

// The technician at the bench, as a series meets them. A front end that does not answer a
// question gives the careful answer.
class SeriesFrontEnd
{
public:
    // A transmitter the site log knows answered, with the serial number and radio ID a row left
    // it with: program it again? It then keeps the radio ID the log knows (earlier.radioId).
    virtual bool ProgramAgain(const SeriesUnit & /*unit*/, const LoggedUnit & /*earlier*/) { return false; }
    // The location typed for the transmitter that answered just now.
    virtual QString TakeLocation() { return {}; }
    // The unit's transmitter answered; it is written as unit says once it is pressed again.
    virtual void UnitAnswered(const SeriesUnit & /*unit*/) {}

protected:
    ~SeriesFrontEnd() = default;
};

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

// What one turn of a series brought, and what the series waits for before the next.
struct SeriesStep
{
    enum class Pause {
        None,
        QmvUnavailable,  // missing, vanished, not openable or too old: until the user acts
        LogNotWritten,   // the site log refused a row (SiteLog::Error): until it can be written
        NoFreeRadioId,   // every new ID is in use: no further unit
    };

    // A transmitter answered the capture.
    std::optional<SeriesUnit> unit;
    // Without a unit: how the turn ended, in the words of operation.
    DeviceOperation operation = DeviceOperation::Write;
    OperationResult ended;
    Pause pause = Pause::None;
};

// Writes one configuration into one transmitter after another. Each turn is a write (capture,
// then write) whose questions the settings answer (the ID is kept or the next free one given; a
// transmitter of another firmware type fails), optionally followed by a read-back that compares
// the written blocks, and ends with the unit's row in the site log. A transmitter the log knows
// (SiteLogContents::Find) is programmed again only when the front end says so, and keeps its ID;
// any other one is a new unit, whatever its serial number.
class WriteSeries
{
public:
    WriteSeries(QmvLink &link, const CodedLists &lists, TransmitterWait &wait, SeriesFrontEnd &front, SiteLog &log,
                SeriesSettings settings);
    ~WriteSeries();

    // Appends the rows still waiting, then programs the next transmitter that is pressed.
    SeriesStep Run();
    // The ID (and planned location) the next new transmitter gets; nothing when IDs are kept or
    // none is free.
    std::optional<RadioIdAssignment> Next() const;

    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

private:
    class Turn;

    // Reads the blocks back into a copy of held and compares the written ones with written.
    void Verify(DeviceOperations &operations, const ProgData &held, const ImageBytes &written,
                const QList<MemoryBlock> &blocks, SeriesUnit &unit);

    QmvLink &m_link;
    const CodedLists &m_lists;
    TransmitterWait &m_wait;
    SeriesFrontEnd &m_front;
    SiteLog &m_log;
    SeriesSettings m_settings;
    std::optional<std::uint32_t> m_configurationCrc32;  // of what the editor's configuration converts into
};
