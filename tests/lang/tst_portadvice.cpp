// The advice for a QMV port the user may not open follows the port's group and mode, the same
// in the window, the change-ID dialog, the series and vantiro-cli.
#include "lang/devicewording.h"
#include "lang/listini.h"
#include "link/portaccess.h"

#include <QTest>

#include <sys/stat.h>

class PortAdvice : public QObject
{
    Q_OBJECT

private slots:
    void followsTheGroupAndMode_data();
    void followsTheGroupAndMode();
};

void PortAdvice::followsTheGroupAndMode_data()
{
    // Each row gives the port's status as read, whether the user is already in its group, and the
    // full advice expected.
    QTest::addColumn<QString>("owner");  // empty: the port's status could not be read
    QTest::addColumn<QString>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("modeText");
    QTest::addColumn<bool>("inGroup");
    QTest::addColumn<QString>("advice");

    // The closing advice shared by every row where joining a group cannot help.
    const QString udevRule = QStringLiteral("make sure the QMV's udev rule is installed (see the README), or ask "
                                            "your administrator for access.");
    // Builds the advice for a group the user may join. The group name appears twice, once as the
    // group and once in the usermod command.
    const auto join = [](const QString &group) {
        return "Add your user to the group \"" + group + "\", which may open it (sudo usermod -aG " + group
               + " $USER), then log out and in again.";
    };
    // With mode 0600 the group has no rights at all, so the advice names owner, group and mode and
    // gives up on joining.
    QTest::newRow("root:root 0600") << "root" << "root" << uint(S_IFCHR | 0600) << "crw-------" << false
                                    << "It belongs to user root and group root with mode crw-------, so joining a "
                                       "group would not help: " + udevRule;
    // Mode 0660 lets the group read and write, and the user is not a member, so joining is
    // advised.
    QTest::newRow("dialout may open it") << "root" << "dialout" << uint(S_IFCHR | 0660) << "crw-rw----" << false
                                         << join("dialout");
    // Any group name is advised, not just dialout.
    QTest::newRow("another group may open it") << "root" << "uucp" << uint(S_IFCHR | 0660) << "crw-rw----" << false
                                               << join("uucp");
    // Mode 0640 lets the group only read, so joining still would not let the user open the port.
    QTest::newRow("the group may only read") << "root" << "dialout" << uint(S_IFCHR | 0640) << "crw-r-----" << false
                                             << "It belongs to user root and group dialout with mode crw-r-----, so "
                                                "joining a group would not help: " + udevRule;
    // The user is already in a group that may read and write, yet is still denied, so joining
    // again is not advised.
    QTest::newRow("a member already") << "root" << "dialout" << uint(S_IFCHR | 0660) << "crw-rw----" << true
                                      << "It belongs to user root and group dialout with mode crw-rw----, so "
                                         "joining a group would not help: " + udevRule;
    // An empty owner stands for an unreadable status. GroupToJoin is not called then, and the
    // advice is a shorter one.
    QTest::newRow("status unknown") << "" << "" << uint(0) << "" << false
                                    << "Make sure the QMV's udev rule is installed (see the README).";
}

void PortAdvice::followsTheGroupAndMode()
{
    QFETCH(QString, owner);
    QFETCH(QString, group);
    QFETCH(uint, mode);
    QFETCH(QString, modeText);
    QFETCH(bool, inGroup);
    QFETCH(QString, advice);
    ListIni texts;
    // The advice is worded from the English language file, so the expected strings follow its
    // texts.
    texts.LoadLanguageFile(QStringLiteral(VANTIRO_DATA_DIR "/English-1033.lang"));
    PortAccess access;
    access.verdict = PortAccess::Denied;
    access.owner = owner;
    access.group = group;
    // Only the text form of the mode goes into PortAccess. The numeric mode is used just to choose
    // the group.
    access.mode = modeText;
    // With no owner, groupToJoin stays empty, as it would for an unreadable status.
    access.groupToJoin = owner.isEmpty() ? QString() : GroupToJoin(group, mode_t(mode), inGroup);

    QCOMPARE(PortAccessAdvice(texts, access), advice);
}

QTEST_GUILESS_MAIN(PortAdvice)
#include "tst_portadvice.moc"
