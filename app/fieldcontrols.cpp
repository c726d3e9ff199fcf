/*
 * Finds the form's widgets for each parameter of the table by object name once, at construction,
 * and keeps them in a vector laid out like the table. Read and Show copy values between those
 * widgets and an EditorFields record, choosing by whether a control is a line edit, combo box or
 * check box; a bit field is a list of check boxes instead. ApplyCaptions, RefillLists and
 * SetDebugVisible walk the same table to localise, refill and show or hide controls. The link-mode
 * combo lies outside the table and is handled beside it. Accessible names are rebuilt after every
 * caption change because they come from the label texts.
 */
#include "app/fieldcontrols.h"

#include "lang/listini.h"
#include "lang/mnemonics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {
using Parameters::Format;
using Parameters::Parameter;

// The link mode shares the group code's row, whose label names the group code.
constexpr Parameters::Caption LinkModeLabel{"lblLinkMode", "TAB_ALARM_TYPES_LINKING", "LABEL-LINK_MODE"};

// A missing or wrongly typed control trips the assertion in debug builds; in other builds
// findChild's nullptr is returned.
template<typename T>
T *Named(const QWidget &form, const QString &name)
{
    T *found = form.findChild<T *>(name);
    Q_ASSERT_X(found, "FieldControls", qPrintable(name));
    return found;
}

QString Text(const ListIni &texts, const Parameters::Caption &caption)
{
    return texts.GetText(QLatin1String(caption.section), QLatin1String(caption.key));
}

// A diagnostic bit box shows only its bit (".7"): its name says whose bit it is, as
// "Product Bits 0x0B bit 7".
QString BitBoxName(const QLabel &row, int bit)
{
    // The mnemonic marks and the square brackets are both dropped from the row's label before the
    // bit number is appended.
    QString owner = Mnemonics::WithoutMarks(row.text());
    owner.remove(u'[').remove(u']');
    return owner + QStringLiteral(" bit ") + QString::number(bit);
}

void RefillComboBox(QComboBox *combo, const QStringList &texts)
{
    // clear() loses the selection, so the old index is put back; if the refilled list is shorter,
    // the box shows none. Example: index 4 refilled with three entries becomes -1, and -1 stays
    // -1.
    const int selected = combo->currentIndex();
    combo->clear();
    combo->addItems(texts);
    combo->setCurrentIndex(selected < combo->count() ? selected : -1);
}
} // namespace

FieldControls::FieldControls(QWidget &form, QTabWidget &pages)
    : m_form(form),
      m_pages(pages),
      m_linkMode(Named<QComboBox>(form, QLatin1String(Parameters::LinkModeControl))),
      m_linkModeLabel(Named<QLabel>(form, QLatin1String(LinkModeLabel.control)))
{
    // One entry is added per parameter in table order, so that m_controls lines up with
    // Parameters::IndexOf.
    for (const Parameter &p : Parameters::all()) {
        Controls controls;
        // A bit field has limit check boxes, named through BitControl, and no single control;
        // every other format has exactly one control.
        if (p.format == Format::Bits) {
            for (int i = 0; i < p.limit; ++i)
                controls.bits.append(Named<QCheckBox>(form, Parameters::BitControl(p, i)));
        } else {
            controls.control = Named<QWidget>(form, QLatin1String(p.control));
        }
        controls.label = Named<QLabel>(form, QLatin1String(p.label.control));
        // The label names its field for a screen reader (Qt relates them through the buddy).
        if (controls.control)
            controls.label->setBuddy(controls.control);
        // Bit fields leave control null, so their label gets no buddy and callers must check
        // control before use.
        m_controls.push_back(controls);
    }
    m_linkModeLabel->setBuddy(m_linkMode);
    NameControls();
}

const FieldControls::Controls &FieldControls::Of(const Parameter &parameter) const
{
    return m_controls[Parameters::IndexOf(parameter)];
}

QLineEdit *FieldControls::Edit(const Parameter &parameter) const
{
    // qobject_cast gives nullptr both for a control of another kind and for a bit field, which has
    // no control.
    return qobject_cast<QLineEdit *>(Of(parameter).control);
}

QComboBox *FieldControls::List(const Parameter &parameter) const
{
    return qobject_cast<QComboBox *>(Of(parameter).control);
}

QList<QCheckBox *> FieldControls::BitBoxes(const Parameter &parameter) const
{
    return Of(parameter).bits;
}

