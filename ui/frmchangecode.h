#pragma once

#include "lang/listini.h"
#include "ui/langmessagedlg.h"

#include <QDialog>

class DeviceOperations;
class MessageHost;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Communication > Change ID-code: the user types a new radio ID code and clicks the change
// button; the transmitter that is then activated gets that code. The dialog stays open after
// every outcome. Its texts come from its own language reader.
class TfrmChangeCode : public QDialog
{
    Q_OBJECT

public:
    TfrmChangeCode(DeviceOperations &operations, MessageHost &host, QWidget *parent = nullptr);

    ListIni DialogTexts;

    QFrame *Panel1;
    QPlainTextEdit *mmoNote;
    QLabel *lblNewCode;
    QLineEdit *edtNewCode;
    QFrame *pnlDelimiter;
    QPushButton *btnChange;
    QPushButton *btnClose;

    // Key rule of edtNewCode: hexadecimal digits, typed letters in upper case.
    static bool edtNewCodeKeyPress(QChar &key);

public slots:
    void LoadLanguage(const QString &path);
    void FormShow();
    void btnChangeClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString Text(const QString &section, const QString &key) const;
    ModalResult Message(const QString &text, DialogType type, DialogButtons buttons);

    DeviceOperations &m_operations;
    MessageHost &m_host;
};
