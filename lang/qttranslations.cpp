/*
 * Holds one QTranslator for Qt's own words: Apply removes the installed one, then loads and
 * installs qtbase for the language file's locale.
 */
#include "lang/qttranslations.h"

#include "lang/installlanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

QtTranslations::~QtTranslations()
{
    Remove();
}

void QtTranslations::Remove()
{
    // m_locale is nonempty only after a successful install, so it tells whether there is a
    // translator to remove.
    if (!m_locale.isEmpty())
        QCoreApplication::removeTranslator(&m_qtbase);
    m_locale.clear();
}

void QtTranslations::Apply(const QString &languageFile)
{
    Remove();
    const QString locale = LocaleOfLanguageFile(QFileInfo(languageFile).fileName());
    if (locale.isEmpty()
        || !m_qtbase.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    if (QCoreApplication::installTranslator(&m_qtbase))
        m_locale = locale;
}
