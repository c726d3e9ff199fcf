/*
 * Checks which language file the program picks at first start, one table row per case: a language
 * code left by the installer in the system settings, or else the locale variables of the
 * environment. Each row gives the installer's code, the environment entries and the files on
 * offer, and names the expected file. An empty expectation means that no file was chosen. The test
 * function runs every row in a fresh temporary system scope and a cleared locale environment, and
 * then compares what InstallLanguageFile returns.
 */
#include "lang/installlanguage.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QStringList Files{"Deutsch-1031.lang", "English-1033.lang", "Francais-1036.lang", "Portugues-2070.lang",
                        "Brasileiro-1046.lang"};
} // namespace

class InstallLanguageChoice : public QObject
{
    Q_OBJECT

private slots:
    void installer_code_else_locale_data();
    void installer_code_else_locale();
};

void InstallLanguageChoice::installer_code_else_locale_data()
{
    QTest::addColumn<QString>("installCode");  // empty: the system has none
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("installer's code") << "1031" << QStringList{"LANG=fr_FR.UTF-8"} << Files << "Deutsch-1031.lang";
    // When the installer's code is set, the locale is not consulted at all. "103" matches no file
    // name, so the result is empty even though LANG names German, which has a file.
    QTest::newRow("installer's code too short") << "103" << QStringList{"LANG=de_DE.UTF-8"} << Files << "";
    QTest::newRow("installer's code without a file") << "1053" << QStringList{"LANG=de_DE.UTF-8"} << Files << "";
    // The region is not needed for a match: de_CH finds the German file.
    QTest::newRow("German locale") << "" << QStringList{"LANG=de_CH.UTF-8"} << Files << "Deutsch-1031.lang";
    QTest::newRow("shipped language") << "" << QStringList{"LANG=fr_BE.UTF-8"} << Files << "Francais-1036.lang";
    // A locale whose language has a file for its own region, pt_BR, takes that file over the
    // language's general one.
    QTest::newRow("region of its own") << "" << QStringList{"LANG=pt_BR.UTF-8"} << Files << "Brasileiro-1046.lang";
    QTest::newRow("other region") << "" << QStringList{"LANG=pt_PT.UTF-8@euro"} << Files << "Portugues-2070.lang";
    // When the locale's language has no file, English is the fallback.
    QTest::newRow("language without a file") << "" << QStringList{"LANG=sv_SE.UTF-8"} << Files << "English-1033.lang";
    QTest::newRow("C locale") << "" << QStringList{"LANG=C.UTF-8"} << Files << "English-1033.lang";
    QTest::newRow("no locale at all") << "" << QStringList{} << Files << "English-1033.lang";
    QTest::newRow("LC_ALL beats LANG") << "" << QStringList{"LANG=de_DE.UTF-8", "LC_ALL=fr_FR.UTF-8"} << Files
                                       << "Francais-1036.lang";
    QTest::newRow("LC_MESSAGES beats LANG")
        << "" << QStringList{"LANG=fr_FR.UTF-8", "LC_MESSAGES=de_DE.UTF-8"} << Files << "Deutsch-1031.lang";
    // LANGUAGE is tried entry by entry: sv has no file, de has one, so German wins over LANG's
    // French.
    QTest::newRow("LANGUAGE's list first")
        << "" << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=sv:de:en"} << Files << "Deutsch-1031.lang";
    QTest::newRow("LANGUAGE ignored in the C locale")
        << "" << QStringList{"LANG=C", "LANGUAGE=de"} << Files << "English-1033.lang";
    // When the English fallback is not among the files either, nothing is chosen.
    QTest::newRow("neither leads to a file")
        << "" << QStringList{"LANG=sv_SE.UTF-8"} << QStringList{"Deutsch-1031.lang"} << "";
}

void InstallLanguageChoice::installer_code_else_locale()
{
    QFETCH(QString, installCode);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QTemporaryDir system;
    // Points the system scope at an empty temporary folder, so that neither the real machine's
    // installer settings nor an earlier row's value can be read.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
    if (!installCode.isEmpty()) {
        // The QSettings object is destroyed at the closing brace, which writes the value out
        // before InstallLanguageFile reads it.
        QSettings installer(QSettings::NativeFormat, QSettings::SystemScope, "QELT", "VANTIRO Programmer");
        installer.setValue("Install Language Code", installCode);
    }
    // Clears all four variables first, so that the shell's locale or a previous row's entries
    // cannot decide the outcome.
    for (const char *variable : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    // Splits at the first '=' only. "LANGUAGE=sv:de:en" sets LANGUAGE to "sv:de:en", and any later
    // '=' stays in the value.
    for (const QString &assignment : environment)
        qputenv(assignment.section(u'=', 0, 0).toLatin1().constData(), assignment.section(u'=', 1).toLatin1());

    QCOMPARE(InstallLanguageFile(files), chosen);
}

QTEST_GUILESS_MAIN(InstallLanguageChoice)
#include "tst_installlanguagefile.moc"
