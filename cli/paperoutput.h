#pragma once

#include <QString>

class Terminal;
class Texts;
struct PaperWording;
namespace Paper {
struct Document;
}

// Saves a paper's HTML atomically to path, piece by piece, and says so with wording.saved (the
// file); "-" writes it to stdout, which then carries nothing else. A paper that cannot be saved
// throws CommandFailure (exit status 2) with wording.notSaved (the file, the reason), the previous
// file left whole.
void SavePaper(const QString &path, const Paper::Document &paper, const PaperWording &wording, const Texts &texts,
               Terminal &terminal);
