/*
 * Removes the stored settings before showing the message, so the box appears after the removal
 * call.
 */
#include "dialogs/ui/Uninstall.h"

#include "platform/settings/SettingsStore.h"
#include "platform/settings/Uninstall.h"
#include "platform/toolkit/MessageBox.h"

int removeSettingsAndShowBox()
{
    SettingsStore::removeAll();
    tk::MessageBox(nullptr, kUninstalledText, kUninstalledCaption, tk::MB_OK);
    return 0;
}
