/*
 * Tests the change of a transmitter's ID code as the operator meets it: the editor's menu item,
 * the TfrmChangeCode dialog, the confirmation and the result message, all run against the
 * simulated QMV that DeviceFixture provides. Each test builds its own fixture, scripts the
 * operator through f.answer (the button pressed in each message box) and f.onChangeCode (run while
 * the dialog is shown), and then starts the flow from the menu. It checks the texts the fixture
 * recorded, the payloads the simulator received and the transmitter ID left in the simulator.
 * Expected turns the compact "SECTION/KEY|argument" notation of the data rows into the exact text
 * the editor shows in its language.
 */
#include "devicefixture.h"

#include "ui/frmchangecode.h"
#include "lang/textformat.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using Payloads = QList<QByteArray>;

namespace {
// Marks a data row that injects no fault; outcomes() calls endSecondWaitWith only for other
// values, so this value must differ from UserAborts and from every QmvSimulator::Fault used in the
// rows.
constexpr int NoFault = -2;
constexpr int UserAborts = DeviceFixture::UserAborts;

// "SECTION/KEY|value|value" -> the formatted text.
// "SECTION/KEY|value|value...", a message of one text or of several by blanks.
QString Expected(DeviceFixture &f, const QString &message)
{
    // The part before the first '|' holds the text keys, the rest are the arguments;
    // "CHANGE_CODE/MESSAGE-NO_UPDATE_NEEDED_DEVICE_HAS_ALREADY_NNNN|12AB" gives one key and the
    // single argument "12AB".
    const QStringList parts = message.split('|');
    QStringList sentences;
    // Several keys separated by blanks are looked up one by one and joined with single blanks
    // before formatting, so the arguments fill the placeholders of the joined message as a whole.
    for (const QString &key : parts.first().split(u' '))
        sentences.append(f.textAt(key));
    return FormatText(sentences.join(u' '), parts.mid(1));
}
} // namespace

class ChangeIdCodeTest : public QObject
{
    Q_OBJECT

private slots:
    void changeSendsOneJobForTheCapturedTransmitter();
    void outcomes_data();
    void outcomes();
    void refusedNewCodeChangesNothing();
    void menuOpensTheDialogOnlyForSupportedFirmware_data();
    void menuOpensTheDialogOnlyForSupportedFirmware();
    void dialogTextsComeWithEveryShowAndLanguage();
    void newCodeFieldTakesHexDigitsInUpperCase_data();
    void newCodeFieldTakesHexDigitsInUpperCase();
};

