#pragma once

#include "lang/devicewording.h"
#include "papers/paperdocument.h"

#include <QDateTime>

class ListIni;

// The words of a paper that its front ends share: its title, and how its printing, its export and
// its saving went (the window prints and exports as PDF, vantiro-cli saves HTML).
struct PaperWording
{
    TextKey title;
    TextKey printed;     // the printer or file
    TextKey notPrinted;  // the printer
    TextKey saved;       // the file
    TextKey notSaved;    // the file, the reason
    TextKey exportTitle;
};

extern const PaperWording SheetWording;
extern const PaperWording ReportWording;

// The date as the papers give it.
QString PaperDate(const QDateTime &time);
// What every page of a paper made at made shows beside its title, in the language of texts.
Paper::PageFrame PageFrameOf(const ListIni &texts, const QDateTime &made);
