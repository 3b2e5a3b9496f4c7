/*
 * Writes the bytes unchanged, up to the text's first null character.
 */
#include "platform/cmdline/ConsoleLine.h"

void PrintLine(std::FILE* stream, const std::string& utf8)
{
    std::fprintf(stream, "%s\n", utf8.c_str());
}
