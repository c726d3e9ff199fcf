// The File menu over a temporary configuration folder; file dialogs and message boxes are
// answered through the modal seam.
#include "tests/app/editorfixture.h"
#include "tests/common/latin1namedfile.h"

#include "lang/textformat.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// One file dialog as answerFileDialog found it, before any choice was applied.
struct ShownFileDialog
{
    QString objectName;
    QString title;
    QString folder;
    QString name;
    QStringList filters;
    // True unless the dialog had DontConfirmOverwrite set.
    bool confirmsOverwrite = true;
};

// A raw copy of an image, for comparing with file contents.
QByteArray bytesOf(const ImageBytes &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}
} // namespace

class FileCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void new_from_the_menu_loads_the_default_file();
    void new_with_a_missing_default_file_data();
    void new_with_a_missing_default_file();
    void change_default_config_keeps_the_edited_image();
    void change_default_config_ignores_unsupported_firmware();
    void open_data();
    void open();
    void open_brings_a_missing_name_back();
    void failed_open_keeps_saving_to_the_previous_file();
    void save_without_a_file_goes_to_save_as_data();
    void save_without_a_file_goes_to_save_as();
    void save_as_over_an_existing_file_data();
    void save_as_over_an_existing_file();
    void unconvertible_editor_is_not_saved_data();
    void unconvertible_editor_is_not_saved();
    void failed_save_keeps_the_baseline_data();
    void failed_save_keeps_the_baseline();
    void save_beyond_the_file_size_limit_reports_and_keeps_the_edits();
    void drop_data();
    void drop();
    void drop_runs_pending_events_before_filling_the_editor();
    void names_not_valid_in_the_encoding_are_refused_data();
    void names_not_valid_in_the_encoding_are_refused();
    void leaving_with_unsaved_changes_data();
    void leaving_with_unsaved_changes();

private:
    int answerFileDialog(QDialog &dialog);
    // A path inside the work folder of the fixture home, where every file a test writes is put.
    QString work(const QString &name) const { return m_home->path(QStringLiteral("work/") + name); }
    QString workFolder() const { return m_home->path(QStringLiteral("work")); }
    // The shipped default configuration with another firmware type and radio ID, cut or padded.
    static QByteArray configuration(int firmwareType, int radioId = 0x1234, int size = 256);
    QString writeWork(const QString &name, const QByteArray &bytes) const;
    // Configurations of every size and kind of name, a folder and a FIFO named like one.
    void fillWorkFolder() const;
    static QByteArray fileBytes(const QString &path);
    QString text(const char *section, const char *key, const QStringList &values = {}) const;
    QString fileText(const char *key, const QStringList &values = {}) const { return text("FILE", key, values); }
    void trigger(const char *action);
    QLineEdit *edit(const char *name) const;
    void drop(const QStringList &paths);

    std::unique_ptr<EditorFixture> m_home;
    std::unique_ptr<TfrmEdit> m_window;
    QStringList m_choices;  // per file dialog: a path to accept, or an empty text to cancel
    QStringList m_answers;  // per message box: the button text, or empty for its default button
    // Each file dialog seen, in order, cancelled ones included.
    QList<ShownFileDialog> m_dialogs;
};

void FileCommandsTest::init()
{
    m_home = std::make_unique<EditorFixture>();
    m_home->shipShippedData();
    m_home->setInstallLanguageCode(QStringLiteral("1033"));
    m_window = m_home->createWindow();
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
    // A fresh window starts as New, the origin the save and caption tests build on.
    QCOMPARE(m_window->State().CurrentData.Origin, ProgData::OriginNew);
    QVERIFY(QDir().mkpath(workFolder()));

    m_choices.clear();
    m_answers.clear();
    m_dialogs.clear();
    m_home->answerDialog = [this](QDialog &dialog) { return answerFileDialog(dialog); };
    // An empty queue answers every further box with an empty text.
    m_home->answerMessage = [this](const QMessageBox &) { return m_answers.isEmpty() ? QString() : m_answers.takeFirst(); };
}

void FileCommandsTest::cleanup()
{
    m_window.reset();
    m_home.reset();
}

int FileCommandsTest::answerFileDialog(QDialog &dialog)
{
    // Dialogs that are not file dialogs are rejected at once and not recorded.
    auto *files = qobject_cast<QFileDialog *>(&dialog);
    if (!files)
        return QDialog::Rejected;
    // When no child of that name exists, the recorded name is empty.
    const auto *nameEdit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    m_dialogs.append({files->objectName(), files->windowTitle(), files->directory().absolutePath(),
                      nameEdit ? nameEdit->text() : QString(), files->nameFilters(),
                      !files->testOption(QFileDialog::DontConfirmOverwrite)});
    // Each dialog uses up one choice; with none left it is cancelled.
    const QString choice = m_choices.isEmpty() ? QString() : m_choices.takeFirst();
    if (choice.isEmpty())
        return QDialog::Rejected;
    // The chosen path is set on the dialog, which is then reported as accepted.
    files->selectFile(choice);
    return QDialog::Accepted;
}

