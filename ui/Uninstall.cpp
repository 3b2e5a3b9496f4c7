/*
 * Removes the settings, then reports it in a message box or as a line on out; the result is 0
 * either way.
 */
#include "ui/Uninstall.h"

#include "platform/toolkit/MessageBox.h"
#include "resources/UninstallMessage.h"
#include "settings/SettingsStore.h"

int removeSettingsAndTell(bool showWindow, std::FILE* out)
{
    SettingsStore::removeAll();
    if (showWindow)
        tk::MessageBox(nullptr, Res::kUninstalledText, Res::kUninstalledCaption, tk::MB_OK);
    else
        std::fprintf(out, "%s\n", Res::kUninstalledText);
    return 0;
}
