/*
 * Sorts arguments into flags and plain parameters for ParseParam, which ignores them unless a
 * derived record overrides it.
 */
#include "platform/cmdline/CCommandLineInfo.h"

#include <cstring>

void CCommandLineInfo::ParseParam(const char*, bool, bool) {}

bool isFlagArgument(const char* argument)
{
    if (argument[0] == '-')
        return true;
    // A path of one component, such as /tmp, therefore counts as a flag.
    return argument[0] == '/' && std::strchr(argument + 1, '/') == nullptr;
}

void ParseCommandLine(int argc, char** argv, CCommandLineInfo& info)
{
    for (int i = 1; i < argc; ++i) {
        const bool flag = isFlagArgument(argv[i]);
        info.ParseParam(flag ? argv[i] + 1 : argv[i], flag, i == argc - 1);
    }
}