QByteArray FileCommandsTest::configuration(int firmwareType, int radioId, int size)
{
    QFile shipped(EditorFixture::shippedFile(QStringLiteral("Default_VANTIRO.vantiro")));
    // Returns an empty array when the shipped file cannot be opened.
    if (!shipped.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = shipped.readAll();
    bytes[MemoryMap::FirmwareType] = char(firmwareType);
    // The radio ID is stored high byte first: 0x1234 gives 0x12 then 0x34.
    bytes[MemoryMap::RadioId] = char(radioId >> 8);
    bytes[MemoryMap::RadioId + 1] = char(radioId & 0xFF);
    // resize cuts to size or pads with the byte 0x5A up to it.
    bytes.resize(size, '\x5A');
    return bytes;
}

QString FileCommandsTest::writeWork(const QString &name, const QByteArray &bytes) const
{
    QFile file(work(name));
    // A failed open or short write ends the whole run, since later steps would read a missing or
    // partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

void FileCommandsTest::fillWorkFolder() const
{
    // Two files share the stem conf, so an Open typed as conf has to pick the .vantiro one.
    writeWork("conf.vantiro", configuration(25, 0x1111));
    writeWork("conf.bin", configuration(25, 0x2222));
    writeWork("CAPITAL.VANTIRO", configuration(29, 0x3333));
    writeWork("long.vantiro", configuration(25, 0x4444, 300));
    // 100 bytes, too short to load.
    writeWork("short.vantiro", configuration(25).left(100));
    // A folder and a FIFO carry the configuration extension but are not regular files.
    QVERIFY(QDir().mkpath(work("folder.vantiro")));
    // mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(work("pipe.vantiro")).constData(), 0600), 0);
}

QByteArray FileCommandsTest::fileBytes(const QString &path)
{
    QFile file(path);
    // Empty when the file is missing or unreadable, so a vanished file compares equal to
    // QByteArray().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FileCommandsTest::text(const char *section, const char *key, const QStringList &values) const
{
    return FormatText(m_window->State().LangIni.GetText(QString::fromLatin1(section), QString::fromLatin1(key)), values);
}

void FileCommandsTest::trigger(const char *action)
{
    auto *item = m_window->findChild<QAction *>(QString::fromLatin1(action));
    // A failed QVERIFY returns from this helper only; the calling test goes on and fails on its
    // own checks.
    QVERIFY(item);
    item->trigger();
}

QLineEdit *FileCommandsTest::edit(const char *name) const
{
    return m_window->findChild<QLineEdit *>(QString::fromLatin1(name));
}

void FileCommandsTest::drop(const QStringList &paths)
{
    // The mime data lives on the stack for both events, which sendEvent delivers synchronously.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    // The window has to accept the drag enter before the drop is delivered, as on a real drag.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &dropped);
}

void FileCommandsTest::new_from_the_menu_loads_the_default_file()
{
    // Read before anything changes, to compare with the image after New.
    const QByteArray defaultFile = fileBytes(m_window->State().DefaultConfigPath);
    writeWork("conf.vantiro", configuration(29, 0x4321));
    // A loaded type-29 file plus an edit, both of which New must replace.
    m_window->Files().LoadConfiguration(work("conf.vantiro"));
    edit("edtMaxNumberOfBursts")->setText("9");

    trigger("mnuFileNew");

    // A present default file is loaded whatever the firmware type of the edited image.
    QVERIFY(m_dialogs.isEmpty());
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
    QCOMPARE(bytesOf(m_window->State().CurrentData.Image), defaultFile);
    QCOMPARE(bytesOf(m_window->State().CurrentData.SavedImage), defaultFile);
    QCOMPARE(m_window->State().CurrentData.Origin, ProgData::OriginNew);
    // No file name after New, so a later Save goes to Save as.
    QVERIFY(m_window->State().CurrentData.FileName.isEmpty());
    QCOMPARE(m_window->StatusText(), fileText("STATUS-CONFIGURATION_NN_LOADED", {"Default_VANTIRO.vantiro"}));
    QVERIFY(m_window->windowTitle().startsWith(text("COMMON", "FORM_CAPTION-DEFAULT") + " - "));
    // The radio ID field was refilled from the new image.
    QCOMPARE(edit("edtRadioIdCode")->text(), ProgData::RadioIdToText(&m_window->State().CurrentData.Image[MemoryMap::RadioId]));
}

void FileCommandsTest::new_with_a_missing_default_file_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<int>("editedType");
    QTest::addColumn<QStringList>("choices");  // names in the work folder; empty: cancel
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("wrongTypeAsked");
    QTest::addColumn<QString>("loaded");  // empty: nothing loaded

    // Every row first sees the not-found message and one file dialog; answers are queued for the
    // message boxes that follow.
    QTest::newRow("cancelled") << false << 25 << QStringList{""} << QStringList{} << false << "";
    // The wrong-type box is answered Cancel to give up or Yes to pick again.
    QTest::newRow("wrong type, then cancel")
        << false << 25 << QStringList{"type29.vantiro"} << QStringList{"", "Cancel"} << true << "";
    QTest::newRow("wrong type, then the right one")
        << false << 25 << QStringList{"type29.vantiro", "type25.vantiro"} << QStringList{"", "Yes"} << true
        << "type25.vantiro";
    // A too-short file, a missing name and a name without extension are passed over without a
    // message until type25 resolves to type25.vantiro.
    QTest::newRow("short, missing and typed without extension")
        << false << 25 << QStringList{"short.vantiro", "missing", "type25"} << QStringList{} << false << "type25.vantiro";
    // From the menu the edited type 29 is kept and a type-29 file accepted; at start-up type 25 is
    // asked for.
    QTest::newRow("menu New keeps type 29")
        << true << 29 << QStringList{"type29.vantiro"} << QStringList{} << false << "type29.vantiro";
    QTest::newRow("start-up New asks for type 25")
        << false << 29 << QStringList{"type29.vantiro"} << QStringList{"", "Cancel"} << true << "";
    // An unsupported edited type (27) from the menu asks for 25.
    QTest::newRow("menu New from an unsupported type asks for 25")
        << true << 27 << QStringList{"type25.vantiro"} << QStringList{} << false << "type25.vantiro";
}

void FileCommandsTest::new_with_a_missing_default_file()
{
    QFETCH(bool, fromMenu);
    QFETCH(int, editedType);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, answers);
    QFETCH(bool, wrongTypeAsked);
    QFETCH(QString, loaded);

    writeWork("type25.vantiro", configuration(25, 0x2525));
    writeWork("type29.vantiro", configuration(29, 0x2929));
    writeWork("short.vantiro", configuration(25).left(100));
    const QString missingDefault = m_window->State().DefaultConfigPath;
    // Removing the default file sends New down the path that asks for another.
    QVERIFY(QFile::remove(missingDefault));
    const QString settingBefore = m_home->setting("DefaultVantiroConfig");
    // Empty choices stay empty to cancel; the others become work-folder paths.
    for (QString &choice : choices)
        choice = choice.isEmpty() ? choice : work(choice);
    m_choices = choices;
    m_answers = answers;
    m_window->State().CurrentData.Image[MemoryMap::FirmwareType] = std::uint8_t(editedType);
    ImageBytes before = m_window->State().CurrentData.Image;
    m_window->SetStatusText("before");

    if (fromMenu)
        trigger("mnuFileNew");
    else
        m_window->mnuFileNewClick(m_window.get());

    const QString product = QStringLiteral("VANTIRO Push Button");
    QStringList expected{fileText("MESSAGE-CONFIG_NN_NOT_FOUND_SELECT_NEW_CONFIG_FOR_NN", {missingDefault, product})};
    if (wrongTypeAsked)
        expected.append(fileText("MESSAGE-ERROR_SELECTED_CONFIG_FILE_NN_IS_NOT_NN_TYPE", {"type29.vantiro", product}));
    QCOMPARE(m_home->messageTexts(), expected);
    // Every queued choice was used, so the number of dialogs matched the row.
    QVERIFY(m_choices.isEmpty());
    const ShownFileDialog &first = m_dialogs.value(0);
    QCOMPARE(first.objectName, "odlgOpenBinFile");
    QCOMPARE(first.title, fileText("TITLE-SELECT_NEW_DEFAULT_CONFIG_FOR_NN", {product}));
    // The first dialog opens in the config folder with the default file's name already in place.
    QCOMPARE(first.folder, QDir(m_home->configFolder()).absolutePath());
    QCOMPARE(first.name, "Default_VANTIRO.vantiro");
    QCOMPARE(first.filters, QStringList{fileText("FILTER-DEVICE_CONFIGURATION_FILE") + " (*.vantiro)"});

    if (loaded.isEmpty()) {
        QCOMPARE(m_window->State().DefaultConfigPath, missingDefault);
        QCOMPARE(m_home->setting("DefaultVantiroConfig"), settingBefore);
        QVERIFY(m_window->StatusText().isEmpty());
        // The firmware type byte is taken out of the comparison by copying the current one across;
        // every other byte must be unchanged.
        before[MemoryMap::FirmwareType] = m_window->State().CurrentData.Image[MemoryMap::FirmwareType];
        QVERIFY(m_window->State().CurrentData.Image == before);
        QCOMPARE(m_window->State().CurrentData.Origin, ProgData::OriginNew);
        return;
    }
    QCOMPARE(m_window->State().DefaultConfigPath, work(loaded));
    // The chosen file becomes the new default both in the window and in the stored setting.
    QCOMPARE(m_home->setting("DefaultVantiroConfig"), work(loaded));
    QCOMPARE(bytesOf(m_window->State().CurrentData.Image), fileBytes(work(loaded)));
    QCOMPARE(m_window->State().CurrentData.Origin, ProgData::OriginNew);
    QCOMPARE(m_window->StatusText(), fileText("STATUS-CONFIGURATION_NN_LOADED", {loaded}));
}

void FileCommandsTest::change_default_config_keeps_the_edited_image()
{
    writeWork("other.vantiro", configuration(25, 0x7777));
    edit("edtMaxNumberOfBursts")->setText("9");
    // A full copy of the data, to show the command changes only the default path.
    const ProgData before = m_window->State().CurrentData;
    // Typed without extension; it resolves to other.vantiro.
    m_choices = {work("other")};

    trigger("mnuFileChangeDefaultConfig");

    QVERIFY(m_home->messages.isEmpty());
    QCOMPARE(m_window->State().DefaultConfigPath, work("other.vantiro"));
    QCOMPARE(m_home->setting("DefaultVantiroConfig"), work("other.vantiro"));
    QCOMPARE(m_window->StatusText(),
             fileText("STATUS-NEW_DEFAULT_CONFIG_FOR_NN_IS_NOW_NN", {"VANTIRO Push Button", "other.vantiro"}));
    // The edited image, its origin and the typed field all survive.
    QVERIFY(m_window->State().CurrentData.Image == before.Image);
    QCOMPARE(m_window->State().CurrentData.Origin, before.Origin);
    QCOMPARE(edit("edtMaxNumberOfBursts")->text(), "9");
}

void FileCommandsTest::change_default_config_ignores_unsupported_firmware()
{
    // With type 27 the command shows no dialog, so the queued choice is never used.
    m_window->State().CurrentData.Image[MemoryMap::FirmwareType] = 27;
    m_window->SetStatusText("before");
    m_choices = {work("never")};

    trigger("mnuFileChangeDefaultConfig");

    QVERIFY(m_dialogs.isEmpty());
    QVERIFY(m_home->messages.isEmpty());
    QCOMPARE(m_window->StatusText(), "before");
}

void FileCommandsTest::open_data()
{
    QTest::addColumn<QString>("choice");  // empty: cancel
    QTest::addColumn<QString>("loaded");  // empty: nothing loaded
    QTest::addColumn<bool>("refused");

    QTest::newRow("with extension") << "conf.vantiro" << "conf.vantiro" << false;
    QTest::newRow("without extension") << "conf" << "conf.vantiro" << false;
    QTest::newRow("another extension") << "conf.bin" << "conf.bin" << false;
    QTest::newRow("longer file") << "long.vantiro" << "long.vantiro" << false;
    // Short, folder and FIFO are refused with the same message, while a longer file loads its
    // first 256 bytes.
    QTest::newRow("too short") << "short.vantiro" << "" << true;
    QTest::newRow("folder") << "folder.vantiro" << "" << true;
    QTest::newRow("fifo") << "pipe.vantiro" << "" << true;
    // An empty choice cancels: no message, and nothing changes.
    QTest::newRow("cancelled") << "" << "" << false;
}

void FileCommandsTest::open()
{
    QFETCH(QString, choice);
    QFETCH(QString, loaded);
    QFETCH(bool, refused);

    fillWorkFolder();
    const ProgData before = m_window->State().CurrentData;
    const QString openSaveBefore = m_window->State().OpenSaveDirectory;
    // Only one choice, so any second dialog would be cancelled.
    m_choices = {choice.isEmpty() ? choice : work(choice)};

    trigger("mnuFileOpen");

    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].objectName, "odlgOpenBinFile");
    QCOMPARE(m_dialogs[0].title, fileText("TITLE-OPEN"));
    QCOMPARE(m_dialogs[0].folder, QDir(openSaveBefore).absolutePath());
    QCOMPARE(m_dialogs[0].name, "");
    QCOMPARE(m_dialogs[0].filters, QStringList{fileText("FILTER-DEVICE_CONFIGURATION_FILE") + " (*.vantiro)"});
    // Any accepted choice, a refused file included, moves the open/save folder to the work folder
    // with a trailing slash; a cancel leaves it.
    QCOMPARE(m_window->State().OpenSaveDirectory, choice.isEmpty() ? openSaveBefore : workFolder() + '/');
    QCOMPARE(m_home->messageTexts(),
             refused ? QStringList{fileText("MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION")} : QStringList{});

    const ProgData &current = m_window->State().CurrentData;
    if (loaded.isEmpty()) {
        QVERIFY(current.Image == before.Image);
        QCOMPARE(current.FileName, before.FileName);
        QCOMPARE(current.Origin, before.Origin);
        return;
    }
    // A longer file is cut to its first 256 bytes.
    QCOMPARE(bytesOf(current.Image), fileBytes(work(loaded)).left(256));
    QVERIFY(current.SavedImage == current.Image);
    QCOMPARE(current.FileName, work(loaded));
    QCOMPARE(current.Origin, ProgData::OriginLoaded);
    QVERIFY(m_window->windowTitle().startsWith(loaded + " - "));
    QCOMPARE(m_window->StatusText(), fileText("STATUS-CONFIGURATION_NN_LOADED", {loaded}));
}

