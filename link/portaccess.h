#pragma once

#include <QString>

#include <sys/types.h>

// Whether the current user may open a serial port for reading and writing, judged with
// access(2), and when not, who may: the port's owner, group and mode.
struct PortAccess
{
    enum Verdict { Allowed, Missing, Denied, Failed };
    Verdict verdict = Failed;
    QString reason;  // the system's error text
    QString owner;   // empty when the port's status could not be read
    QString group;
    QString mode;    // "crw-rw----"
    QString groupToJoin;  // see GroupToJoin
};
PortAccess CheckPortAccess(const QString &location);

// The group worth joining to open a port of that group and mode: the port's group when its
// members may read and write the port and the user is not one of them yet; empty when joining
// a group would not help (root:root 0600, a group that may only read).
QString GroupToJoin(const QString &group, mode_t mode, bool inGroup);
