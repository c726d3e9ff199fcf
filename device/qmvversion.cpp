#include "device/qmvversion.h"

#include "device/deviceoperations.h"
#include "link/qmvcommands.h"

#include <functional>

namespace {
const QByteArray RequiredQmvVersion = "17-1";

// A missing or spoilt reply says nothing about the QMV's firmware: the QMV is asked once more
// before that counts.
constexpr int VersionQueries = 2;

// Runs query, a version query on the open link, until the QMV answers it properly, at most
// VersionQueries times.
int AskedUntilAnswered(const QmvLink &link, const std::function<int()> &query)
{
    int status = QMV_NO_ACK;
    for (int asked = 0; asked < VersionQueries && status == QMV_NO_ACK && !IsQmvGone(link); ++asked)
        status = query();
    return status;
}

DeviceOutcome Unanswered(const QmvLink &link)
{
    return IsQmvGone(link) ? DeviceOutcome::QmvNotFound : DeviceOutcome::QmvNoAnswer;
}
} // namespace

QmvVersionAnswer AskQmvVersion(QmvLink &link)
{
    QmvVersionAnswer answer;
    if (OpenQmv(link) != QMV_OK) {
        answer.result = OutcomeOfOpenProblem(LastOpenProblem(link));
    } else {
        QByteArray version;
        if (AskedUntilAnswered(link, [&] { return GetQmvVersion(link, version); }) == QMV_OK)
            answer.text = QString::fromLatin1(version);
        else
            answer.result = {Unanswered(link)};
    }
    // A device that opened but could not be configured is released as well.
    CloseQmv(link);
    return answer;
}

DeviceOutcome CheckVersionBeforeCapture(QmvLink &link)
{
    switch (AskedUntilAnswered(link, [&link] { return CheckQmvVersion(link, RequiredQmvVersion); })) {
    case QMV_OK:
        return DeviceOutcome::Done;
    case QMV_VERSION_TOO_OLD:
        return DeviceOutcome::QmvTooOld;
    default:
        return Unanswered(link);
    }
}
