#pragma once

#include "device/jobpoller.h"
#include "model/progdata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

class DeviceHost;
class ListIni;
class QTimer;
class TfrmReceiveRadio;
struct QmvLink;

// The main window's members the device operations read and change; all of them outlive the
// operations.
struct DeviceContext
{
    ProgData &CurrentData;
    const ListIni &LangIni;
    const QStringList &FirmwareTypeList;
    QmvLink &Link;
    const char &SyncWordMode;
    QString &ReceivedRadioCode;
    QString &NewIdCode;
    QTimer &tmrPollQmvInfo;
    int &PollState;  // the poll timer's Tag
};

// The operations on a transmitter through the QMV: the radio code capture that each of them
// starts with, Read from device, Write to device and Change ID code. Each runs to completion
// inside one user command; on every way out of it, an error included, the poll timer is idle,
// the job list it opened is reset and the link is closed.
class DeviceOperations
{
public:
    // Results of ChangeIdCode.
    static constexpr int IdChanged = 0;
    static constexpr int IdNotChanged = 1;  // nothing done, or aborted by the user
    static constexpr int IdChangeFailed = 2;
    static constexpr int IdChangeTimedOut = 3;

    DeviceOperations(DeviceHost &host, const DeviceContext &context, TfrmReceiveRadio &wait);

    // btnGetRadioCodeClick: waits for any transmitter of a supported firmware type and leaves its
    // code in ReceivedRadioCode (empty after an abort or a QMV failure; unchanged when the QMV is
    // missing or too old). The caller sets the wait dialog's title first.
    void GetRadioCode();
    void ReadFromDevice();
    void WriteToDevice();
    // Writes NewIdCode as the radio ID of the transmitter whose code was captured.
    int ChangeIdCode();
    // tmrPollQmvInfoTimer.
    void PollTick();
    // True from the start of an operation to its end, its waits and transactions included.
    bool Running() const { return m_running; }

    // Count and address as two hex digits each, then the count image bytes from address.
    static QByteArray SetJobText(const ImageBytes &image, int count, int address);

    // Marks an operation as running for its scope, unless one already runs (a second command
    // can arrive while a transaction lets events through); test it before going on.
    class Claim
    {
    public:
        explicit Claim(DeviceOperations &operations)
            : m_operations(operations), m_owned(!std::exchange(operations.m_running, true))
        {
        }
        ~Claim()
        {
            if (m_owned)
                m_operations.m_running = false;
        }
        Claim(const Claim &) = delete;
        Claim &operator=(const Claim &) = delete;
        explicit operator bool() const { return m_owned; }

    private:
        DeviceOperations &m_operations;
        bool m_owned;
    };

    DeviceHost &Host() { return m_host; }
    TfrmReceiveRadio &WaitDialog() { return m_wait; }
    QString &ReceivedRadioCode() { return m_context.ReceivedRadioCode; }
    QString &NewIdCode() { return m_context.NewIdCode; }

private:
    QString Text(const QString &section, const QString &key) const;
    void ShowError(const QString &text);
    // Shows the wait dialog while the poll timer runs in state; returns its result.
    int Wait(JobPoller::State state, const QString &actionText, bool centre);
    // Stores the data records of a finished get batch; with rememberSender, the radio code of
    // each record becomes ReceivedRadioCode.
    void FetchRecords(bool rememberSender);
    bool HasSupportedFirmware() const;
    QByteArray ReceivedCodeBytes() const;

    DeviceHost &m_host;
    DeviceContext m_context;
    TfrmReceiveRadio &m_wait;
    JobPoller m_poller;
    bool m_running = false;
};
