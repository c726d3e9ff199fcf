#pragma once

#include "link/qmvlink.h"

#include <QByteArray>

inline constexpr int QMV_OK = 0;
inline constexpr int QMV_OPEN_FAILED = 1;
inline constexpr int QMV_NO_ACK = 2;
inline constexpr int QMV_VERSION_TOO_OLD = 7;
inline constexpr int QMV_NO_DATA = 8;
inline constexpr int QMV_NO_SET_GET_JOB_FOUND = 9;
inline constexpr int QMV_NO_FREE_SET_GET_JOB = 10;

// Bare reply bytes.
namespace QmvByte {
inline constexpr char Ack = 0x06;
inline constexpr char NoJobFound = 0x04;
inline constexpr char NoFreeJob = 0x1B;
}

// Job status values of a status poll (two hex digits).
namespace QmvJobStatus {
inline constexpr int Waiting = 0x02;  // no transmitter heard yet
inline constexpr int Done = 0x03;
inline constexpr int Failed = 0x04;
inline constexpr int GaveUp = 0x05;
inline constexpr qsizetype TextLength = 2;
}

inline constexpr int QmvVersionLength = 11;

const char *QmvStatusName(int status);

// True when version's fourth character equals required's and its first two characters, as a
// pair, are not less than required's; characters compare as unsigned bytes.
bool QmvVersionSufficient(const QByteArray &version, const QByteArray &required);

// Each function sends one command with a 250 ms first wait and returns a QMV_ status. The job
// functions and the two radio functions write one debug line each.
int StopRadio(QmvLink &link);
int SetRadioSyncWordMode(QmvLink &link, char mode);
// version: the 11 characters on success, else empty. A reply of 11 characters that are not all
// printable ASCII is no version text: QMV_NO_ACK, as for a spoilt reply.
int GetQmvVersion(QmvLink &link, QByteArray &version);
int CheckQmvVersion(QmvLink &link, const QByteArray &required);
// job: empty resets the get-job list; "CCAA" queues a read of CC bytes from address AA.
int GetParameter_X(QmvLink &link, const QByteArray &job);
// job: empty resets the set-job list; "CCAA" followed by CC bytes as hex pairs queues a write.
int SetParameter_X(QmvLink &link, const QByteArray &job);
// radioCode: four hex digits naming the transmitter, "FFFF" for any.
int DefineSource_X(QmvLink &link, const QByteArray &radioCode);
// status: the two status digits on success; untouched otherwise.
int PollGetStatus_X(QmvLink &link, QByteArray &status);
int PollSetParameter_X(QmvLink &link, QByteArray &status);
// record: a data record of 10 to 24 characters on success; empty after a one-byte reply
// (the end of the data); untouched otherwise.
int GetData_X(QmvLink &link, QByteArray &record);
