#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Arguments are examined in order: the first one naming a
// regular file of exactly 256 bytes is the configuration to load, and nothing after it counts;
// other files are skipped; a name that was not valid in the system's encoding counts as the
// configuration, whose loading then says why it cannot be opened; "-debug_view_all",
// "-debug_write_product" and "-debug_write_delivery_date" match in any letter case; everything
// else is ignored.
struct CommandLine
{
    QString ConfigurationFile;  // empty: none
    bool DebugViewAll = false;
    bool DebugWriteProduct = false;
    bool DebugWriteDeliveryDate = false;
};

// arguments: without the program name.
CommandLine ProcessCommandLine(const QStringList &arguments);
