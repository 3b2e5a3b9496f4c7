#include "dialogs/ui/Uninstall.h"

#include "core/settings/SettingsStore.h"
#include "core/settings/Uninstall.h"
#include "platform/toolkit/MessageBox.h"

int removeSettingsAndShowBox()
{
    SettingsStore::removeAll();
    tk::MessageBox(nullptr, kUninstalledText, kUninstalledCaption, tk::MB_OK);
    return 0;
}