EditorFields FieldControls::Read() const
{
    EditorFields fields;
    for (const Parameter &p : Parameters::all()) {
        // Only the member of the record that matches the control's kind is filled; bit boxes fill
        // bits, index 0 being the highest bit.
        FieldValue &field = fields[p];
        const Controls &controls = Of(p);
        if (auto *edit = qobject_cast<QLineEdit *>(controls.control))
            field.text = edit->text();
        else if (auto *list = qobject_cast<QComboBox *>(controls.control))
            field.index = list->currentIndex();
        else if (auto *box = qobject_cast<QCheckBox *>(controls.control))
            field.checked = box->isChecked();
        for (qsizetype i = 0; i < controls.bits.size(); ++i)
            field.bits[i] = controls.bits[i]->isChecked();
    }
    // Read includes the link mode but Show leaves it alone; ShowLinkMode sets it on its own.
    fields.LinkMode = m_linkMode->currentIndex();
    return fields;
}

// In the order of the table; each control raises its change handler as typing would.
void FieldControls::Show(const EditorFields &fields)
{
    for (const Parameter &p : Parameters::all()) {
        const FieldValue &field = fields[p];
        const Controls &controls = Of(p);
        if (auto *edit = qobject_cast<QLineEdit *>(controls.control))
            edit->setText(field.text);
        else if (auto *list = qobject_cast<QComboBox *>(controls.control))
            list->setCurrentIndex(field.index);
        else if (auto *box = qobject_cast<QCheckBox *>(controls.control))
            box->setChecked(field.checked);
        for (qsizetype i = 0; i < controls.bits.size(); ++i)
            controls.bits[i]->setChecked(field.bits.value(i));
    }
}

void FieldControls::ShowLinkMode(int index)
{
    m_linkMode->setCurrentIndex(index);
}

void FieldControls::ApplyCaptions(const ListIni &texts)
{
    for (const Parameters::Group &group : Parameters::groups()) {
        // The tab is found by its page widget, so renaming works whatever position the page has;
        // groups whose caption has no key keep their form text.
        if (group.page.key)
            m_pages.setTabText(m_pages.indexOf(Named<QWidget>(m_form, QLatin1String(group.page.control))),
                               Text(texts, group.page));
        if (group.box.key)
            Named<QGroupBox>(m_form, QLatin1String(group.box.control))->setTitle(Text(texts, group.box));
    }
    for (const Parameter &p : Parameters::all()) {
        if (p.label.key)
            Of(p).label->setText(Text(texts, p.label));
        // A field that no write sends says so, or a technician who edits it is told "Write
        // complete" and finds the transmitter unchanged.
        if (!Parameters::IsWritten(p) && Of(p).control)
            Of(p).control->setToolTip(texts.GetText(QStringLiteral("DEVICE"), QStringLiteral("HINT-NOT_WRITTEN_TO_TRANSMITTER")));
    }
    m_linkModeLabel->setText(Text(texts, LinkModeLabel));
    // Accessible names come from the label texts, so they are rebuilt after the labels change.
    NameControls();
}

// The buddy relation names a field where the platform asks for it; a check box without text of
// its own and the bit boxes are named here, since Qt takes a check box's name from its text.
void FieldControls::NameControls()
{
    for (const Parameter &p : Parameters::all()) {
        const Controls &controls = Of(p);
        if (controls.control)
            controls.control->setAccessibleName(Mnemonics::WithoutMarks(controls.label->text()));
        for (qsizetype i = 0; i < controls.bits.size(); ++i)
            controls.bits[i]->setAccessibleName(BitBoxName(*controls.label, Parameters::BitOf(p, int(i))));
    }
    m_linkMode->setAccessibleName(Mnemonics::WithoutMarks(m_linkModeLabel->text()));
}

void FieldControls::RefillLists(const CodedLists &lists)
{
    for (const Parameter &p : Parameters::all()) {
        // List yields nullptr for parameters without a drop-down, so only those are refilled.
        if (QComboBox *list = List(p))
            RefillComboBox(list, CodedList::ListTexts(EditorMapping::ListOf(p.list, lists)));
    }
    RefillComboBox(m_linkMode, CodedList::ListTexts(lists.LinkModeList));
}

void FieldControls::SetDebugVisible(bool visible)
{
    for (const Parameters::Group &group : Parameters::groups()) {
        if (group.debugOnly)
            Named<QWidget>(m_form, QLatin1String(group.box.control))->setVisible(visible);
    }
    for (const Parameter &p : Parameters::all()) {
        // Rows of a debug-only group are skipped because their group box is already shown or
        // hidden as a whole; only debug-only rows in ordinary groups are toggled one by one.
        if (!p.debugOnly || p.group->debugOnly)
            continue;
        const Controls &controls = Of(p);
        controls.label->setVisible(visible);
        if (controls.control)
            controls.control->setVisible(visible);
        for (QCheckBox *box : controls.bits)
            box->setVisible(visible);
    }
}
