#include "cli/command.h"
#include "cli/terminal.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A save past the file size limit must fail with an error, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantiro-cli"));
    Terminal terminal;
    return RunCommandLine(QCoreApplication::arguments(), terminal);
}
