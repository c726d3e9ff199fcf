#pragma once

#include <QString>
#include <QStringList>

// The language code the installer recorded ("Install Language Code" of the system-wide
// "QELT"/"VANTIRO Programmer" settings; read only). Empty when there is none.
QString ReadInstallLanguageCode();

// The language identifiers (Windows language IDs in decimal, as language file names carry them)
// of the languages the user's locale asks for, most wanted first: the list in LANGUAGE, then the
// language of LC_ALL, LC_MESSAGES or LANG, whichever is set first. Empty for the C locale.
QStringList LocaleLanguageCodes();
// The locales the programmer knows a language identifier of ("de", "pt_BR", ...).
QStringList KnownLocales();
// The locale of the language a language file name carries ("Deutsch-1031.lang" -> "de"); empty
// when the name carries no identifier the programmer knows.
QString LocaleOfLanguageFile(const QString &fileName);

// The language file among files that the installation asks for: the one of the installer's
// code, which has to be 4 or 5 characters long. Without an installer's code (a build from
// source, another distribution) the user's locale stands in: the first of its languages that
// has a file, else English. Empty when neither leads to a file.
QString InstallLanguageFile(const QStringList &files);
