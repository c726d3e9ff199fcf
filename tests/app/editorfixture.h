#pragma once

// A TfrmEdit in a temporary home, for tests of the main window and of the commands added to it.
//
//   EditorFixture home;              // empty data, documents, state and shipped-data folders, C locale
//   home.shipShippedData();          // the project's language files and default configuration
//   auto window = home.createWindow({"-debug_view_all"});
//   auto started = home.createStartedWindow();  // both steps, English, no start-up message
//   AppWindows &app = home.startApp("1031");     // all windows of a run, German, the main one shown
//   QCOMPARE(home.messages.size(), 1);   // every modal dialog shown so far, answered
//
// The fixture answers every dialog shown through the modal seam while it lives: a message box
// by the button whose text, with or without its access-key mark, answerMessage returns (default:
// its default button, else its first; CloseBox: no button, as when the box is closed from its
// title bar), any other dialog with answerDialog (default: rejected). A fixture that handles some dialogs itself (the device
// fixture) hands message boxes on to answerBox.

#include "app/appwindows.h"
#include "app/frmedit.h"
#include "lang/mnemonics.h"
#include "ui/modal.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

struct ShownMessage
{
    QString objectName;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons;  // in the order added
};

class EditorFixture
{
public:
    EditorFixture()
    {
        QDir root(m_root.path());
        root.mkpath(QStringLiteral("share"));
        root.mkpath(QStringLiteral("etc"));
        qputenv("VANTIRO_APPDATA_DIR", QFile::encodeName(path(QStringLiteral("appdata"))));
        qputenv("VANTIRO_DOCUMENTS_DIR", QFile::encodeName(path(QStringLiteral("documents"))));
        qputenv("VANTIRO_SHARE_DIR", QFile::encodeName(shareFolder()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(path(QStringLiteral("state"))));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, path(QStringLiteral("etc")));
        // Without an installer's language the locale decides; tests that care set their own.
        for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            qunsetenv(variable);
        qputenv("LANG", "C.UTF-8");
    }

    QString path(const QString &relative) const { return m_root.filePath(relative); }
    QString shareFolder() const { return path(QStringLiteral("share")) + u'/'; }
    QString languageFolder() const { return path(QStringLiteral("appdata/QELT/VANTIRO Programmer/")); }
    QString configFolder() const { return path(QStringLiteral("documents/QELT/VANTIRO Config/")); }
    QString settingsPath() const { return languageFolder() + QStringLiteral("VantiroProg.ini"); }
    // The user's own settings file, for when the one in the language folder cannot be written.
    QString ownSettingsPath() const { return path(QStringLiteral("config/QELT/VANTIRO Programmer/VantiroProg.ini")); }

    // Puts a file into the shipped-data folder, under its own or another name.
    void ship(const QString &source, QString name = {})
    {
        if (name.isEmpty())
            name = QFileInfo(source).fileName();
        QVERIFY2(QFile::copy(source, shareFolder() + name), qPrintable(source));
    }

    static QString shippedFile(const QString &name) { return QStringLiteral(VANTIRO_DATA_DIR "/") + name; }
    static QString fixtureFile(const QString &name)
    {
        return QStringLiteral(VANTIRO_SOURCE_DIR "/tests/fixtures/app/") + name;
    }

    void shipShippedData()
    {
        ship(shippedFile(QStringLiteral("English-1033.lang")));
        ship(shippedFile(QStringLiteral("Deutsch-1031.lang")));
        ship(shippedFile(QStringLiteral("Default_VANTIRO.vantiro")));
    }

    void setInstallLanguageCode(const QString &code)
    {
        QSettings installer(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("QELT"),
                            QStringLiteral("VANTIRO Programmer"));
        installer.setValue(QStringLiteral("Install Language Code"), code);
    }

    // The settings file as the program wrote it, or an empty text.
    QString setting(const QString &key) const
    {
        SettingsFile file;
        file.Open(settingsPath());
        return file.ReadString(QStringLiteral("VANTIRO Programmer"), key);
    }

    std::unique_ptr<TfrmEdit> createWindow(const QStringList &arguments = {})
    {
        return std::make_unique<TfrmEdit>(arguments);
    }

    // The usual start: the project's shipped files, English from the installer, no message.
    std::unique_ptr<TfrmEdit> createStartedWindow(const QStringList &arguments = {})
    {
        shipShippedData();
        setInstallLanguageCode(QStringLiteral("1033"));
        auto window = createWindow(arguments);
        if (!messages.isEmpty())
            qWarning() << "unexpected start-up messages" << messageTexts();
        return window;
    }

    // The windows of a whole run (CreateAppWindows) on the shipped files, in the language of the
    // installer's code; the main window shown. They go before the fixture does.
    AppWindows &startApp(const QString &languageCode = QStringLiteral("1033"), const QStringList &arguments = {})
    {
        shipShippedData();
        setInstallLanguageCode(languageCode);
        m_app.emplace(CreateAppWindows(arguments));
        m_app->frmEdit->show();
        return *m_app;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const ShownMessage &message : messages)
            texts.append(message.text);
        return texts;
    }

    static inline const QString CloseBox = QStringLiteral("<closed from its title bar>");

    QList<ShownMessage> messages;
    std::function<QString(const QMessageBox &)> answerMessage;
    std::function<int(QDialog &)> answerDialog;

    int answerBox(QMessageBox *box)
    {
        ShownMessage shown{box->objectName(), box->icon(), box->windowTitle(), box->text(), {}};
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons)
            shown.buttons.append(button->text());
        messages.append(shown);

        QAbstractButton *pressed = box->defaultButton();
        if (!pressed)
            pressed = buttons.value(0);
        if (answerMessage) {
            const QString wanted = answerMessage(*box);
            if (wanted == CloseBox)
                pressed = nullptr;
            for (QAbstractButton *button : buttons)
                if (button->text() == wanted || Mnemonics::WithoutMarks(button->text()) == wanted)
                    pressed = button;
        }
        if (pressed)
            pressed->click();
        return box->result();
    }

private:
    int answer(QDialog &dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            return answerBox(box);
        return answerDialog ? answerDialog(dialog) : QDialog::Rejected;
    }

    QTemporaryDir m_root;
    Modal::ScopedHandler m_handler{[this](QDialog &dialog) { return answer(dialog); }};
    std::optional<AppWindows> m_app;  // destroyed dialogs first, as at the end of a run
};
