#pragma once

#include "model/editorfields.h"

#include <QList>

#include <vector>

class ListIni;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

// The controls of every parameter of the table in the editor's form, found by their objectNames:
// a copy between them and a record of field values, and the captions, lists and visibility that
// follow from the table. Which control a parameter has, and of what kind, is the table's word.
class FieldControls
{
public:
    // form: the window that holds the controls; pages: its page control.
    FieldControls(QWidget &form, QTabWidget &pages);

    // Every mapped control; the link mode as shown.
    EditorFields Read() const;
    // Every mapped control but the link mode.
    void Show(const EditorFields &fields);
    void ShowLinkMode(int index);

    // The edit box of a parameter, or nullptr for one shown otherwise.
    QLineEdit *Edit(const Parameters::Parameter &parameter) const;
    QComboBox *List(const Parameters::Parameter &parameter) const;
    QComboBox *LinkMode() const { return m_linkMode; }
    QList<QCheckBox *> BitBoxes(const Parameters::Parameter &parameter) const;

    // Pages, group boxes and labels in the words of texts; captions without a text stay. Every
    // control is named for a screen reader by the label of its row; a field that no write sends
    // says so in its hint.
    void ApplyCaptions(const ListIni &texts);
    // Every drop-down list refilled from its coded list, keeping its selection where it can.
    void RefillLists(const CodedLists &lists);
    // The diagnostic controls: the debug-only rows with their labels, and the groups of nothing else.
    void SetDebugVisible(bool visible);

private:
    struct Controls
    {
        QWidget *control = nullptr;  // the edit box, list or check box
        QList<QCheckBox *> bits;     // Bits: the boxes, the highest bit first
        QLabel *label = nullptr;
    };
    const Controls &Of(const Parameters::Parameter &parameter) const;
    void NameControls();

    QWidget &m_form;
    QTabWidget &m_pages;
    std::vector<Controls> m_controls;  // by the parameter's index in the table
    QComboBox *m_linkMode;
    QLabel *m_linkModeLabel;
};
