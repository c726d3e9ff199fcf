/*
 * Hands out a series' next free radio ID, either from a plan walked in its order, where the first
 * unused entry brings its location along, or from a count starting at m_start that wraps within
 * the radio ID range. Both skip every ID the log contents report in use.
 */
#include "series/radioidpool.h"

#include "model/radioid.h"
#include "series/sitelogformat.h"

RadioIdPool RadioIdPool::CountingFrom(std::uint16_t start)
{
    RadioIdPool pool;
    pool.m_start = start;
    return pool;
}

RadioIdPool RadioIdPool::Planned(QList<PlannedUnit> plan)
{
    RadioIdPool pool;
    pool.m_planned = true;
    pool.m_plan = std::move(plan);
    return pool;
}

std::optional<RadioIdAssignment> RadioIdPool::Next(const SiteLogContents &inUse) const
{
    if (m_planned) {
        for (const PlannedUnit &planned : m_plan) {
            if (!inUse.IsUsed(planned.radioId))
                return RadioIdAssignment{RadioId::TextOf(planned.radioId), planned.location};
        }
        return std::nullopt;
    }
    constexpr int Codes = RadioId::Highest - RadioId::Lowest + 1;
    for (int step = 0; step < Codes; ++step) {
        // Offsets from Lowest wrap modulo Codes, so with m_start at Highest, step 0 gives Highest
        // and step 1 gives Lowest; each code is tried once.
        const auto id = static_cast<std::uint16_t>(RadioId::Lowest + (m_start - RadioId::Lowest + step) % Codes);
        if (!inUse.IsUsed(id))
            return RadioIdAssignment{RadioId::TextOf(id), {}};
    }
    return std::nullopt;
}
