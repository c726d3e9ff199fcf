#pragma once

#include <QString>
#include <QStringView>

#include <span>

// Texts this program shows beyond the fixed set that every language file defines. A language
// file written before such a text was added lacks it; ListIni then falls back to the English
// file's wording and, failing that, to the built-in English below, never to the undefined-text
// marker (which stays for the fixed set, so a translator sees what is missing there).
namespace AddedTexts {
struct Text
{
    const char *section;
    const char *key;
    const char *english;  // UTF-8
    int values;           // how many values the program inserts
};

std::span<const Text> all();
// The built-in English text of an added text; empty when section and key name none.
QString builtIn(QStringView section, QStringView key);
} // namespace AddedTexts
