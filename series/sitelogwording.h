#pragma once

#include "lang/listini.h"
#include "series/seriesunit.h"

#include <QString>

#include <functional>

struct FileProblem;

// Words for why an operation ended as it did ("timed out"): the window's and the papers' differ.
using ReasonWords = std::function<QString(const OperationResult &)>;

// How a unit's write ended, in the series' words: written, not written (and why), or perhaps.
QString WriteWords(const ListIni &texts, const OperationResult &written, const ReasonWords &reason);

// How a unit's read-back ended, in the series' words; empty where none was asked for.
QString VerificationWords(const ListIni &texts, const Verification &verification, const ReasonWords &reason);

// Why a site log or a site plan cannot be used, in the words of texts ("line 3 breaks off"), for
// a message that names the file.
QString ProblemReason(const ListIni &texts, const FileProblem &problem,
                      ListIni::PatternFault fault = ListIni::PatternFault::Raise);
