#pragma once

#include "model/codedlist.h"
#include "model/parameters.h"
#include "model/progdata.h"

#include <QList>
#include <QString>

#include <vector>

// What one editor control of a parameter holds, as a plain value.
struct FieldValue
{
    QString text;        // an edit box (and a type name shown in one)
    int index = -1;      // a drop-down list: the item index, -1 when none is selected
    bool checked = false;  // a check box
    QList<bool> bits;    // a row of check boxes, the highest bit first
};

// The editor's mapped controls as plain values, one per parameter of the table, so that the
// image <-> editor rules are pure and testable without widgets. The window copies these values to
// and from its controls.
class EditorFields
{
public:
    EditorFields();

    FieldValue &operator[](const Parameters::Parameter &parameter);
    const FieldValue &operator[](const Parameters::Parameter &parameter) const;
    // By the parameter's name; the name must be one of the table's.
    FieldValue &operator[](QStringView name);
    const FieldValue &operator[](QStringView name) const;

    int LinkMode = -1;  // the link mode list's item index (shown only, never read back)

private:
    std::vector<FieldValue> m_values;
};

namespace EditorMapping {
inline constexpr int Converted = -1;
inline constexpr int UnsupportedFirmwareToForm = -3;
inline constexpr int UnsupportedFirmwareToImage = 0;
inline constexpr int UnknownProductType = MemoryMap::ProductType;  // 45
inline constexpr int InvalidTxCounts = MemoryMap::TxCounts;         // 50

// Image -> fields. Result: Converted, or UnknownProductType when the product type has no entry.
int ImageToFields(const ImageBytes &image, const CodedLists &lists, EditorFields &fields);

// Fields -> image. Result: Converted, or the address of counts that do not form a valid byte
// (InvalidTxCounts; the byte is then 0). A code the editor could not show (no item selected, or
// a type text that is not in its list) keeps the image's bits, so an untouched configuration
// converts back unchanged.
int FieldsToImage(const EditorFields &fields, const CodedLists &lists, ImageBytes &image);

// 0 when the group code is all zero, 1 when it is 01 followed by the serial number, else 2.
int LinkModeOfImage(const ImageBytes &image);

// The coded list a parameter's codes are named in.
const QStringList &ListOf(Parameters::List list, const CodedLists &lists);
} // namespace EditorMapping
