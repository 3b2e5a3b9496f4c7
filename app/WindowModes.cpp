#include "app/WindowModes.h"

#include "app/ExitStatus.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/CConvertorDlg.h"
#include "dialogs/ui/Uninstall.h"
#include "platform/toolkit/CWinApp.h"
#include "platform/toolkit/DisplayCheck.h"

#include <cstdio>

// Qt is started here and nowhere earlier: the command-line conversion never
// creates it.

int runWindowMode(int argc, char** argv)
{
    if (!tk::displayAvailable()) {
        std::fputs("kestrane: cannot open the conversion window: no display "
                   "(neither DISPLAY nor WAYLAND_DISPLAY is set, nor QT_QPA_PLATFORM)\n",
                   stderr);
        return EXIT_INVALID_COMMAND_LINE;
    }
    tk::CWinApp app(argc, argv, Res::kProgramName);
    CConvertorDlg dialog;
    dialog.DoModal();
    return EXIT_CONVERTED;
}

int runUninstallMode(int argc, char** argv)
{
    if (!tk::displayAvailable())
        return removeSettingsAndTell(false, stdout);
    tk::CWinApp app(argc, argv, Res::kProgramName);
    return removeSettingsAndTell(true, stdout);
}
