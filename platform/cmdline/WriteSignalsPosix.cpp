/*
 * Ignores both signals for the whole process, all its threads included.
 */
#include "platform/cmdline/WriteSignals.h"

#include <csignal>

void turnWriteSignalsIntoErrors()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
