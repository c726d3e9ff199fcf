#pragma once

// One simulated QMV holding qmv-sim's built-in transmitter 1234, reached in-process or over a
// pseudo-terminal served by qmv-sim, so that one test body runs once per transport:
//
//   void initTestCase_data() { SimulatedQmv::addTransportRows(); }
//   void init() { QFETCH_GLOBAL(SimulatedQmv::Transport, transport);
//                 m_qmv = std::make_unique<SimulatedQmv>(transport);
//                 QVERIFY2(m_qmv->start(), qPrintable(m_qmv->error())); }
//   link.factory = m_qmv->factory();   m_qmv->command("fault trickle");   m_qmv->payloads();

#include "link/serialtransport.h"
#include "sim/qmvsimulator.h"
#include "sim/simcommands.h"
#include "sim/qmvsimprocess.h"

#include <QTemporaryDir>
#include <QTest>

class SimulatedQmv
{
public:
    enum class Transport { InProcess, PseudoTerminal };

    static void addTransportRows()
    {
        QTest::addColumn<Transport>("transport");
        QTest::newRow("in-process") << Transport::InProcess;
        QTest::newRow("pseudo-terminal") << Transport::PseudoTerminal;
    }

    explicit SimulatedQmv(Transport transport) : m_transport(transport) {}

    Transport transport() const { return m_transport; }

    bool start()
    {
        if (m_transport == Transport::InProcess)
            return m_simulator.addTransmitter(SimTransmitter::builtInImage()) == 0;
        // Through a link of its own: the terminal changes when the QMV vanishes and comes back.
        m_linkPath = m_folder.filePath(QStringLiteral("qmv"));
        return !m_process.start({QStringLiteral("--link"), m_linkPath}).isEmpty();
    }
    QString error() const { return m_process.error(); }

    QmvTransportFactory factory()
    {
        if (m_transport == Transport::InProcess)
            return m_simulator.transportFactory();
        return [path = m_linkPath] { return std::make_unique<SerialQmvTransport>(path); };
    }

    // An operator command as qmv-sim takes it (see RunSimCommand); returns what it printed.
    QStringList command(const QString &line)
    {
        if (m_transport == Transport::InProcess)
            return RunSimCommand(m_simulator, line);
        return m_process.command(line);
    }

    QList<QByteArray> payloads()
    {
        if (m_transport == Transport::InProcess)
            return m_simulator.payloads();
        QList<QByteArray> payloads;
        const QStringList words = command(QStringLiteral("payloads")).value(0).split(u' ', Qt::SkipEmptyParts);
        for (const QString &word : words.mid(1))
            payloads.append(QByteArray::fromPercentEncoding(word.toLatin1()));
        return payloads;
    }

    // Plugs a vanished QMV in again (qmv-sim does so by itself); true once it is back.
    bool replug()
    {
        if (m_transport == Transport::PseudoTerminal)
            return m_process.waitForReplug();
        m_simulator.plugIn();
        return true;
    }

private:
    Transport m_transport;
    QmvSimulator m_simulator;
    QTemporaryDir m_folder;
    QString m_linkPath;
    QmvSimProcess m_process;
};
