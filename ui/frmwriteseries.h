#pragma once

#include "device/transmitterwait.h"
#include "series/sitelog.h"
#include "series/writeseries.h"

#include <QDialog>

#include <memory>
#include <optional>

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
class QTreeWidgetItem;
struct ProgrammerState;

// Communication > Write series: writes the editor's configuration into one transmitter after
// another until the user finishes, lists each one and logs it in the site log. The series is a
// round (WriteSeries) and the dialog its front end: it waits for the transmitters itself, its
// status area says what to press and shows the transmitter that answered before its second press,
// Escape aborts the unit in progress, and the location of the next transmitter can be typed
// meanwhile. A counter of the units written, verified and failed stays in view. Report... asks for
// the site report of the site log once no series runs. Its texts come from the main window's
// language at each show.
class TfrmWriteSeries : public QDialog, public SeriesFrontEnd
{
    Q_OBJECT

public:
    // List columns. A row without a number is an event of the series, not a transmitter.
    enum Column {
        ColNumber, ColTime, ColRadioId, ColSerialNumber, ColProductType, ColFirmware, ColLocation, ColWrite,
        ColVerification, ColumnCount
    };

    // state: the main window's, whose configuration the series writes; editor: the window that
    // converts its fields into that configuration.
    TfrmWriteSeries(ProgrammerState &state, EditorHost &editor, QWidget *parent = nullptr);
    ~TfrmWriteSeries() override;

    // The view of the series' round.
    WaitEnd WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller) override;
    bool Finishing() const override { return m_finishRequested; }
    void TurnBegins(int number) override;
    bool Again(const SeriesUnit &unit, const LoggedUnit &earlier) override;
    QString TakeLocation() override;
    void UnitAnswered(const SeriesUnit &unit) override;
    void UnitEnded(const SeriesUnit &unit, qint64 milliseconds) override;
    void TurnEnded(DeviceOperation operation, const OperationResult &ended) override;
    void RowsLogged() override;
    bool Pause(const RoundPause &pause) override;
    void Complete() override;

    // From the start of a series to its end, pauses included.
    bool Running() const { return m_series != nullptr; }
    // Whether the dialog or the programmer may close although rows the site log refused still
    // wait for it (they are lost when the programmer quits): asks, and on Retry tries the log
    // again. True when none waits any more or the user ignores them; false to stay.
    bool MayLeaveWaitingRows();

    QGroupBox *gbxSettings;
    QRadioButton *rbKeepIds;
    QRadioButton *rbAssignIds;
    QLineEdit *edtStartId;
    QRadioButton *rbPlannedIds;
    QLineEdit *edtPlanFile;
    QPushButton *btnChoosePlanFile;
    QCheckBox *cbReadBack;
    QLabel *lblLogFile;
    QLineEdit *edtLogFile;
    QPushButton *btnChooseLogFile;
    QGroupBox *gbxTransmitter;
    QLabel *lblLocation;
    QLineEdit *edtLocation;
    QLabel *lblNextId;
    QLabel *lblTransmitter;
    QLabel *lblAction;
    QPushButton *btnAbortUnit;
    QLabel *lblCounter;
    QTreeWidget *lvUnits;
    QPushButton *btnStart;
    QPushButton *btnRetry;
    QPushButton *btnFinish;
    QPushButton *btnReport;
    QPushButton *btnClose;
    QFileDialog *sdlgLogFile;
    QFileDialog *odlgPlanFile;

signals:
    // Report...: the site report of the log at logPath is wanted (the window makes it).
    void reportRequested(const QString &logPath);

public slots:
    void FormShow();
    void btnStartClick();
    void btnRetryClick();
    void btnFinishClick();
    void btnReportClick();
    void btnAbortUnitClick();
    void btnChooseLogFileClick();
    void btnChoosePlanFileClick();
    void edtStartIdChange();
    // Escape: aborts the unit in progress; closes the dialog only when no series runs, after
    // asking about rows that wait for the site log.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString Text(const char *key) const;
    QString Common(const char *key) const;
    void Message(const QString &text);
    // Whether path cannot stand for the file chosen or typed; then the user has been told.
    bool RefusesName(const QString &path);
    // Shows dialog in the folder of folderOf and puts the chosen file's path into field, unless refused.
    void ChooseFile(QFileDialog &dialog, QLineEdit &field, const QString &folderOf);
    void UpdateControls();
    // The settings of a series, or nothing (having said why) when it may not start: a valid start
    // ID or site plan, a log file, a convertible configuration.
    std::optional<SeriesSettings> Prepare();
    std::optional<RadioIdPool> ReadPlan();
    bool OpenLog();
    void ShowNext();
    void ShowTally();
    void ShowUnitCells(QTreeWidgetItem &item, const SeriesUnit &unit);
    void ListEvent(const QString &text);
    // Outside a series: opens the log again to append the rows that wait for it, or says why not.
    void AppendWaitingRows();
    // Shows reason and waits for Retry (true) or Finish.
    bool WaitForRetry(const QString &reason);
    void EndWait(WaitEnd end);

    ProgrammerState &m_state;
    EditorHost &m_editor;
    SiteLog m_log;
    std::unique_ptr<WriteSeries> m_series;
    PolledWait *m_wait = nullptr;        // while a wait runs
    QEventLoop *m_pauseLoop = nullptr;   // while the series waits for Retry or Finish
    QList<std::pair<QTreeWidgetItem *, SeriesUnit>> m_unlogged;
    SeriesTally m_tally;
    bool m_logRefused = false;  // the user has been told, in this series
    bool m_retry = false;
    bool m_abortUnit = false;
    bool m_finishRequested = false;
    bool m_closeRequested = false;
};
