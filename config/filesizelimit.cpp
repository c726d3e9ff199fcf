/*
 * Sets SIGXFSZ to ignored only while it still has its default action.
 */
#include "config/filesizelimit.h"

#include <csignal>

void IgnoreFileSizeSignal()
{
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}