void FileCommandsTest::open_brings_a_missing_name_back()
{
    writeWork("conf.vantiro", configuration(25));
    m_window->Files().LoadConfiguration(work("conf.vantiro"));
    // A name that does not exist, then a cancel.
    m_choices = {work("nothere"), ""};

    trigger("mnuFileOpen");

    // The missing name reopens the dialog in the same folder with .vantiro added, and shows no
    // message.
    QCOMPARE(m_dialogs.size(), 2);
    QCOMPARE(m_dialogs[0].folder, workFolder());
    QCOMPARE(m_dialogs[0].name, "conf.vantiro");
    QCOMPARE(m_dialogs[1].folder, workFolder());
    QCOMPARE(m_dialogs[1].name, "nothere.vantiro");
    QVERIFY(m_home->messages.isEmpty());
    // Cancelling the second dialog keeps the file loaded before.
    QCOMPARE(m_window->State().CurrentData.FileName, work("conf.vantiro"));
}

void FileCommandsTest::failed_open_keeps_saving_to_the_previous_file()
{
    writeWork("conf.vantiro", configuration(25));
    // One byte shorter than the 256-byte image, so Open refuses it.
    writeWork("short.vantiro", configuration(25).left(255));
    m_window->Files().LoadConfiguration(work("conf.vantiro"));
    edit("edtMaxNumberOfBursts")->setText("7");
    m_choices = {work("short.vantiro")};

    trigger("mnuFileOpen");
    QCOMPARE(m_home->messageTexts(), QStringList{fileText("MESSAGE-COULD_NOT_LOAD_SELECTED_CONFIGURATION")});
    // Save writes to conf.vantiro without a dialog, since the failed open left the file name as it
    // was.
    trigger("mnuFileSave");

    QCOMPARE(m_dialogs.size(), 1);
    // Still only the refusal message from Open.
    QCOMPARE(m_home->messages.size(), 1);
    // The edited burst count 7 reached the file.
    QCOMPARE(fileBytes(work("conf.vantiro")).at(MemoryMap::MaxBursts), char(7));
    QCOMPARE(m_window->State().CurrentData.Origin, ProgData::OriginSaved);
    QCOMPARE(m_window->StatusText(), fileText("STATUS-CONFIGURATION_NN_SAVED", {"conf.vantiro"}));
    // After saving, the data is unchanged against its new baseline.
    QVERIFY(m_window->State().CurrentData.IsUnchanged());
}

