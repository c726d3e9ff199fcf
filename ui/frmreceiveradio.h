#pragma once

#include "device/transmitterwait.h"

#include <QDialog>

class ListIni;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// The wait dialog: asks the user to activate the transmitter while the job poll timer (the main
// window's tmrPollQmvInfo) polls the QMV. It ends with a WaitEnd: 1 (jobs done), 2 (jobs
// failed), 3 (the user aborted), 5 (given up) or 6 (the QMV vanished); Escape and closing the
// window count as Abort.
class TfrmReceiveRadio : public QDialog, public TransmitterWait
{
    Q_OBJECT

public:
    // pollTimer ticks every JobPoller::Interval while the dialog is shown; texts: the language the
    // prompts are worded in; parent is the window the dialog is centred over.
    TfrmReceiveRadio(QTimer &pollTimer, const ListIni &texts, QWidget *parent = nullptr);

    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override;

    void SetTitle(const QString &text);
    void SetGroupCaption(const QString &text);
    // Narrows the label to 58 % of the group box before setting its text.
    void SetActionText(const QString &text);
    void SetAbortText(const QString &text);
    void ShowTransmitterPicture(WaitPrompt::Picture kind);
    // Centres the dialog over window, halves truncated toward zero.
    void CentreOver(const QWidget &window);
    // Shows the dialog modally; any answer that is no WaitEnd counts as the user's abort.
    WaitEnd ShowModal();

    QGroupBox *gbReceiveRadio;
    QLabel *lblAction;
    QLabel *imgTransmitter_STD;
    QLabel *imgTransmitter_ID;
    QPushButton *btbtnAbort;

public slots:
    void btbtnAbortClick();
    void reject() override;
    // A tick of the poll timer: one poll, which may end the wait.
    void tmrPollQmvInfoTimer();

private:
    QTimer &m_pollTimer;
    const ListIni &m_texts;
    JobPoller *m_poller = nullptr;  // while a wait is shown
};
