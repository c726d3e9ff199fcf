#pragma once

#include "series/sitelogformat.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

// An installer's site plan: which radio ID code the transmitter at each location gets. A CSV file
// of location and radio ID code (0x0201 or 0201), one line each, in the order the transmitters are
// fitted, with a header line or none, separated by commas, semicolons or tabs as a spreadsheet
// saved it, in UTF-8 or (without byte-order mark and not valid UTF-8) Windows-1252.
struct PlannedUnit
{
    QString location;
    std::uint16_t radioId;
};

// Reads a whole plan: every line has a location and a valid radio ID code, no code twice.
std::variant<QList<PlannedUnit>, FileProblem> ReadSitePlan(QByteArrayView bytes);
