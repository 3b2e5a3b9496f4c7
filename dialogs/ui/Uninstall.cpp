#include "dialogs/ui/Uninstall.h"

#include "core/settings/SettingsStore.h"
#include "dialogs/resources/UninstallMessage.h"
#include "platform/toolkit/MessageBox.h"

int removeSettingsAndTell(bool showWindow, std::FILE* out)
{
    SettingsStore::removeAll();
    if (showWindow)
        tk::MessageBox(nullptr, Res::kUninstalledText, Res::kUninstalledCaption, tk::MB_OK);
    else
        std::fprintf(out, "%s\n", Res::kUninstalledText);
    return 0;
}
