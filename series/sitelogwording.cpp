#include "series/sitelogwording.h"

#include "series/sitelogformat.h"

QString ProblemReason(const ListIni &texts, const FileProblem &problem, ListIni::PatternFault fault)
{
    const QString section = QStringLiteral("WRITE_SERIES");
    const auto text = [&](const char *key, const QStringList &values = {}) {
        return texts.Format(section, QLatin1String(key), values, fault);
    };
    const QString line = QString::number(problem.line);
    switch (problem.kind) {
    case FileProblem::Kind::NotUtf8:
        return text("TEXT-NOT_UTF8");
    case FileProblem::Kind::NotASiteLog:
        return text("TEXT-NOT_A_SITE_LOG");
    case FileProblem::Kind::FieldsMissing:
        return text("TEXT-FIELDS_MISSING_NN", {line});
    case FileProblem::Kind::BadRadioId:
        return text("TEXT-BAD_RADIO_ID_NN_NN", {line, problem.value});
    case FileProblem::Kind::CutShort:
        return text("TEXT-CUT_SHORT_NN", {line});
    case FileProblem::Kind::DuplicateRadioId:
        return text("TEXT-DUPLICATE_RADIO_ID_NN_NN", {line, problem.value});
    case FileProblem::Kind::NoEntries:
        return text("TEXT-NO_ENTRIES");
    }
    return {};
}
