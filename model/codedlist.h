#pragma once

#include <QString>
#include <QStringList>

// Coded lists: ordered "code=text" entries, the code a decimal integer (0 when it is none), the
// text what the user sees. The editor turns the codes of an image into texts through them.
namespace CodedList {
QStringList ListTexts(const QStringList &list);
// The code of the first entry whose text is text exactly; 0 when there is none.
int CodeOfText(const QStringList &list, const QString &text);
// The index of the first entry whose code is code; -1 when there is none.
int IndexOfCode(const QStringList &list, int code);
// The text of the first entry whose code part is code written in decimal; empty when none.
QString TextOfCode(const QStringList &list, int code);
} // namespace CodedList

// The six coded lists the editor converts codes with.
struct CodedLists
{
    QStringList RadioBandList;
    QStringList YesNoList;
    QStringList AlarmTypeList;
    QStringList LinkModeList;
    QStringList ProductTypeList;
    QStringList FirmwareTypeList;
};
