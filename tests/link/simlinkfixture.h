#pragma once

#include "link/qmvlink.h"
#include "sim/qmvsimulator.h"
#include "tests/common/debugcapture.h"

#include <QStringList>

// A link whose OpenQmv connects to an in-process simulator with one transmitter.
struct SimLink
{
    QmvSimulator sim;
    QmvLink link;

    SimLink()
    {
        QByteArray image(256, '\0');
        image[0x30] = 0x12;
        image[0x31] = 0x34;
        image[46] = 25;
        sim.addTransmitter(image);
        link.factory = sim.transportFactory();
    }
    ~SimLink() { CloseQmv(link); }
    SimLink(const SimLink &) = delete;
    SimLink &operator=(const SimLink &) = delete;
};
