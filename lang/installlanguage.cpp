/*
 * Chooses the language file of an installation, and maps locale names to the decimal language
 * identifiers that language file names carry, and back. Both directions go through the one
 * LocaleCodes table: codeOfLocale walks it from locale to identifier, LocaleOfLanguageFile from
 * identifier to locale. InstallLanguageFile prefers the installer's recorded code. Only without
 * one does it rank the locale's languages, then English, and take the first that has a file.
 */
#include "lang/installlanguage.h"

#include "lang/listini.h"

#include <QRegularExpression>
#include <QSettings>

#include <array>

namespace {

// Several locales may share an identifier, as "nb" and "no" do. The first entry with an identifier
// is the locale LocaleOfLanguageFile returns for it.
struct LocaleCode {
    const char *locale;  // language, or language_REGION where that region has an ID of its own
    int code;
};

// The identifier of each language's main variant.
constexpr std::array LocaleCodes{
    LocaleCode{"af", 1078},    LocaleCode{"ar", 1025},    LocaleCode{"be", 1059},    LocaleCode{"bg", 1026},
    LocaleCode{"ca", 1027},    LocaleCode{"cs", 1029},    LocaleCode{"cy", 1106},    LocaleCode{"da", 1030},
    LocaleCode{"de", 1031},    LocaleCode{"el", 1032},    LocaleCode{"en", 1033},    LocaleCode{"es", 3082},
    LocaleCode{"et", 1061},    LocaleCode{"eu", 1069},    LocaleCode{"fa", 1065},    LocaleCode{"fi", 1035},
    LocaleCode{"fo", 1080},    LocaleCode{"fr", 1036},    LocaleCode{"ga", 2108},    LocaleCode{"gl", 1110},
    LocaleCode{"he", 1037},    LocaleCode{"hi", 1081},    LocaleCode{"hr", 1050},    LocaleCode{"hu", 1038},
    LocaleCode{"hy", 1067},    LocaleCode{"id", 1057},    LocaleCode{"is", 1039},    LocaleCode{"it", 1040},
    LocaleCode{"ja", 1041},    LocaleCode{"ka", 1079},    LocaleCode{"kk", 1087},    LocaleCode{"ko", 1042},
    LocaleCode{"lb", 1134},    LocaleCode{"lt", 1063},    LocaleCode{"lv", 1062},    LocaleCode{"mk", 1071},
    LocaleCode{"ms", 1086},    LocaleCode{"mt", 1082},    LocaleCode{"nb", 1044},    LocaleCode{"nl", 1043},
    LocaleCode{"nn", 2068},    LocaleCode{"no", 1044},    LocaleCode{"pl", 1045},    LocaleCode{"pt", 2070},
    LocaleCode{"pt_BR", 1046}, LocaleCode{"rm", 1047},    LocaleCode{"ro", 1048},    LocaleCode{"ru", 1049},
    LocaleCode{"sk", 1051},    LocaleCode{"sl", 1060},    LocaleCode{"sq", 1052},    LocaleCode{"sv", 1053},
    LocaleCode{"sw", 1089},    LocaleCode{"th", 1054},    LocaleCode{"tr", 1055},    LocaleCode{"uk", 1058},
    LocaleCode{"ur", 1056},    LocaleCode{"vi", 1066},    LocaleCode{"zh", 2052},    LocaleCode{"zh_HK", 3076},
    LocaleCode{"zh_TW", 1028},
};

// The last resort of InstallLanguageFile, the same identifier as the "en" entry.
constexpr int EnglishCode = 1033;

// "de_AT.UTF-8@euro" -> "de_AT"; the C locale names no language.
QString languageAndRegion(const QString &locale)
{
    // Only the part before the first '.', and of that the part before the first '@', remains. An
    // empty locale stays empty.
    const QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    return name == u"C" || name == u"POSIX" ? QString() : name;
}

int codeOfLocale(const QString &locale)
{
    const QString name = languageAndRegion(locale);
    const QString language = name.section(u'_', 0, 0);
    int code = 0;
    // Trace for "de_AT.UTF-8": the name is "de_AT" and the language "de". No entry is "de_AT", so
    // the loop ends with the code of "de", 1031. For "pt_BR" the exact entry returns 1046 at once,
    // although the earlier "pt" entry had already set code to 2070.
    for (const LocaleCode &entry : LocaleCodes) {
        if (name.compare(QLatin1String(entry.locale), Qt::CaseInsensitive) == 0)
            return entry.code;
        if (language.compare(QLatin1String(entry.locale), Qt::CaseInsensitive) == 0)
            code = entry.code;
    }
    // 0 when neither the full name nor its language is in the table, an empty name included.
    return code;
}

// The locale that decides the language of messages.
QString messagesLocale()
{
    // LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable that is set but empty counts
    // as unset.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

QString ReadInstallLanguageCode()
{
    // A read-only lookup; a missing key gives an empty string.
    const QSettings installer(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("QELT"),
                              QStringLiteral("VANTIRO Programmer"));
    return installer.value(QStringLiteral("Install Language Code")).toString();
}

QStringList LocaleLanguageCodes()
{
    const QString locale = messagesLocale();
    // A C or POSIX locale, or no locale set at all, turns off locale matching entirely, LANGUAGE
    // included.
    if (languageAndRegion(locale).isEmpty())
        return {};
    // As gettext does: LANGUAGE's list of preferences comes first, except in the C locale.
    QStringList locales = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    // The locale itself comes after LANGUAGE's entries, so it ranks lowest.
    locales.append(locale);
    QStringList codes;
    for (const QString &wanted : locales) {
        const int code = codeOfLocale(wanted);
        // Unknown entries are dropped, and each identifier is kept once, at its first place.
        // LANGUAGE "de_CH:de" with LANG "de_DE.UTF-8" yields just "1031".
        if (code != 0 && !codes.contains(QString::number(code)))
            codes.append(QString::number(code));
    }
    return codes;
}

QStringList KnownLocales()
{
    QStringList locales;
    for (const LocaleCode &entry : LocaleCodes)
        locales.append(QLatin1String(entry.locale));
    return locales;
}

QString LocaleOfLanguageFile(const QString &fileName)
{
    // Needs a hyphen, four or five digits and a dot: "Deutsch-1031.lang" gives 1031. The first
    // such run in the name is the one taken.
    static const QRegularExpression identifier(QStringLiteral("-(\\d{4,5})\\."));
    const QRegularExpressionMatch match = identifier.match(fileName);
    if (!match.hasMatch())
        return {};
    const int code = match.captured(1).toInt();
    // An identifier shared by several entries gives the first of them, so 1044 gives "nb".
    for (const LocaleCode &entry : LocaleCodes) {
        if (entry.code == code)
            return QLatin1String(entry.locale);
    }
    return {};
}

QString InstallLanguageFile(const QStringList &files)
{
    const QString installed = ReadInstallLanguageCode();
    if (!installed.isEmpty()) {
        // An installer code of another length finds no file, and English is not tried as a
        // fallback then.
        if (installed.size() != 4 && installed.size() != 5)
            return {};
        // The code is wrapped as "-code.", so that it cannot match part of a longer number.
        return ListIni::FindLanguageFileByCode(files, u'-' + installed + u'.');
    }
    QStringList codes = LocaleLanguageCodes();
    // English is appended even if the locale already listed it; the repeat costs only one more
    // lookup.
    codes.append(QString::number(EnglishCode));
    for (const QString &code : codes) {
        if (const QString file = ListIni::FindLanguageFileByCode(files, u'-' + code + u'.'); !file.isEmpty())
            return file;
    }
    return {};
}
