#pragma once

#include "link/qmvlink.h"
#include "sim/qmvsimulator.h"
#include "tests/common/debugcapture.h"

#include <QStringList>

// A link whose OpenQmv connects to an in-process simulator with transmitter 1234 (firmware
// type 25).
struct SimLink
{
    QmvSimulator sim;
    QmvLink link;

    SimLink()
    {
        sim.addTransmitter(SimTransmitter::builtInImage());
        link.factory = sim.transportFactory();
    }
    ~SimLink() { CloseQmv(link); }
    SimLink(const SimLink &) = delete;
    SimLink &operator=(const SimLink &) = delete;
};
