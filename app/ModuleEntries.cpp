/*
 * Starts the window system and runs one dialog task per entry, turning every exception into the
 * failure status so that none leaves through the C interface.
 */
#include "app/ModuleEntries.h"

#include <type_traits>

#include "app/DialogsModule.h"
#include "app/ExitStatus.h"
#include "dialogs/resources/KestraneResources.h"
#include "dialogs/ui/CConvertorDlg.h"
#include "dialogs/ui/UninstallBox.h"
#include "platform/toolkit/WindowSystem.h"

// The module loader casts a symbol found by name to Entry, which no compiler can check; a changed
// signature stops the build here.
static_assert(std::is_same_v<decltype(&kestrane_window_mode), dialogs_module::Entry>);
static_assert(std::is_same_v<decltype(&kestrane_uninstall_with_window), dialogs_module::Entry>);

int kestrane_window_mode(int argc, char** argv)
{
    try {
        tk::WindowSystem app(argc, argv, res::programResources());
        CConvertorDlg dialog;
        dialog.DoModal();
        return EXIT_CONVERTED;
    } catch (...) {
        return EXIT_CONVERSION_FAILED;
    }
}

int kestrane_uninstall_with_window(int argc, char** argv)
{
    try {
        tk::WindowSystem app(argc, argv, res::programResources());
        return removeSettingsAndShowBox();
    } catch (...) {
        return EXIT_CONVERSION_FAILED;
    }
}
