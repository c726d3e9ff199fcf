#pragma once

#include "lang/listini.h"

#include <QString>

struct FileProblem;

// Why a site log or a site plan cannot be used, in the words of texts ("line 3 breaks off"), for
// a message that names the file.
QString ProblemReason(const ListIni &texts, const FileProblem &problem,
                      ListIni::PatternFault fault = ListIni::PatternFault::Raise);
