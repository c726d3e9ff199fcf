#pragma once

#include "series/siteplan.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class SiteLogContents;

// The radio ID a series gives its next transmitter, with the location a site plan names for it.
struct RadioIdAssignment
{
    QString radioId;  // four hex digits
    QString location;  // the plan's; empty when counting up
};

// Where a series takes new radio IDs from: counting up in hexadecimal from a start value, or a
// site plan in its order; either way skipping every ID in use.
class RadioIdPool
{
public:
    static RadioIdPool CountingFrom(std::uint16_t start);
    static RadioIdPool Planned(QList<PlannedUnit> plan);

    // The first ID not in use: counting from the start, past FFFE going on at 0001; or the
    // first of the plan. Nothing when every one is in use.
    std::optional<RadioIdAssignment> Next(const SiteLogContents &inUse) const;

private:
    RadioIdPool() = default;

    std::uint16_t m_start = 0;
    bool m_planned = false;
    QList<PlannedUnit> m_plan;
};