// Goes through the whole path once with the operator answering yes, and checks the exact QMV
// traffic of the change, the messages and that the editor's own configuration stays untouched.
void ChangeIdCodeTest::changeSendsOneJobForTheCapturedTransmitter()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    const ImageBytes editorImage = f.edit().State().CurrentData.Image;
    bool stayedOpen = false;
    f.onChangeCode = [&](TfrmChangeCode &dialog) {
        dialog.edtNewCode->setText(QStringLiteral("1234"));
        // Payloads sent before the click are cleared, and the single-shot connection clears them
        // once more at the first button press, so only the traffic from the capture's press onward
        // is kept.
        f.sim.clearPayloads();
        // The capture itself is checked elsewhere; from its end on, the exact sequence counts.
        QObject::connect(&f.sim, &QmvSimulator::buttonPressed, &f.sim, [&] { f.sim.clearPayloads(); },
                         Qt::SingleShotConnection);
        dialog.btnChange->click();
        // Recorded inside the hook, while the click's handling has already returned, to show that
        // a successful change does not close the dialog.
        stayedOpen = dialog.isVisible();
    };
    // Every message box is answered with yes, including the confirmation of the change.
    f.answer = [](const QString &) { return QStringLiteral("BUTTON-YES"); };

    // Triggered through the QAction, not the slot, so that the menu item's connection is part of
    // the test.
    f.edit().findChild<QAction *>(QStringLiteral("mnuCommChangeIdCode"))->trigger();

    QCOMPARE(f.changeCodeShows, 1);
    QVERIFY(stayedOpen);
    QCOMPARE(f.messageTexts(), QStringList({Expected(f, "COMMUNICATION/MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY|0042|1234"),
                                            Expected(f, "CHANGE_CODE/MESSAGE-DEVICE_ID_CODE_CHANGED_FROM_MMMM_TO_NNNN|0042|1234")}));
    Payloads payloads = f.sim.payloads();
    // "s0" ends the capture; the jobs of the change are checked from the payload after it.
    const qsizetype stop = payloads.indexOf("s0");
    QVERIFY(stop >= 0);
    payloads = payloads.mid(stop + 1);
    // The change starts with these four payloads in this order; "n02301234" carries the new code
    // 1234 and "i0042" names the transmitter by its old code.
    QCOMPARE(payloads.mid(0, 4), Payloads({"h1", "n", "n02301234", "i0042"}));
    QCOMPARE(payloads.last(), QByteArray("n"));
    // Everything between the four opening payloads and the final "n" must be a non-empty run of
    // "N" polls; size minus 5 leaves out those four and the last one.
    const Payloads polls = payloads.mid(4, payloads.size() - 5);
    QVERIFY(!polls.isEmpty());
    QCOMPARE(polls, Payloads(polls.size(), "N"));
    QCOMPARE(f.sim.transmitterId(0), QByteArray("1234"));
    // The last radio code stays the captured one, 0042, even though the transmitter now answers to
    // 1234.
    QCOMPARE(f.lastRadioCode(), QStringLiteral("0042"));
    // Two waits, the capture and the change, both titled with the dialog's title.
    QCOMPARE(f.waitTitles, QStringList(2, f.text("CHANGE_CODE", "TITLE-CHANGE_ID_CODE")));
    // The transmitter's identification stays out of the configuration being edited.
    QVERIFY(f.edit().State().CurrentData.Image == editorImage);
    QVERIFY(f.linkClosedAndPollingStopped());
}

// Each row gives the transmitter's ID, the text set in the field, the answer to the confirmation,
// the fault that ends the second wait, the expected messages in the Expected notation and the ID
// the transmitter has afterwards.
void ChangeIdCodeTest::outcomes_data()
{
    QTest::addColumn<QByteArray>("transmitterId");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("idAfter");
    const QString question = "COMMUNICATION/MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY|0042|1234";
    // A failing job list ends with a retry message plus the note that the transmitter may hold
    // part of the change; the ID stays 0042.
    QTest::newRow("status 04")
        << QByteArray("0042") << "1234" << "BUTTON-YES" << int(QmvSimulator::Fault::JobsFail)
        << QStringList{question,
                       "DEVICE/MESSAGE-ERROR_WRITE_DEVICE_RETRY DEVICE/TEXT-TRANSMITTER_MAY_HOLD_PART_OF_CHANGE"}
        << QByteArray("0042");
    // Pressed and changed, and then the QMV unplugged before it said so.
    QTest::newRow("unplugged after the QMV took the change")
        << QByteArray("0042") << "1234" << "BUTTON-YES" << int(QmvSimulator::Fault::Vanish)
        << QStringList{question, "DEVICE/MESSAGE-QMV_GONE_TRANSMITTER_MAY_BE_CHANGED"} << QByteArray("1234");
    // Giving up ends with the timeout text and leaves the ID unchanged.
    QTest::newRow("status 05") << QByteArray("0042") << "1234" << "BUTTON-YES" << int(QmvSimulator::Fault::GiveUp)
                               << QStringList{question, "COMMON/STATUS-TIMEOUT_NO_RADIO_CODE_WAS_RECEIVED"}
                               << QByteArray("0042");
    // An abort during the change's wait shows nothing beyond the question.
    QTest::newRow("abort") << QByteArray("0042") << "1234" << "BUTTON-YES" << UserAborts << QStringList{question}
                           << QByteArray("0042");
    QTest::newRow("No") << QByteArray("0042") << "1234" << "BUTTON-NO" << NoFault << QStringList{question}
                        << QByteArray("0042");
    // An empty answer stands for the confirmation closed without a button; nothing follows the
    // question.
    QTest::newRow("confirmation closed from its title bar")
        << QByteArray("0042") << "1234" << "" << NoFault << QStringList{question} << QByteArray("0042");
    // The field's "12ab" matches the transmitter's 12AB, so the dialog says no update is needed
    // and asks nothing.
    QTest::newRow("no update needed") << QByteArray("12AB") << "12ab" << "" << NoFault
                                      << QStringList{"CHANGE_CODE/MESSAGE-NO_UPDATE_NEEDED_DEVICE_HAS_ALREADY_NNNN|12AB"}
                                      << QByteArray("12AB");
    // Three digits are refused before any question, with no device traffic.
    QTest::newRow("three digits") << QByteArray("0042") << "12A" << "" << NoFault
                                  << QStringList{"CHANGE_CODE/MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS"}
                                  << QByteArray("0042");
    // FFFF lies outside the accepted range, which the message gives as 0001 to FFFE.
    QTest::newRow("ffff") << QByteArray("0042") << "ffff" << "" << NoFault
                          << QStringList{"COMMON/MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N|0001|FFFE"}
                          << QByteArray("0042");
    // The upper bound of that range is accepted and carried through to the transmitter.
    QTest::newRow("FFFE is accepted") << QByteArray("0042") << "FFFE" << "BUTTON-YES" << NoFault
                                      << QStringList{
                                             "COMMUNICATION/MESSAGE-DO_YOU_WANT_TO_CHANGE_ID_CODE_FROM_XXXX_TO_YYYY|0042|FFFE",
                                             "CHANGE_CODE/MESSAGE-DEVICE_ID_CODE_CHANGED_FROM_MMMM_TO_NNNN|0042|FFFE"}
                                      << QByteArray("FFFE");
}

