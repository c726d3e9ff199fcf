#pragma once

#include "device/deviceoperations.h"
#include "series/sitelog.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ListIni;

// The radio IDs a series assigns: counting up in hexadecimal from a start value, skipping 0000,
// FFFF and every ID in use.
class RadioIdPool
{
public:
    // start: four hex digits, neither 0000 nor FFFF; used: IDs in any letter case.
    RadioIdPool(const QString &start, const QStringList &used);

    // Four hex digits, neither 0000 nor FFFF.
    static bool IsStart(const QString &text);

    // The first free ID from the start on, past FFFE going on at 0001; empty when none is free.
    QString Next() const;
    void MarkUsed(const QString &id);

private:
    int m_start;
    QSet<int> m_used;
};

// What every unit of a series writes.
struct SeriesSettings
{
    QString firstRadioId;  // assign IDs from this one on; empty: every transmitter keeps its own
    bool readBack = false;
    ImageBytes image{};    // the image each unit's configuration is converted into
    int firmwareType = 0;  // the configuration's, with its name
    QString firmwareTypeText;
    // The editor's fields into the image: -1 when converted, else the failing position.
    std::function<int(ImageBytes &image)> convert;
    QString configurationFile;  // name part, empty when the configuration has none
};

// How one transmitter of a series ended.
struct SeriesUnit
{
    enum class Problem {
        None,
        QmvUnavailable,  // missing, vanished, not openable or too old: wait for the user
        LogNotWritten,   // the site log failed: no further unit
        NoFreeRadioId,   // every ID is in use: no further unit
    };

    QDateTime time;
    SiteLog::Line line;  // what the list and the site log show
    bool succeeded = false;
    Problem problem = Problem::None;

    // A transmitter answered the capture; only such units are logged.
    bool HasTransmitter() const { return !line.radioIdBefore.isEmpty(); }
};

// Writes one configuration into one transmitter after another: each unit is a write (capture,
// then write) that never asks, optionally followed by a read-back that compares the written
// blocks, and ends with its line in the site log. The questions a single write asks are answered
// by the settings: the ID is kept or the next free one assigned, and a transmitter of another
// firmware type fails the unit.
class WriteSeries : public DeviceOperator
{
public:
    WriteSeries(QmvLink &link, const ListIni &texts, const QStringList &productTypes,
                const QStringList &firmwareTypes, TransmitterWait &wait, SiteLog &log, SeriesSettings settings);

    // Programs the next transmitter that is pressed. location is asked for once that transmitter
    // has answered the capture.
    SeriesUnit Run(const std::function<QString()> &location);

    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

    void TransmitterChosen(DeviceOperation operation, const QString &radioCode) override;
    void CaptureFailed(const OperationResult &result) override;

private:
    // How a unit's operations ended, as the list and the log say it.
    struct Ending
    {
        bool succeeded = false;
        QString text;
        bool qmvUnavailable = false;
    };

    Ending Ended(DeviceOperation operation, const OperationResult &result) const;
    Ending Verify(const ProgData &written, const WriteRequest &request, bool changeId, const QString &radioCode);
    QString Text(const char *key) const;

    const ListIni &m_texts;
    const QStringList &m_productTypes;
    const QStringList &m_firmwareTypes;
    SiteLog &m_log;
    SeriesSettings m_settings;
    std::optional<RadioIdPool> m_ids;
    DeviceOperations m_operations;

    // The unit in progress, while it runs.
    SeriesUnit *m_unit = nullptr;
    const ProgData *m_data = nullptr;
    const std::function<QString()> *m_location = nullptr;
    std::optional<OperationResult> m_captureFailure;
};