void FileCommandsTest::save_without_a_file_goes_to_save_as_data()
{
    QTest::addColumn<int>("origin");
    QTest::newRow("after New") << int(ProgData::OriginNew);
    QTest::newRow("after reading a transmitter") << int(ProgData::OriginDevice);
}

void FileCommandsTest::save_without_a_file_goes_to_save_as()
{
    QFETCH(int, origin);
    m_window->State().CurrentData.Origin = origin;
    edit("edtMaxNumberOfBursts")->setText("7");
    // Typed without extension; saved as new.vantiro.
    m_choices = {work("new")};

    trigger("mnuFileSave");

    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].objectName, "sdlgSaveBinFile");
    QCOMPARE(m_dialogs[0].title, fileText("TITLE-SAVE_AS"));
    // Save as opens in the config folder with a *.vantiro pattern as the name.
    QCOMPARE(m_dialogs[0].folder, QDir(m_home->configFolder()).absolutePath());
    QCOMPARE(m_dialogs[0].name, "*.vantiro");
    // The dialog does not confirm overwrites; save_as_over_an_existing_file shows the window
    // asking itself.
    QVERIFY(!m_dialogs[0].confirmsOverwrite);
    QVERIFY(m_home->messages.isEmpty());
    const ProgData &current = m_window->State().CurrentData;
    QCOMPARE(fileBytes(work("new.vantiro")), bytesOf(current.Image));
    QCOMPARE(current.Image[MemoryMap::MaxBursts], 7);
    QCOMPARE(current.FileName, work("new.vantiro"));
    QCOMPARE(current.Origin, ProgData::OriginSaved);
    QVERIFY(current.SavedImage == current.Image);
    QCOMPARE(m_window->StatusText(), fileText("STATUS-CONFIGURATION_NN_SAVED", {"new.vantiro"}));
    QVERIFY(m_window->windowTitle().startsWith("new.vantiro - "));
}

