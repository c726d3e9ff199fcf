#pragma once

#include "model/progdata.h"
#include "papers/paperdocument.h"

#include <QDateTime>
#include <QString>

class ListIni;

// What the configuration sheet is made from: the configuration as the editor holds it and where
// it comes from.
struct SheetSource
{
    ImageBytes image{};
    QString filePath;      // empty when it has no file
    QString origin;        // what stands in for the file then ("Default configuration")
    bool unsaved = false;  // the editor differs from the file
    QDateTime made;
};

// One page of paper in the language of texts: the configuration's radio ID, product, firmware,
// file, date and CRC-32 (as the site log's Configuration CRC-32 gives it), then every field the
// editor shows (the diagnostic ones aside) with its label and its value as the editor and
// vantiro-cli show give it, page by page and group by group as on the editor's tabs, which of them
// a write never sends, and the bytes no parameter holds as vantiro-cli show lists them. The image must be
// of a firmware type the editor takes.
Paper::Document ConfigurationSheet(const SheetSource &source, const ListIni &texts, Paper::Size size);