void ChangeIdCodeTest::outcomes()
{
    QFETCH(QByteArray, transmitterId);
    QFETCH(QString, field);
    QFETCH(QString, answer);
    QFETCH(int, fault);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, idAfter);
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage(transmitterId, 25));
    // Only rows with a fault make the fixture end the second wait, the change's own, with it.
    if (fault != NoFault)
        f.endSecondWaitWith(fault);
    // Captured by reference, so each message box of this row gets the row's answer.
    f.answer = [&](const QString &) { return answer; };
    f.onChangeCode = [&](TfrmChangeCode &dialog) {
        // Set directly: the key filter would turn ffff into FFFF.
        dialog.edtNewCode->setText(field);
        dialog.btnChange->click();
    };

    f.edit().mnuCommChangeIdCodeClick();

    QStringList expected;
    for (const QString &message : messages)
        expected.append(Expected(f, message));
    QCOMPARE(f.messageTexts(), expected);
    QCOMPARE(f.sim.transmitterId(0), idAfter);
    const Payloads payloads = f.sim.payloads();
    // "n0230…" is the job of the change; whether it was sent must match whether two waits ran, the
    // capture and the change.
    const bool queued = std::any_of(payloads.begin(), payloads.end(),
                                    [](const QByteArray &payload) { return payload.startsWith("n0230"); });
    QCOMPARE(queued, f.waits == 2);
    // The job list is reset at the end, unless the QMV is gone.
    if (queued && fault != int(QmvSimulator::Fault::Vanish))
        QCOMPARE(payloads.last(), QByteArray("n"));
    QVERIFY(f.linkClosedAndPollingStopped());
    // The change empties the status bar when it runs, and reports nothing there.
    QCOMPARE(f.statusText().isEmpty(), queued);
}

// Calls the operation directly, past the dialog, with codes the dialog would refuse, to show that
// the operation refuses them on its own.
void ChangeIdCodeTest::refusedNewCodeChangesNothing()
{
    DeviceFixture f;
    f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
    TfrmEdit &edit = f.edit();
    // The dialog refuses these codes itself; the operation must not rely on that.
    DeviceOperations &operations = edit.Device().Operations();
    // All zeros, FFFF in mixed case, three digits and five digits: each must end as Stopped.
    for (const char *code : {"0000", "fFFf", "123", "12345"})
        QCOMPARE(operations.ChangeIdCode(edit.State().CurrentData, QString::fromLatin1(code)).outcome, DeviceOutcome::Stopped);
    // Not a single payload may reach the QMV for any of these codes.
    QVERIFY(f.sim.payloads().isEmpty());
}

void ChangeIdCodeTest::menuOpensTheDialogOnlyForSupportedFirmware_data()
{
    QTest::addColumn<int>("firmwareType");
    QTest::addColumn<int>("shows");
    QTest::newRow("17") << 17 << 0;
    QTest::newRow("25") << 25 << 1;
    QTest::newRow("29") << 29 << 1;
}

