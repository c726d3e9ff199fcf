#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

// The wait dialog: asks the user to activate the transmitter while the job poll timer waits for
// the QMV. It ends with 1 (OK, jobs done), 2 (Cancel, jobs failed), 3 (Abort, the user) or
// 5 (Ignore, timed out); Escape and closing the window count as Abort.
class TfrmReceiveRadio : public QDialog
{
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrAbort = 3;
    static constexpr int mrIgnore = 5;

    // Kinds of ShowTransmitterPicture.
    static constexpr int PictureStandard = 1;
    static constexpr int PictureId = 2;

    explicit TfrmReceiveRadio(QWidget *parent = nullptr);

    void SetTitle(const QString &text);
    void SetGroupCaption(const QString &text);
    // Narrows the label to 58 % of the group box before setting its text.
    void SetActionText(const QString &text);
    void SetAbortText(const QString &text);
    void ShowTransmitterPicture(int kind);
    // Centres the dialog over window, halves truncated toward zero.
    void CentreOver(const QWidget &window);
    // Shows the dialog modally; any answer other than 1, 2, 3 or 5 counts as Abort.
    int ShowModal();

    QGroupBox *gbReceiveRadio;
    QLabel *lblAction;
    QLabel *imgTransmitter_STD;
    QLabel *imgTransmitter_ID;
    QPushButton *btbtnAbort;

public slots:
    void btbtnAbortClick();
    void reject() override;
};
