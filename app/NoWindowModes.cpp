#include "app/ExitStatus.h"
#include "app/Usage.h"
#include "app/WindowModes.h"

// A build without the dialog toolkit has neither the window nor uninstall;
// both say how the program is used instead.

int runWindowMode(int, char**)
{
    printUsage();
    return EXIT_INVALID_COMMAND_LINE;
}

int runUninstallMode(int, char**)
{
    printUsage();
    return EXIT_INVALID_COMMAND_LINE;
}
