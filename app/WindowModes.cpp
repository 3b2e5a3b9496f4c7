#include "app/WindowModes.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/DialogsEntry.h"
#include "app/ExitStatus.h"
#include "core/base/MessageEscape.h"
#include "platform/settings/Uninstall.h"
#include "platform/toolkit/DisplayCheck.h"

// The dialogs, and with them Qt, are started here, only when a window is
// about to be shown.

int runWindowMode(int argc, char** argv)
{
    if (!tk::displayAvailable()) {
        std::fputs("kestrane: cannot open the conversion window: no display "
                   "(neither DISPLAY nor WAYLAND_DISPLAY is set, nor QT_QPA_PLATFORM)\n",
                   stderr);
        return EXIT_INVALID_COMMAND_LINE;
    }
    std::string error;
    if (const std::optional<int> status = runDialogsEntry(dialogs_module::Mode::Window, argc, argv, error))
        return *status;
    // The reason holds the module's path, that is the program's folder.
    std::fprintf(stderr, "kestrane: cannot open the conversion window: %s\n", escapeForMessage(error).c_str());
    return EXIT_CONVERSION_FAILED;
}

int runUninstallMode(int argc, char** argv)
{
    if (tk::displayAvailable()) {
        std::string error;
        if (const std::optional<int> status = runDialogsEntry(dialogs_module::Mode::Uninstall, argc, argv, error))
            return *status;
        // The options go all the same; only the box cannot be shown.
        std::fprintf(stderr, "kestrane: cannot show the message box: %s\n", escapeForMessage(error).c_str());
    }
    return uninstallWithoutWindow(stdout) ? EXIT_CONVERTED : EXIT_CONVERSION_FAILED;
}
