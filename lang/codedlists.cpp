/*
 * Builds the coded lists of one language from a ListIni. Four list sections are read whole, and
 * two numbered sections are gathered key by key, in the order the returned CodedLists takes them.
 */
#include "lang/codedlists.h"

#include "lang/listini.h"

CodedLists CodedListsOf(const ListIni &texts)
{
    auto listSection = [&texts](const QString &section) {
        QStringList list;
        texts.ReadList(section, list);
        return list;
    };
    auto numberedSection = [&texts](const QString &section) {
        constexpr int LastKey = 10;
        QStringList list;
        for (int i = 1; i <= LastKey; ++i) {
            const QString key = QString::number(i);
            // A key missing from the file is skipped, so with no key 3 the text of key 4 becomes
            // the third entry of the list.
            if (texts.IsTextDefined(section, key))
                list.append(texts.GetText(section, key));
        }
        return list;
    };
    return {listSection(QStringLiteral("RadioFrequencyBands")), listSection(QStringLiteral("YesNo")),
            listSection(QStringLiteral("AlarmTypes")), listSection(QStringLiteral("LinkModes")),
            numberedSection(QStringLiteral("ProductTypes")), numberedSection(QStringLiteral("FirmwareTypes"))};
}
