/*
 * Turns a series' file problems and unit outcomes into texts from the WRITE_SERIES section of a
 * ListIni. ProblemReason maps each FileProblem kind to its own key, with the line number and the
 * problem's value as pattern values. WriteWords and VerificationWords word a unit's write and
 * read-back, taking the reason for a failure from the caller's ReasonWords, so one function serves
 * more than one wording.
 */
#include "series/sitelogwording.h"

#include "model/progdata.h"
#include "series/fileproblem.h"

QString ProblemReason(const ListIni &texts, const FileProblem &problem, ListIni::PatternFault fault)
{
    const QString section = QStringLiteral("WRITE_SERIES");
    // Only the problem texts hand fault on to Format; SeriesText below calls Format without it.
    const auto text = [&](const char *key, const QStringList &values = {}) {
        return texts.Format(section, QLatin1String(key), values, fault);
    };
    // Formatted for every kind, though NotUtf8, NotASiteLog and NoEntries take no values and
    // TooLarge takes problem.value instead.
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
    case FileProblem::Kind::TooLarge:
        return text("TEXT-TOO_LARGE_NN", {problem.value});
    case FileProblem::Kind::LineTooLong:
        return text("TEXT-LINE_TOO_LONG_NN", {line});
    }
    // Reached only for a kind outside the enumerators, which then gets an empty text.
    return {};
}

namespace {
QString SeriesText(const ListIni &texts, const char *key, const QStringList &values = {})
{
    return texts.Format(QStringLiteral("WRITE_SERIES"), QLatin1String(key), values);
}
} // namespace

QString WriteWords(const ListIni &texts, const OperationResult &written, const ReasonWords &reason)
{
    switch (WriteStateOf(written)) {
    case WriteState::Written:
        return SeriesText(texts, "RESULT-WRITTEN");
    case WriteState::NotWritten:
        // A write that ended as Stopped gets words of its own, with no reason; any other outcome
        // not written carries reason(written).
        return written.outcome == DeviceOutcome::Stopped ? SeriesText(texts, "RESULT-NOT_PROGRAMMED_AGAIN")
                                                         : SeriesText(texts, "RESULT-NOT_WRITTEN_NN", {reason(written)});
    case WriteState::Unknown:
        // Unknown, like any state outside the enumerators, falls through to the words for a write
        // that may or may not have happened.
        break;
    }
    return SeriesText(texts, "RESULT-WRITE_UNKNOWN_NN", {reason(written)});
}

QString VerificationWords(const ListIni &texts, const Verification &verification, const ReasonWords &reason)
{
    switch (verification.state) {
    case Verification::State::NotAsked:
        // NotAsked gives an empty text, as the header promises.
        break;
    case Verification::State::Verified:
        return SeriesText(texts, "RESULT-VERIFIED");
    case Verification::State::Differs:
        // Only the low eight bits of the address reach ByteToHex, after a literal 0x; address 0x60
        // is worded as 0x60.
        return SeriesText(texts, "RESULT-DIFFERS_AT_NN",
                          {QStringLiteral("0x") + ProgData::ByteToHex(std::uint8_t(verification.address))});
    case Verification::State::NotVerified:
        // The reason is the read-back's own result, not the write's.
        return SeriesText(texts, "RESULT-NOT_VERIFIED_NN", {reason(verification.result)});
    }
    return {};
}
