// How the series dialog shows a series: the next ID, the transmitter on the bench, the counter,
// and the list of units and events, each in the language's words.
#include "ui/frmwriteseries.h"

#include "lang/listini.h"
#include "lang/textformat.h"
#include "series/serieswording.h"
#include "ui/programmerstate.h"

#include <QLabel>
#include <QTime>
#include <QTreeWidget>

void TfrmWriteSeries::ShowNext()
{
    // No next assignment clears the label. A next assignment without a location shows only the ID;
    // a planned one shows the location with its ID.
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
    lblCounter->setText(CounterWords(m_state.LangIni, m_tally));
}

void TfrmWriteSeries::UnitEnded(const SeriesUnit &unit, qint64 milliseconds)
{
    // The tally is counted before the row is built, so m_tally.units is already this unit's
    // number; the third unit, for example, gets 3.
    m_tally.Count(unit, milliseconds);
    ShowTally();

    auto *item = new QTreeWidgetItem(lvUnits, {QString::number(m_tally.units), unit.time.toString(QStringLiteral("HH:mm:ss")),
                                               RadioIdChange(unit.radioIdBefore, unit.radioIdAfter), unit.serialNumber,
                                               unit.productType, FirmwareOf(unit), unit.location});
    ShowUnitCells(*item, unit);
    // The unit is kept with its item, so RowsLogged can recolour the row later.
    if (!unit.logged)
        m_unlogged.append({item, unit});
    // Only the columns before ColWrite are fitted to their contents; the last column stretches to
    // the remaining width.
    for (int column = 0; column < ColWrite; ++column)
        lvUnits->resizeColumnToContents(column);
    lvUnits->scrollToItem(item);
}

void TfrmWriteSeries::ShowUnitCells(QTreeWidgetItem &item, const SeriesUnit &unit)
{
    const UnitResultWords words = ResultWordsOf(m_state.LangIni, unit);
    const QColor failed(Qt::darkRed);
    const QBrush normal = lvUnits->palette().text();
    item.setText(ColWrite, words.write);
    item.setToolTip(ColWrite, words.write);
    // The write cell is shown dark red unless the unit was written and its row has been logged.
    item.setForeground(ColWrite, unit.Write() == WriteState::Written && unit.logged ? normal : QBrush(failed));
    item.setText(ColVerification, words.verification);
    item.setToolTip(ColVerification, words.verification);
    const bool verifiedOrNotAsked = unit.verification.state == Verification::State::Verified
                                    || unit.verification.state == Verification::State::NotAsked;
    // Verified and not-asked verifications keep the normal colour; every other verification state
    // is dark red.
    item.setForeground(ColVerification, verifiedOrNotAsked ? normal : QBrush(failed));
}

void TfrmWriteSeries::TurnEnded(DeviceOperation operation, const OperationResult &ended)
{
    ListEvent(TurnWords(m_state.LangIni, operation, ended));
}

void TfrmWriteSeries::ListEvent(const QString &text)
{
    // An event row spans its first column and has no number, which sets it apart from a unit row;
    // its time is written into the text itself.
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

void TfrmWriteSeries::RowsLogged()
{
    for (auto &[item, unit] : m_unlogged) {
        // The stored copy is marked logged so ShowUnitCells can recolour the write cell.
        unit.logged = true;
        ShowUnitCells(*item, unit);
    }
    m_unlogged.clear();
}

void TfrmWriteSeries::UnitAnswered(const SeriesUnit &unit)
{
    // The next ID is this unit's now.
    lblNextId->clear();
    lblTransmitter->setText(BenchWords(m_state.LangIni, unit));
}
