// qmv-sim: a QMV on a pseudo-terminal, for the programmer's real serial path and for demos.

#include "sim/ptyserver.h"
#include "sim/qmvsimulator.h"
#include "sim/simconsole.h"
#include "sim/simtransmitter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <unistd.h>

namespace {

// Filled once the server runs and before the handlers are installed, so the handler only reads it.
QByteArray LinkPathForSignals;

// _exit skips destructors, including PtyServer's removeLink, so the link is removed here.
void RemoveLinkAndExit(int)
{
    if (!LinkPathForSignals.isEmpty())
        ::unlink(LinkPathForSignals.constData());
    ::_exit(0);
}

// FILE or FILE:RADIOID, where RADIOID is four hex digits.
bool LoadTransmitter(QmvSimulator &simulator, const QString &argument)
{
    // "tx.vantiro:1a2b" gives file "tx.vantiro" and ID "1A2B"; the ID is upper-cased below.
    static const QRegularExpression withId(QStringLiteral("^(.+):([0-9A-Fa-f]{4})$"));
    const QRegularExpressionMatch match = withId.match(argument);
    // A path that exists as written is loaded whole, even if its name happens to end in a colon
    // and four hex digits.
    if (match.hasMatch() && !QFile::exists(argument))
        return simulator.loadTransmitter(match.captured(1), match.captured(2).toLatin1().toUpper());
    return simulator.loadTransmitter(argument);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "QMV simulator on a pseudo-terminal. Without --transmitter it holds one transmitter of "
        "firmware type 25 with radio ID 1234. Commands on standard input: press [RADIOID], "
        "fault NAME [COUNT], status, payloads, quit."));
    parser.addHelpOption();
    const QCommandLineOption transmitterOption(QStringLiteral("transmitter"),
        QStringLiteral("Add a transmitter from a 256-byte .vantiro file; RADIOID overrides its ID."),
        QStringLiteral("FILE[:RADIOID]"));
    const QCommandLineOption autoPressOption(QStringLiteral("auto-press"),
        QStringLiteral("Press a transmitter's button this long after each wait begins."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption linkOption(QStringLiteral("link"),
        QStringLiteral("Make PATH a symbolic link to the pseudo-terminal."), QStringLiteral("PATH"));
    const QCommandLineOption versionOption(QStringLiteral("version"),
        QStringLiteral("The interface version text (11 characters)."), QStringLiteral("TEXT"));
    parser.addOptions({transmitterOption, autoPressOption, linkOption, versionOption});
    parser.process(app);

    QmvSimulator simulator;
    for (const QString &argument : parser.values(transmitterOption)) {
        if (!LoadTransmitter(simulator, argument)) {
            std::fprintf(stderr, "qmv-sim: cannot load transmitter %s\n", qPrintable(argument));
            return 2;
        }
    }
    // The built-in transmitter is added only when no --transmitter was given.
    if (simulator.transmitterCount() == 0)
        simulator.addTransmitter(SimTransmitter::builtInImage());
    if (parser.isSet(versionOption))
        simulator.setVersion(parser.value(versionOption).toLatin1());
    if (parser.isSet(autoPressOption)) {
        bool ok = false;
        const std::chrono::duration<double> seconds(parser.value(autoPressOption).toDouble(&ok));
        // Negative values are refused here, because the simulator treats a negative delay as never
        // pressing.
        if (!ok || seconds < seconds.zero()) {
            std::fprintf(stderr, "qmv-sim: --auto-press needs a number of seconds\n");
            return 2;
        }
        simulator.setAutoPressDelay(std::chrono::round<std::chrono::milliseconds>(seconds));
    }
    // Printed for manual presses and automatic presses alike.
    QObject::connect(&simulator, &QmvSimulator::buttonPressed, [](const QByteArray &radioId) {
        PrintLine(QStringLiteral("Pressing the button of transmitter ") + QString::fromLatin1(radioId));
    });

    // An unset --link gives an empty path, so no link is made.
    PtyServer server(simulator, parser.value(linkOption));
    QObject::connect(&server, &PtyServer::serving, [](const QString &path) {
        PrintLine(QStringLiteral("QMV simulator on ") + path);
    });
    QString error;
    if (!server.start(error)) {
        std::fprintf(stderr, "qmv-sim: %s\n", qPrintable(error));
        return 1;
    }
    // Handlers are installed only after a successful start, so a failed start never reaches them.
    LinkPathForSignals = QFile::encodeName(parser.value(linkOption));
    std::signal(SIGTERM, RemoveLinkAndExit);
    std::signal(SIGINT, RemoveLinkAndExit);
    std::signal(SIGHUP, RemoveLinkAndExit);

    SimConsole console(simulator);
    // Quitting ends exec normally, so the server's destructor restores the slave and removes the
    // link.
    QObject::connect(&console, &SimConsole::quitRequested, &app, &QCoreApplication::quit);
    return app.exec();
}
