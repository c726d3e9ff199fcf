#pragma once

#include <QString>
#include <QStringList>

class QmvSimulator;

// The operator's commands to a simulated QMV, as qmv-sim reads them from its terminal and tests
// give them to the in-process simulator: press [RADIOID], fault NAME [COUNT], status, payloads.
// Returns the lines to show.
QStringList RunSimCommand(QmvSimulator &simulator, const QString &line);

// The names "fault" takes, as its help lists them.
QStringList SimFaultNames();
