#pragma once

#include <QString>
#include <QTranslator>

// Qt's own words (the file dialogs' "File name", "Cancel", the edit boxes' context menu) in the
// language of the chosen language file, from the translations Qt ships for its locale.
class QtTranslations
{
public:
    ~QtTranslations();

    // Replaces Qt's translations by those of the language of languageFile ("Deutsch-1031.lang");
    // Qt's English stays where the file names no locale or Qt has no words for it.
    void Apply(const QString &languageFile);
    // The locale whose translations are in force; empty for Qt's English.
    QString Locale() const { return m_locale; }

private:
    void Remove();

    QTranslator m_qtbase;
    QString m_locale;
};