void FileCommandsTest::save_as_over_an_existing_file_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");

    QTest::newRow("answered No") << false << "No" << false;
    QTest::newRow("answered Yes") << false << "Yes" << true;
    // A read-only target gets only an OK box, so no answer is queued.
    QTest::newRow("read-only") << true << "" << false;
}

void FileCommandsTest::save_as_over_an_existing_file()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, answer);
    QFETCH(bool, written);

    writeWork("conf.vantiro", configuration(25));
    const QByteArray previous = configuration(29, 0x5555);
    const QString target = writeWork("other.vantiro", previous);
    if (readOnly)
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    m_window->Files().LoadConfiguration(work("conf.vantiro"));
    m_window->SetStatusText("before");
    edit("edtMaxNumberOfBursts")->setText("7");
    m_choices = {target};
    // One answer, for the overwrite question.
    m_answers = {answer};

    trigger("mnuFileSaveAs");

    QCOMPARE(m_home->messages.size(), 1);
    const ShownMessage &shown = m_home->messages[0];
    QCOMPARE(shown.icon, QMessageBox::Information);
    if (readOnly) {
        QCOMPARE(shown.text, fileText("MESSAGE-FILE_IS_READ_ONLY_COULD_NOT_SAVE"));
        QCOMPARE(shown.buttons, QStringList{"&OK"});
    } else {
        QCOMPARE(shown.text, fileText("MESSAGE-FILE_NN_EXISTS_DO_YOU_WANT_TO_OVERWRITE", {"other.vantiro"}));
        QCOMPARE(shown.buttons, (QStringList{"&Yes", "&No"}));
    }
    const ProgData &current = m_window->State().CurrentData;
    // Unless Yes was answered, the target keeps its bytes and the file name and origin stay those
    // of conf.vantiro.
    QCOMPARE(fileBytes(target), written ? bytesOf(current.Image) : previous);
    QCOMPARE(current.FileName, work(written ? "other.vantiro" : "conf.vantiro"));
    QCOMPARE(current.Origin, written ? ProgData::OriginSaved : ProgData::OriginLoaded);
    QCOMPARE(m_window->StatusText(), written ? fileText("STATUS-CONFIGURATION_NN_SAVED", {"other.vantiro"}) : "before");
    // Save as never writes the file that was loaded.
    QCOMPARE(fileBytes(work("conf.vantiro")), configuration(25));
}

