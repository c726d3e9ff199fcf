#pragma once

#include "cli/command.h"

// The commands, one file each (or per group): showdiff.cpp, setparameters.cpp,
// checklanguage.cpp, portcommands.cpp, devicecommands.cpp, sheet.cpp, report.cpp, series.cpp.
extern const Command ShowCommand;
extern const Command DiffCommand;
extern const Command SetCommand;
extern const Command ParametersCommand;
extern const Command CheckLanguageCommand;
extern const Command PortsCommand;
extern const Command QmvCommand;
extern const Command ReadCommand;
extern const Command WriteCommand;
extern const Command ChangeIdCommand;
extern const Command SheetCommand;
extern const Command ReportCommand;
extern const Command SeriesCommand;
