#pragma once

#include "papers/paperdocument.h"
#include "series/fileproblem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class ListIni;
class QIODevice;

// What a site report says beside the log's rows: the log and who hands it over.
struct SiteReportDetails
{
    QString logName;  // the log's file name as shown
    QString site;
    QString technician;
    QDateTime made;
};

// The site log's part of its report, made as the log is read, one row after the other, in the
// language of texts: the list of the transmitters (written to a spool, not kept in memory) and
// what the title block and the totals say of all of them. A row with fewer cells than the header
// names (a line a spreadsheet or an editor cut) is one the report cannot use: the list names its
// line and the totals leave it out.
class SiteReportRows
{
public:
    enum class Read {
        Done,
        Refused,     // the log cannot be used: Problem() says why
        Unreadable,  // the log could not be read: Error() gives the system's reason
        NotKept,     // the list could not be written to its spool: Error() gives the system's reason
    };
    Read ReadLog(QIODevice &log, const ListIni &texts);
    const FileProblem &Problem() const { return m_problem; }
    QString Error() const { return m_error; }

    struct Totals
    {
        int units = 0;
        int written = 0;
        int verified = 0;
        int failed = 0;
        int notWritten = 0;
        int unknown = 0;     // perhaps written, or the log does not say in this program's words
        int notCounted = 0;  // rows the report cannot use
    };

private:
    friend Paper::Document SiteReport(const SiteReportRows &rows, const SiteReportDetails &details,
                                      const ListIni &texts, Paper::Size size);

    // The row, in SiteLogFormat's column order, listed and counted; false when the list could not
    // take it.
    bool Add(const QStringList &row, const ListIni &texts);
    void AddConfiguration(const QStringList &row);

    std::shared_ptr<Paper::Spool> m_list;
    Totals m_totals;
    std::optional<QDateTime> m_first;  // the earliest and the latest time a row gives
    std::optional<QDateTime> m_last;
    // Each configuration the rows name, in their order: file and checksum, and whether the editor
    // held changes not saved to the file.
    QList<std::pair<QString, QString>> m_configurations;
    QList<bool> m_unsaved;
    QHash<std::pair<QString, QString>, qsizetype> m_configurationIndex;
    FileProblem m_problem{FileProblem::Kind::NotASiteLog};
    QString m_error;
};

// The site's name a log suggests: its file name without the extension, as a technician names the
// log after the site whose transmitters it records.
QString SiteOfLog(const QString &logPath);
// The full name of the user's account, as the system keeps it; empty where it keeps none.
QString AccountFullName();

// The report of a site for the customer, in the language of texts (the one rows were read in):
// site, technician, the time the rows span (in one time zone, named), the configuration files
// written with their checksums and the log; a list of the transmitters (location, radio ID before
// and after, serial number, product, firmware, how the write and the read-back ended, the checksum
// as the log holds it) whose header is repeated on every page; the totals; places for the
// technician's and the customer's signatures. A cell that an earlier version or a spreadsheet
// filled with words the log's reader does not know is shown as it stands.
Paper::Document SiteReport(const SiteReportRows &rows, const SiteReportDetails &details, const ListIni &texts,
                           Paper::Size size);
