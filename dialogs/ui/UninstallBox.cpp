/*
 * Removes the stored options and reports the outcome: a non-empty text from removeStoredOptions
 * means failure and goes into the error box.
 */
#include "dialogs/ui/UninstallBox.h"

#include <string>

#include "dialogs/ui/BoxText.h"
#include "platform/settings/Uninstall.h"
#include "platform/toolkit/MessageBox.h"

int removeSettingsAndShowBox()
{
    const std::string failure = removeStoredOptions();
    if (!failure.empty()) {
        tk::MessageBox(nullptr, asBoxText(failure), UNINSTALL_FAILED_CAPTION, tk::MB_OK | tk::MB_ICONERROR);
        return 1;
    }
    tk::MessageBox(nullptr, UNINSTALLED_TEXT, UNINSTALLED_CAPTION, tk::MB_OK);
    return 0;
}