void FileCommandsTest::unconvertible_editor_is_not_saved_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("firmwareType");
    QTest::addColumn<QString>("message");  // "form": the converting-form text with 50

    QTest::newRow("Save, no transmissions") << "mnuFileSave" << 25 << "form";
    QTest::newRow("Save as, no transmissions") << "mnuFileSaveAs" << 25 << "form";
    // Type 27 gets the firmware message instead of the form one.
    QTest::newRow("Save, firmware type 27") << "mnuFileSave" << 27 << "firmware";
}

// Saving nothing without a word would leave the user believing the file was written.
void FileCommandsTest::unconvertible_editor_is_not_saved()
{
    QFETCH(QString, action);
    QFETCH(int, firmwareType);
    QFETCH(QString, message);

    const QByteArray original = configuration(firmwareType);
    writeWork("conf.vantiro", original);
    m_window->Files().LoadConfiguration(work("conf.vantiro"));
    // Messages from loading are cleared so that only the save's message is counted.
    m_home->messages.clear();
    // Zero short and zero long transmissions make the form unconvertible; the expected message is
    // filled with 50.
    edit("edtMaxShortTx")->setText("0");
    edit("edtMaxLongTx")->setText("0");
    m_window->SetStatusText("before");

    trigger(action.toLatin1().constData());

    // No Save as dialog even for Save as: the form is checked before any dialog opens.
    QVERIFY(m_dialogs.isEmpty());
    const QString expected = message == "form" ? text("DEVICE", "MESSAGE_ERROR_CONVERTING_FORM", {"50"})
                                               : text("COMMON", "MESSAGE-INCOMPATIBLE_FIRMWARE_TYPE_NN", {"27"});
    QCOMPARE(m_home->messageTexts(), QStringList{expected});
    QCOMPARE(m_home->messages[0].icon, QMessageBox::Critical);
    QCOMPARE(fileBytes(work("conf.vantiro")), original);
    QCOMPARE(m_window->State().CurrentData.Origin, ProgData::OriginLoaded);
    QCOMPARE(m_window->StatusText(), "before");
}

void FileCommandsTest::failed_save_keeps_the_baseline_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder gone") << "gone" << "No such file or directory";
    QTest::newRow("file made read-only") << "read-only" << "Permission denied";
}

// The specified message, and the system's reason in the status bar.
void FileCommandsTest::failed_save_keeps_the_baseline()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // A folder of its own, so that removing it makes the path vanish.
    QVERIFY(QDir().mkpath(work("gone")));
    const QString path = writeWork("gone/conf.vantiro", configuration(25));
    m_window->Files().LoadConfiguration(path);
    if (kind == "gone")
        QVERIFY(QDir(work("gone")).removeRecursively());
    else
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    edit("edtMaxNumberOfBursts")->setText("7");

    trigger("mnuFileSave");

    QCOMPARE(m_home->messageTexts(), QStringList{fileText("MESSAGE-COULD_NOT_SAVE_CONFIGURATION")});
    QCOMPARE(m_window->StatusText(), fileText("STATUS-CONFIGURATION_NN_NOT_SAVED_NN", {"conf.vantiro", reason}));
    QCOMPARE(m_window->State().CurrentData.Origin, ProgData::OriginLoaded);
    // SavedImage still holds the file's burst count, so the edit still counts as unsaved.
    QCOMPARE(m_window->State().CurrentData.SavedImage[MemoryMap::MaxBursts], configuration(25).at(MemoryMap::MaxBursts));
    // A removed folder stays removed: no file is created.
    QCOMPARE(fileBytes(path), kind == "gone" ? QByteArray() : configuration(25));
}

