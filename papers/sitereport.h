#pragma once

#include "papers/paperdocument.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class ListIni;

// What a site report is made from: the rows of a site log and who hands it over.
struct SiteReportSource
{
    QList<QStringList> rows;  // in the site log's column order (SiteLogFormat::Log::rows)
    QString logName;          // the log's file name as shown
    QString site;
    QString technician;
    QDateTime made;
};

// The site's name a log suggests: its file name without the extension, as a technician names the
// log after the site whose transmitters it records.
QString SiteOfLog(const QString &logPath);
// The full name of the user's account, as the system keeps it; empty where it keeps none.
QString AccountFullName();

// The report of a site for the customer, in the language of texts: site, technician, the time
// the rows span, the configuration files written with their checksums and the log; a list of the
// transmitters (location, radio ID before and after, serial number, product, firmware, how the
// write and the read-back ended, the checksum as the log holds it) whose header is repeated on
// every page; the totals; places for the technician's and the customer's signatures. A cell that
// an earlier version or a spreadsheet filled with words the log's reader does not know is shown as
// it stands.
Paper::Document SiteReport(const SiteReportSource &source, const ListIni &texts, Paper::Size size);
