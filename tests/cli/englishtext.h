#pragma once

// The texts of the shipped English file, which the tool speaks without --language:
//
//   QVERIFY(run.err.contains(Text("DEVICE", "MESSAGE-WRITE_COMPLETE")));

#include "lang/listini.h"
#include "lang/textformat.h"

#include <QString>
#include <QStringList>

inline QString Text(const char *section, const char *key, const QStringList &values = {})
{
    static const ListIni english = [] {
        ListIni texts;
        texts.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
        return texts;
    }();
    return FormatText(english.GetText(QLatin1String(section), QLatin1String(key)), values);
}