// Past the process's file-size limit the kernel's default is to end the process, edits and all.
void FileCommandsTest::save_beyond_the_file_size_limit_reports_and_keeps_the_edits()
{
    const QString path = writeWork("conf.vantiro", configuration(25));
    m_window->Files().LoadConfiguration(path);
    edit("edtMaxNumberOfBursts")->setText("7");

    // The save runs in a forked child, so if the limit ended that process only the child would
    // stop, and the parent can read how from the wait status.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // 100 bytes is below the size of the configuration written, so the write goes past the
        // limit.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        trigger("mnuFileSave");
        const bool reported = m_home->messageTexts() == QStringList{fileText("MESSAGE-COULD_NOT_SAVE_CONFIGURATION")};
        const bool kept = edit("edtMaxNumberOfBursts")->text() == "7"
                          && m_window->State().CurrentData.Origin == ProgData::OriginLoaded
                          && m_window->State().CurrentData.SavedImage[MemoryMap::MaxBursts] != 7;
        ::_exit(reported && kept ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child ended by a signal does not count as exited.
    QVERIFY2(WIFEXITED(status), "the save ended the process");
    QCOMPARE(WEXITSTATUS(status), 0);
    // The file keeps its previous contents.
    QCOMPARE(fileBytes(path), configuration(25));
}

void FileCommandsTest::drop_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("refusal");  // empty: loaded

    // More than one file is refused, whatever the files are.
    QTest::newRow("two files") << QStringList{"conf.vantiro", "long.vantiro"} << "MESSAGE-CANNOT_DRAG_DROP_MORE_THAN_ONE_CONFIG_FILE";
    QTest::newRow("100 bytes") << QStringList{"short.vantiro"} << "MESSAGE-DROPPED_FILE_IS_NOT_A_DEVICE_CONFIG_FILE";
    // Right size but another extension is refused when dropped, unlike Open, which accepted
    // conf.bin.
    QTest::newRow("256 bytes, .bin") << QStringList{"conf.bin"} << "MESSAGE-DROPPED_FILE_IS_NOT_A_DEVICE_CONFIG_FILE";
    QTest::newRow("fifo") << QStringList{"pipe.vantiro"} << "MESSAGE-DROPPED_FILE_IS_NOT_A_DEVICE_CONFIG_FILE";
    QTest::newRow("folder") << QStringList{"folder.vantiro"} << "MESSAGE-DROPPED_FILE_IS_NOT_A_DEVICE_CONFIG_FILE";
    // The extension check ignores case.
    QTest::newRow("capital extension") << QStringList{"CAPITAL.VANTIRO"} << "";
    // Longer files load, as with Open.
    QTest::newRow("300 bytes") << QStringList{"long.vantiro"} << "";
}

void FileCommandsTest::drop()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, refusal);

    fillWorkFolder();
    const ProgData before = m_window->State().CurrentData;
    QStringList paths;
    for (const QString &name : dropped)
        paths.append(work(name));

    drop(paths);

    const ProgData &current = m_window->State().CurrentData;
    if (!refusal.isEmpty()) {
        QCOMPARE(m_home->messageTexts(), QStringList{fileText(refusal.toLatin1().constData())});
        QVERIFY(current.Image == before.Image);
        QCOMPARE(current.Origin, before.Origin);
        return;
    }
    QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messageTexts().join('|')));
    // Only the first 256 bytes are loaded.
    QCOMPARE(bytesOf(current.Image), fileBytes(paths[0]).left(256));
    QCOMPARE(current.FileName, paths[0]);
    QCOMPARE(current.Origin, ProgData::OriginLoaded);
    QVERIFY(current.SavedImage == current.Image);
    QCOMPARE(m_window->StatusText(), fileText("STATUS-CONFIGURATION_NN_LOADED", {dropped[0]}));
    QCOMPARE(edit("edtRadioIdCode")->text(), ProgData::RadioIdToText(&current.Image[MemoryMap::RadioId]));
}

void FileCommandsTest::drop_runs_pending_events_before_filling_the_editor()
{
    writeWork("conf.vantiro", configuration(25, 0x1111));
    const QString shownBefore = edit("edtRadioIdCode")->text();
    QString captionThen;
    QString radioIdThen;
    // A zero timer fires at the next event processing; what it records shows it ran after the
    // caption was set but before the radio ID field was filled.
    QTimer::singleShot(0, m_window.get(), [&] {
        captionThen = m_window->windowTitle();
        radioIdThen = edit("edtRadioIdCode")->text();
    });

    drop({work("conf.vantiro")});

    QVERIFY(captionThen.startsWith("conf.vantiro - "));
    QCOMPARE(radioIdThen, shownBefore);
    // Afterwards the field shows the file's radio ID 0x1111.
    QCOMPARE(edit("edtRadioIdCode")->text(), "1111");
}

