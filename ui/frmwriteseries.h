#pragma once

#include "device/transmitterwait.h"
#include "model/progdata.h"
#include "series/sitelog.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class ListIni;
class EditorHost;
class QCheckBox;
class PolledWait;
class QEventLoop;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class WriteSeries;
struct ProgrammerState;
struct SeriesUnit;

// Communication > Write series: writes the editor's configuration into one transmitter after
// another until the user finishes, lists each one and logs it in the site log. The dialog waits
// for the transmitters itself: its status area says what to press and Escape aborts the unit in
// progress, while the location of the next transmitter can be typed. Its texts come from the
// main window's language at each show.
class TfrmWriteSeries : public QDialog, public TransmitterWait
{
    Q_OBJECT

public:
    // List columns.
    enum Column { ColTime, ColRadioId, ColSerialNumber, ColProductType, ColFirmware, ColLocation, ColResult, ColumnCount };

    // state: the main window's, whose configuration the series writes; editor: the window that
    // converts its fields into that configuration.
    TfrmWriteSeries(ProgrammerState &state, EditorHost &editor, QWidget *parent = nullptr);
    ~TfrmWriteSeries() override;

    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override;

    // From the start of a series to its end, pauses included.
    bool Running() const { return m_series != nullptr; }

    QGroupBox *gbxSettings;
    QRadioButton *rbKeepIds;
    QRadioButton *rbAssignIds;
    QLineEdit *edtStartId;
    QCheckBox *cbReadBack;
    QLabel *lblLogFile;
    QLineEdit *edtLogFile;
    QPushButton *btnChooseLogFile;
    QGroupBox *gbxTransmitter;
    QLabel *lblLocation;
    QLineEdit *edtLocation;
    QLabel *lblAction;
    QPushButton *btnAbortUnit;
    QTreeWidget *lvUnits;
    QPushButton *btnStart;
    QPushButton *btnRetry;
    QPushButton *btnFinish;
    QPushButton *btnClose;
    QFileDialog *sdlgLogFile;

public slots:
    void FormShow();
    void btnStartClick();
    void btnRetryClick();
    void btnFinishClick();
    void btnAbortUnitClick();
    void btnChooseLogFileClick();
    void edtStartIdChange();
    // Escape: aborts the unit in progress; closes the dialog only when no series runs.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString Text(const char *key) const;
    QString Common(const char *key) const;
    void Message(const QString &text);
    void UpdateControls();
    // True when the series may start: a valid start ID, a log file, a convertible configuration.
    bool Prepare();
    bool OpenLog();
    void RunSeries();
    void ListUnit(const SeriesUnit &unit);
    // Waits for Retry (true) or Finish.
    bool Pause(const QString &reason);
    QString TakeLocation();
    void EndWait(WaitEnd end);

    ProgrammerState &m_state;
    EditorHost &m_editor;
    SiteLog m_log;
    std::unique_ptr<WriteSeries> m_series;
    PolledWait *m_wait = nullptr;        // while a wait runs
    QEventLoop *m_pauseLoop = nullptr;   // while the series waits for Retry or Finish
    bool m_retry = false;
    bool m_abortUnit = false;
    bool m_finishRequested = false;
    bool m_closeRequested = false;
    int m_written = 0;
    int m_failed = 0;
};
