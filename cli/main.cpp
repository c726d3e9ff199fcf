#include "cli/command.h"
#include "cli/terminal.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A save past the file size limit must fail with an error, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The bytes as given: a file name is bytes, and not every one survives being made text.
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(argv[i]);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantiro-cli"));
    Terminal terminal;
    return RunCommandLine(arguments, terminal);
}