void FileCommandsTest::names_not_valid_in_the_encoding_are_refused_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Open") << "open";
    QTest::newRow("Save as") << "save as";
    QTest::newRow("drop") << "drop";
    QTest::newRow("recent configuration") << "recent";
}

// A file whose name holds a Latin-1 byte comes to the window with a replacement character in its
// place, which names no file: nothing is loaded from it, and nothing is saved under that name.
void FileCommandsTest::names_not_valid_in_the_encoding_are_refused()
{
    QFETCH(QString, way);
    // Creates a file whose name holds a Latin-1 byte; seen() is that name as the window receives
    // it.
    const Latin1NamedFile file(workFolder(), configuration(25, 0x4711));
    QVERIFY(file.made());
    const QString seen = file.seen();
    const ProgData before = m_window->State().CurrentData;
    m_window->SetStatusText("before");

    if (way == "open") {
        m_choices = {seen};
        trigger("mnuFileOpen");
    } else if (way == "save as") {
        m_choices = {seen};
        trigger("mnuFileSaveAs");
    } else if (way == "drop") {
        drop({seen});
    } else {
        // The recent-configuration route is opened directly.
        m_window->Files().OpenRecent(seen);
    }

    QCOMPARE(m_home->messageTexts(), QStringList{fileText("MESSAGE-FILE_NAME_NN_NOT_IN_ENCODING", {seen})});
    QCOMPARE(m_home->messages[0].icon, QMessageBox::Critical);
    QVERIFY(m_window->State().CurrentData.Image == before.Image);
    QCOMPARE(m_window->State().CurrentData.FileName, before.FileName);
    QCOMPARE(m_window->State().CurrentData.Origin, before.Origin);
    QCOMPARE(m_window->StatusText(), "before");
    // Nothing was created under the received name.
    QVERIFY(!QFileInfo::exists(seen));
    // The real file's bytes are unchanged.
    QCOMPARE(file.content(), configuration(25, 0x4711));
}

void FileCommandsTest::leaving_with_unsaved_changes_data()
{
    QTest::addColumn<bool>("viaExit");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("choice");  // the Save as dialog; empty: cancel
    QTest::addColumn<bool>("leaves");

    QTest::newRow("exit without edits") << true << false << QStringList{} << "" << true;
    QTest::newRow("exit, Yes, Save as cancelled") << true << true << QStringList{"Yes"} << "" << false;
    QTest::newRow("close, Yes, Save as cancelled") << false << true << QStringList{"Yes"} << "" << false;
    // Save as picks the existing taken.vantiro and the overwrite question is answered No, so
    // nothing is saved and the window stays.
    QTest::newRow("exit, Yes, overwrite refused") << true << true << QStringList{"Yes", "No"} << "taken.vantiro" << false;
    // The choice saved becomes saved.vantiro.
    QTest::newRow("exit, Yes, saved") << true << true << QStringList{"Yes"} << "saved" << true;
    // No leaves without saving.
    QTest::newRow("close, No") << false << true << QStringList{"No"} << "" << true;
    QTest::newRow("close, Cancel") << false << true << QStringList{"Cancel"} << "" << false;
}

void FileCommandsTest::leaving_with_unsaved_changes()
{
    QFETCH(bool, viaExit);
    QFETCH(bool, edited);
    QFETCH(QStringList, answers);
    QFETCH(QString, choice);
    QFETCH(bool, leaves);

    writeWork("taken.vantiro", configuration(25));
    // Shown, so that leaving can be seen as the window no longer being visible.
    m_window->show();
    // Set so that leaving can be checked through the stored OpenSaveDirectory setting.
    m_window->State().OpenSaveDirectory = workFolder() + '/';
    if (edited)
        edit("edtMaxNumberOfBursts")->setText("7");
    m_answers = answers;
    m_choices = {choice.isEmpty() ? choice : work(choice)};

    if (viaExit)
        trigger("mnuFileExit");
    else
        QCOMPARE(m_window->close(), leaves);

    QCOMPARE(m_window->isVisible(), !leaves);
    QCOMPARE(m_home->messageTexts().value(0),
             edited ? fileText("MESSAGE-DO_YOU_WANT_TO_SAVE_CHANGES") : QString());
    // The open/save folder is written to the settings only when the window actually leaves.
    QCOMPARE(m_home->setting("OpenSaveDirectory"), leaves ? workFolder() + '/' : QString());
    if (edited)
        QCOMPARE(edit("edtMaxNumberOfBursts")->text(), "7");
    // taken.vantiro is never overwritten.
    QCOMPARE(fileBytes(work("taken.vantiro")), configuration(25));
    if (choice == "saved")
        QCOMPARE(fileBytes(work("saved.vantiro")).at(MemoryMap::MaxBursts), char(7));
}

QTEST_MAIN(FileCommandsTest)
#include "tst_filecommands.moc"
