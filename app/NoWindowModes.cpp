#include "app/ExitStatus.h"
#include "app/Usage.h"
#include "app/WindowModes.h"
#include "platform/settings/Uninstall.h"

#include <cstdio>

// A build without the dialog toolkit has no window: window mode says how the
// program is used instead, and uninstall tells its message on standard output.

int runWindowMode(int, char**)
{
    printUsage(stderr);
    return EXIT_INVALID_COMMAND_LINE;
}

int runUninstallMode(int, char**)
{
    return uninstallWithoutWindow(stdout) ? EXIT_CONVERTED : EXIT_CONVERSION_FAILED;
}
