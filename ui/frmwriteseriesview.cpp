// How the series dialog shows a series: the next ID, the transmitter on the bench, the counter,
// and the list of units and events, each in the language's words; the refusals of a site log or
// site plan.
#include "ui/frmwriteseries.h"

#include "lang/devicewording.h"
#include "lang/listini.h"
#include "lang/textformat.h"
#include "series/sitelogwording.h"
#include "ui/programmerstate.h"

#include <QLabel>
#include <QTime>
#include <QTreeWidget>

namespace {
const QString Arrow = QStringLiteral(" \u2192 ");

QString FirmwareOf(const SeriesUnit &unit)
{
    return unit.firmwareVersion.isEmpty() ? unit.firmwareType : unit.firmwareType + u' ' + unit.firmwareVersion;
}
} // namespace

QString TfrmWriteSeries::ProblemText(const QString &path, const FileProblem &problem, const char *messageKey) const
{
    if (problem.kind == FileProblem::Kind::NotASiteLog)
        return FormatText(Text("MESSAGE-NOT_A_SITE_LOG_NN"), {path});
    return FormatText(Text(messageKey), {path, ProblemReason(m_state.LangIni, problem)});
}

void TfrmWriteSeries::ShowNext()
{
    const std::optional<RadioIdAssignment> next = m_series->Next();
    if (!next)
        lblNextId->clear();
    else if (next->location.isEmpty())
        lblNextId->setText(FormatText(Text("LABEL-NEXT_ID_NN"), {next->radioId}));
    else
        lblNextId->setText(FormatText(Text("LABEL-NEXT_PLANNED_NN_NN"), {next->location, next->radioId}));
}

void TfrmWriteSeries::ShowTally()
{
    const QString perUnit = m_tally.units > 0 ? QString::number(double(m_tally.milliseconds) / m_tally.units / 1000.0, 'f', 1)
                                              : QStringLiteral("\u2013");
    lblCounter->setText(FormatText(Text("LABEL-COUNTER_NN_NN_NN_NN"),
                                   {QString::number(m_tally.written), QString::number(m_tally.verified),
                                    QString::number(m_tally.failed), perUnit}));
}

void TfrmWriteSeries::ListUnit(const SeriesUnit &unit, qint64 milliseconds)
{
    ++m_tally.units;
    m_tally.milliseconds += milliseconds;
    m_tally.written += unit.Write() == WriteState::Written;
    m_tally.verified += unit.verification.state == Verification::State::Verified;
    m_tally.failed += unit.Failed();
    ShowTally();

    QString radioId = unit.radioIdBefore;
    if (unit.radioIdAfter != unit.radioIdBefore)
        radioId += Arrow + (unit.radioIdAfter.isEmpty() ? QStringLiteral("?") : unit.radioIdAfter);
    auto *item = new QTreeWidgetItem(lvUnits, {QString::number(m_tally.units), unit.time.toString(QStringLiteral("HH:mm:ss")),
                                               radioId, unit.serialNumber, unit.productType, FirmwareOf(unit), unit.location});
    ShowUnitCells(*item, unit);
    if (!unit.logged)
        m_unlogged.append({item, unit});
    for (int column = 0; column < ColWrite; ++column)
        lvUnits->resizeColumnToContents(column);
    lvUnits->scrollToItem(item);
}

void TfrmWriteSeries::ShowUnitCells(QTreeWidgetItem &item, const SeriesUnit &unit)
{
    const auto reason = [this](DeviceOperation operation) {
        return [this, operation](const OperationResult &result) { return OutcomeText(m_state.LangIni, operation, result); };
    };
    QString written = WriteWords(m_state.LangIni, unit.written, reason(DeviceOperation::Write));
    if (!unit.logged)
        written = FormatText(Text("RESULT-NN_NOT_LOGGED"), {written});
    const QString verified = VerificationWords(m_state.LangIni, unit.verification, reason(DeviceOperation::Read));
    const QColor failed(Qt::darkRed);
    const QBrush normal = lvUnits->palette().text();
    item.setText(ColWrite, written);
    item.setToolTip(ColWrite, written);
    item.setForeground(ColWrite, unit.Write() == WriteState::Written && unit.logged ? normal : QBrush(failed));
    item.setText(ColVerification, verified);
    item.setToolTip(ColVerification, verified);
    const bool verifiedOrNotAsked = unit.verification.state == Verification::State::Verified
                                    || unit.verification.state == Verification::State::NotAsked;
    item.setForeground(ColVerification, verifiedOrNotAsked ? normal : QBrush(failed));
}

void TfrmWriteSeries::ListEvent(const QString &text)
{
    auto *item = new QTreeWidgetItem(lvUnits);
    item->setFirstColumnSpanned(true);
    item->setText(ColNumber, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + text);
    item->setToolTip(ColNumber, text);
    QFont italic = item->font(ColNumber);
    italic.setItalic(true);
    item->setFont(ColNumber, italic);
    item->setForeground(ColNumber, lvUnits->palette().placeholderText());
    lvUnits->scrollToItem(item);
}

void TfrmWriteSeries::MarkLogged()
{
    for (auto &[item, unit] : m_unlogged) {
        unit.logged = true;
        ShowUnitCells(*item, unit);
    }
    m_unlogged.clear();
}

void TfrmWriteSeries::UnitAnswered(const SeriesUnit &unit)
{
    // The next ID is this unit's now.
    lblNextId->clear();
    QString radioId = unit.radioIdBefore;
    if (!unit.radioIdGiven.isEmpty() && unit.radioIdGiven != unit.radioIdBefore)
        radioId += Arrow + unit.radioIdGiven;
    lblTransmitter->setText(FormatText(Text("LABEL-TRANSMITTER_NN_NN_NN_NN"),
                                       {radioId, unit.serialNumber, unit.productType, FirmwareOf(unit)}));
}
