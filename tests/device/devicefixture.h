#pragma once

// The program's four windows in a temporary home, with the QMV simulated in-process.
//
//   DeviceFixture f;                          // English, default configuration, one simulator
//   f.addTransmitter(DeviceFixture::transmitterImage("0042", 25));
//   f.onWait = [&](int index) { if (index == 1) f.abortWaitAfter(std::chrono::milliseconds(100)); };
//   f.edit().mnuCommReadFromDeviceClick();
//   QCOMPARE(f.messageTexts(), {...});  QCOMPARE(f.sim.payloads(), {...});
//
// Wait dialogs run their real message loop, so the job poll timer ticks and the simulator
// presses the button by itself (autoPressDelay after each wait begins). Message boxes go to the
// editor fixture (home), answered with the button whose COMMON key answer returns ("" closes the
// box from its title bar; without answer: the default button).

#include "app/appwindows.h"
#include "ui/frmreceiveradio.h"
#include "sim/qmvsimulator.h"
#include "tests/app/editorfixture.h"
#include "tests/common/transfers.h"
#include "ui/modal.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>

class DeviceFixture
{
public:
    static constexpr std::chrono::milliseconds autoPressDelay{50};
    // No test waits this long for one wait dialog; the dialog is aborted and the test fails.
    static constexpr std::chrono::seconds longestWait{25};

    explicit DeviceFixture(const QStringList &arguments = {})
    {
        home.shipShippedData();
        home.setInstallLanguageCode(QStringLiteral("1033"));
        windows = CreateAppWindows(arguments);
        edit().State().Link.factory = sim.transportFactory();
        // Showing the main window hands the language to the change-ID-code dialog.
        edit().show();
        sim.setAutoPressDelay(autoPressDelay);
        home.answerMessage = [this](const QMessageBox &shown) {
            if (!answer)
                return QString();
            const QString key = answer(shown.text());
            return key.isEmpty() ? EditorFixture::CloseBox : text("COMMON", qPrintable(key));
        };
        m_waitLimit.setSingleShot(true);
        m_waitLimit.setInterval(longestWait);
        QObject::connect(&m_waitLimit, &QTimer::timeout, [this] {
            waitLimitReached = true;
            wait().btbtnAbort->click();
        });
    }

    TfrmEdit &edit() { return *windows.frmEdit; }
    TfrmReceiveRadio &wait() { return *windows.frmReceiveRadio; }
    TfrmChangeCode &changeCode() { return *windows.frmChangeCode; }
    QLineEdit *field(const char *name) { return edit().findChild<QLineEdit *>(QLatin1String(name)); }
    QString text(const char *section, const char *key) const
    {
        return windows.frmEdit->State().LangIni.GetText(QLatin1String(section), QLatin1String(key));
    }

    // The default configuration with a radio ID, a firmware type and recognisable bytes at
    // every address a read does not fetch.
    static QByteArray transmitterImage(const QByteArray &radioId, int firmwareType)
    {
        QFile file(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")));
        file.open(QIODevice::ReadOnly);
        QByteArray image = file.readAll();
        for (int i = 0; i < MemoryMap::ImageSize; ++i) {
            if (!Transfers::IsReadAddress(i))
                image[i] = static_cast<char>(0xA0 + i % 16);
        }
        image[MemoryMap::RadioBand] = 1;
        image[MemoryMap::MaxBursts] = 9;
        image[MemoryMap::RadioTestInterval] = 12;
        image[MemoryMap::EquipmentType] = 0x44;
        image[MemoryMap::FirmwareType] = static_cast<char>(firmwareType);
        const QByteArray id = QByteArray::fromHex(radioId);
        image[MemoryMap::RadioId] = id.at(0);
        image[MemoryMap::RadioId + 1] = id.at(1);
        return image;
    }
    int addTransmitter(const QByteArray &image) { return sim.addTransmitter(image); }

    void abortWaitAfter(std::chrono::milliseconds delay)
    {
        QTimer::singleShot(delay, wait().btbtnAbort, &QPushButton::click);
    }
    // For tests that turned the automatic press off.
    void pressAfter(std::chrono::milliseconds delay) { QTimer::singleShot(delay, &sim, [this] { sim.press(); }); }

    // Lets the capture's wait succeed and ends the operation's own wait (the second) with a QMV
    // fault, or with the user's abort before the transmitter answers.
    static constexpr int UserAborts = -1;
    void endSecondWaitWith(int fault)
    {
        if (fault == UserAborts)
            sim.setAutoPressDelay(QmvSimulator::Never);
        onWait = [this, fault](int index) {
            if (index == 0 && fault == UserAborts)
                pressAfter(autoPressDelay);
            else if (index == 1 && fault == UserAborts)
                abortWaitAfter(std::chrono::milliseconds(100));
            else if (index == 1)
                sim.injectFault(QmvSimulator::Fault(fault));
        };
    }

    // The radio code of the last capture that found a transmitter, as the device core keeps it.
    QString lastRadioCode() { return edit().Device().Operations().LastRadioCode(); }
    // A capture of the transmitters present, pressed at once, after which the test begins afresh:
    // no waits counted, no payloads, the automatic press as it was.
    void captureFirst(std::chrono::milliseconds pressDelayAfter)
    {
        sim.setAutoPressDelay(autoPressDelay);
        edit().btnGetRadioCodeClick();
        sim.setAutoPressDelay(pressDelayAfter);
        sim.clearPayloads();
        waits = 0;
        waitTitles.clear();
    }

    // The state every operation leaves behind.
    bool linkClosedAndPollingStopped()
    {
        return !edit().State().Link.transport && !edit().JobPollTimer().isActive()
               && edit().Device().Operations().Poller().IsIdle();
    }

    QStringList messageTexts() const { return home.messageTexts(); }
    QString statusText() { return edit().StatusText(); }
    // The text of "SECTION/KEY"; empty for an empty key.
    QString textAt(const QString &sectionAndKey) const
    {
        if (sectionAndKey.isEmpty())
            return QString();
        return windows.frmEdit->State().LangIni.GetText(sectionAndKey.section(u'/', 0, 0), sectionAndKey.section(u'/', 1));
    }

    EditorFixture home;
    QmvSimulator sim;
    AppWindows windows;

    QList<ShownMessage> &messages = home.messages;
    std::function<QString(const QString &text)> answer;
    // Called as each wait dialog opens, before its message loop runs; index counts from 0.
    std::function<void(int index)> onWait;
    int waits = 0;
    QStringList waitTitles;
    // Answers the change-ID-code dialog while it is shown (default: closed at once).
    std::function<void(TfrmChangeCode &dialog)> onChangeCode;
    int changeCodeShows = 0;
    // Any other dialog (About box, file dialogs) is closed at once; its objectName is kept here.
    QStringList otherDialogs;
    bool waitLimitReached = false;

private:
    int handle(QDialog &dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            return home.answerBox(box);
        if (&dialog == windows.frmReceiveRadio.get()) {
            waitTitles.append(dialog.windowTitle());
            if (onWait)
                onWait(waits);
            ++waits;
            m_waitLimit.start();
            const int result = dialog.exec();
            m_waitLimit.stop();
            return result;
        }
        if (&dialog == windows.frmChangeCode.get()) {
            ++changeCodeShows;
            dialog.show();
            if (onChangeCode)
                onChangeCode(changeCode());
            dialog.hide();
            return QDialog::Accepted;
        }
        otherDialogs.append(dialog.objectName());
        return QDialog::Rejected;
    }

    QTimer m_waitLimit;
    Modal::ScopedHandler m_handler{[this](QDialog &dialog) { return handle(dialog); }};
};
