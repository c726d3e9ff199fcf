/*
 * Reads a site plan into its planned units. The bytes are decoded by their detected encoding with
 * any byte-order mark cut off, split as CSV with a guessed delimiter and checked record by record;
 * the first problem found ends the read and no partial plan is returned. Codes are read as a log's
 * radio ID fields are, so 0x0201 and 0201 mean the same code.
 */
#include "series/siteplan.h"

#include "lang/textdecoding.h"
#include "model/radioid.h"
#include "series/csv.h"

#include <QSet>

std::variant<QList<PlannedUnit>, FileProblem> ReadSitePlan(QByteArrayView bytes)
{
    const TextEncoding encoding = DetectEncoding(bytes);
    // Cutting the byte-order mark off first keeps it out of the first location.
    const QString text = DecodeText(bytes.sliced(ByteOrderMarkLength(bytes, encoding)), encoding);
    const Csv::Table table = Csv::Parse(text, Csv::GuessDelimiter(text));
    QList<PlannedUnit> plan;
    QSet<std::uint16_t> planned;
    for (qsizetype i = 0; i < table.records.size(); ++i) {
        const QStringList &record = table.records.at(i);
        const qsizetype line = table.lines.at(i);
        // With a quote left open, the last record is reported as cut short at its line before
        // anything else, even when it is blank.
        if (table.unclosedQuote && i == table.records.size() - 1)
            return FileProblem{FileProblem::Kind::CutShort, line};
        if (Csv::IsBlank(record))
            continue;
        // A record holding only a location has no ID column at all.
        if (record.size() < 2)
            return FileProblem{FileProblem::Kind::FieldsMissing, line};
        const QString idField = record.at(1).trimmed();
        const std::optional<std::uint16_t> id = SiteLogFormat::RadioIdOfField(idField);
        if (!id) {
            // A first line without a code names the columns.
            if (plan.isEmpty() && i == 0)
                continue;
            return FileProblem{FileProblem::Kind::BadRadioId, line, idField};
        }
        if (planned.contains(*id))
            return FileProblem{FileProblem::Kind::DuplicateRadioId, line, SiteLogFormat::RadioIdField(RadioId::TextOf(*id))};
        planned.insert(*id);
        plan.append({record.at(0).trimmed(), *id});
    }
    // Also reached for a file of only a header and blank lines.
    if (plan.isEmpty())
        return FileProblem{FileProblem::Kind::NoEntries};
    return plan;
}
