/*
 * Writes the text bytes unchanged and makes two fatal write signals ignored.
 */
#include "platform/cmdline/ConsoleLine.h"

#include <csignal>

void printLine(std::FILE* stream, const std::string& utf8)
{
    std::fprintf(stream, "%s\n", utf8.c_str());
}

void turnWriteSignalsIntoErrors()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
