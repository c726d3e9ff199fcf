// Every language file that a version copying the shipped files into the user's folder carried is
// taken from this repository's history: an unchanged copy of any of them gives way to the
// installed file.
#include "lang/languagefiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The call that copied the shipped language files into the user's folder; versions whose
// sources lack it read the shipped files in place.
const QString CopyingCall = QStringLiteral("ProvisionShippedData");

struct GitResult
{
    bool ran = false;
    QByteArray output;
    QByteArray error;
};

GitResult git(const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(QStringLiteral(VANTIRO_SOURCE_DIR));
    process.start(QStringLiteral("git"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {false, {}, process.errorString().toUtf8()};
    return {process.exitCode() == 0, process.readAllStandardOutput(), process.readAllStandardError()};
}

QStringList lines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class EarlierShippedFiles : public QObject
{
    Q_OBJECT

private slots:
    void copiesOfEveryCopyingVersionGiveWay();
};

void EarlierShippedFiles::copiesOfEveryCopyingVersionGiveWay()
{
    const GitResult checkout = git({"rev-parse", "--is-inside-work-tree"});
    if (checkout.output.trimmed() != "true")
        QSKIP(qPrintable("The source tree is no git checkout git can read, so the earlier versions cannot be "
                         "looked at: " + QString::fromUtf8(checkout.error.trimmed())));
    if (git({"rev-parse", "--is-shallow-repository"}).output.trimmed() != "false")
        QSKIP("The checkout is shallow: the earlier versions are not in it.");

    const GitResult commits = git({"rev-list", "HEAD"});
    QVERIFY(commits.ran);
    // "commit:path" for each commit whose program sources make the call; git grep exits 1 on no
    // match.
    const GitResult copying = git(QStringList{"grep", "-l", "-F", CopyingCall} + lines(commits.output)
                                  + QStringList{"--", "*.cpp", ":(exclude)tests/"});
    QSet<QString> copyingCommits;
    for (const QString &match : lines(copying.output))
        copyingCommits.insert(match.section(u':', 0, 0));
    QVERIFY2(!copyingCommits.isEmpty(), "no version in the history copied the language files");

    // Each file once, however many commits carried it: "blob path".
    QMap<QString, QString> files;
    for (const QString &commit : std::as_const(copyingCommits)) {
        const GitResult tree = git({"ls-tree", commit, "--", "data/"});
        QVERIFY(tree.ran);
        for (const QString &entry : lines(tree.output)) {
            const QString path = entry.section(u'\t', 1);
            if (path.endsWith(QStringLiteral(".lang")))
                files.insert(entry.section(u'\t', 0, 0).section(u' ', 2), path);
        }
    }
    QVERIFY(!files.isEmpty());

    QTemporaryDir user;
    QTemporaryDir shipped;
    QVERIFY(user.isValid() && shipped.isValid());
    const LanguageFiles languages(user.path() + u'/', shipped.path() + u'/');
    QStringList kept;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const GitResult bytes = git({"cat-file", "blob", file.key()});
        QVERIFY(bytes.ran);
        const QString name = QFileInfo(file.value()).fileName();
        QFile copy(user.filePath(name));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes.output) == bytes.output.size());
        copy.close();
        QFile installed(shipped.filePath(name));
        QVERIFY(installed.open(QIODevice::WriteOnly) && installed.write("[X]\n") == 4);
        installed.close();
        if (languages.PathOf(name) != shipped.filePath(name))
            kept.append(file.value() + u' ' + file.key());
    }
    QVERIFY2(kept.isEmpty(), qPrintable("unchanged copies that still win over the installed file: "
                                        + kept.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(EarlierShippedFiles)
#include "tst_earliershippedfiles.moc"
