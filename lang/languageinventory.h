#pragma once

#include <vector>

// Every text the program looks up in a language file, with the number of values it inserts and
// how it is used. The fixed texts are those every language file defines; the program's added
// texts (AddedTexts) come on top and fall back to English where a file lacks them.
namespace LanguageInventory {
enum class Use {
    Line,       // shown as one line
    MultiLine,  // shown in a multi-line box: "~" breaks the line
    Shortcut,   // a menu shortcut text
};

struct Text
{
    const char *section;
    const char *key;
    int values;  // how many values the program inserts
    Use use;
};

const std::vector<Text> &fixedTexts();
// The fixed texts followed by the added texts.
std::vector<Text> everyText();
} // namespace LanguageInventory
