#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <span>

class ListIni;

// Access keys (mnemonics) of the texts a window shows: "&" marks the character that Alt with it
// reaches, "&&" is a plain "&". Two controls of one window with the same key would leave one of
// them out of reach, so every window's texts are listed here, and a language file is checked
// against that list.
namespace Mnemonics {

struct TextKey
{
    const char *section;
    const char *key;
};

// A window, or a menu (each menu has keys of its own), with the texts of its controls that may
// carry an access key.
struct Window
{
    const char *name;
    std::span<const TextKey> texts;
};

// Every window whose texts come from the language file.
std::span<const Window> windows();

// The access key of a caption, upper case; a null character when it has none.
QChar KeyOf(const QString &caption);
// The caption as a screen reader says it and a paper prints it: without its access-key marks.
QString WithoutMarks(const QString &caption);

struct Clash
{
    QString window;
    QChar key;
    QList<TextKey> texts;  // the texts sharing key, in the order of the window's list
};

// The access keys that more than one text of a window claims, window by window.
QList<Clash> FindClashes(const ListIni &texts);

} // namespace Mnemonics