void ChangeIdCodeTest::menuOpensTheDialogOnlyForSupportedFirmware()
{
    QFETCH(int, firmwareType);
    QFETCH(int, shows);
    DeviceFixture f;
    // The firmware type is taken from the byte in the editor's current image, so setting that byte
    // is enough.
    f.edit().State().CurrentData.Image[MemoryMap::FirmwareType] = static_cast<std::uint8_t>(firmwareType);
    f.edit().mnuCommChangeIdCodeClick();
    QCOMPARE(f.changeCodeShows, shows);
    QVERIFY(f.messages.isEmpty());
}

void ChangeIdCodeTest::dialogTextsComeWithEveryShowAndLanguage()
{
    DeviceFixture f;
    // The dialog object is taken before it is shown and checked after both shows, so it is the
    // same object across shows.
    TfrmChangeCode &dialog = f.changeCode();
    QStringList noteLines;
    QString title;
    // Runs at every show, so the texts and the empty field are checked at the first show and again
    // after the language switch.
    f.onChangeCode = [&](TfrmChangeCode &shown) {
        noteLines = shown.mmoNote->toPlainText().split('\n');
        title = shown.windowTitle();
        QCOMPARE(shown.edtNewCode->text(), QString());
        QCOMPARE(shown.lblNewCode->text(), f.text("CHANGE_CODE", "LABEL-NEW_RADIO_ID_CODE"));
        QCOMPARE(shown.btnChange->text(), f.text("CHANGE_CODE", "BUTTON-CHANGE"));
        QCOMPARE(shown.btnClose->text(), f.text("COMMON", "BUTTON-CLOSE"));
        shown.edtNewCode->setText(QStringLiteral("12"));
    };
    f.edit().mnuCommChangeIdCodeClick();
    QCOMPARE(noteLines, ListIni::SplitLines(f.text("CHANGE_CODE", "MEMO-ENTER_NEW_CODE_AND_CLICK_CHANGE_CODE")));
    QCOMPARE(title, f.text("CHANGE_CODE", "TITLE-CHANGE_ID_CODE"));
    QVERIFY(dialog.mmoNote->isReadOnly());
    QCOMPARE(dialog.size(), QSize(396, 306));
    QCOMPARE(dialog.edtNewCode->maxLength(), 4);

    // A language switch reaches the dialog's own texts.
    QAction *german = nullptr;
    // Finds the German entry among the language actions by their "Language_" object name prefix
    // and their text.
    for (QAction *action : f.edit().findChildren<QAction *>())
        if (action->objectName().startsWith(QLatin1String("Language_")) && action->text().contains(QLatin1String("Deutsch")))
            german = action;
    QVERIFY(german);
    german->trigger();
    f.edit().mnuCommChangeIdCodeClick();
    ListIni deutsch;
    deutsch.LoadLanguageFile(EditorFixture::shippedFile(QStringLiteral("Deutsch-1031.lang")));
    // The title recorded at the second show must match the shipped German file, so the switch
    // reaches the dialog's texts.
    QCOMPARE(title, deutsch.GetText(QStringLiteral("CHANGE_CODE"), QStringLiteral("TITLE-CHANGE_ID_CODE")));
    QCOMPARE(f.changeCodeShows, 2);
}

void ChangeIdCodeTest::newCodeFieldTakesHexDigitsInUpperCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Blanks and letters beyond F are dropped, lower case is raised and a fifth digit is cut off
    // by the four-character limit.
    QTest::newRow("not hexadecimal") << "g h" << "";
    QTest::newRow("lower case") << "abcd" << "ABCD";
    QTest::newRow("at most four") << "12345" << "1234";
}

void ChangeIdCodeTest::newCodeFieldTakesHexDigitsInUpperCase()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    DeviceFixture f;
    // keyClicks goes through the field's key filter, unlike setText.
    QTest::keyClicks(f.changeCode().edtNewCode, typed);
    QCOMPARE(f.changeCode().edtNewCode->text(), shown);
}

QTEST_MAIN(ChangeIdCodeTest)
#include "tst_changeidcode.moc"
