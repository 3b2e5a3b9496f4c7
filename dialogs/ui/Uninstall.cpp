/*
 * Removes the stored options and reports the outcome in a box, returning 1 on failure.
 */
#include "dialogs/ui/Uninstall.h"

#include <cctype>
#include <string>

#include "platform/settings/Uninstall.h"
#include "platform/toolkit/MessageBox.h"

int removeSettingsAndShowBox()
{
    std::string failure = removeStoredOptions();
    if (!failure.empty()) {
        // The inner cast matters because toupper is undefined for negative char values other than
        // EOF.
        failure[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(failure[0])));
        tk::MessageBox(nullptr, failure, kUninstallFailedCaption, tk::MB_OK | tk::MB_ICONERROR);
        return 1;
    }
    tk::MessageBox(nullptr, kUninstalledText, kUninstalledCaption, tk::MB_OK);
    return 0;
}
