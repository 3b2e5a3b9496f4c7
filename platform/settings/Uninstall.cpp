/*
 * Both forms run the same removal; only the second prints, after it.
 */
#include "platform/settings/Uninstall.h"

#include "platform/settings/SettingsStore.h"

void uninstallQuietly()
{
    SettingsStore::removeAll();
}

void uninstallWithoutWindow(std::FILE* out)
{
    uninstallQuietly();
    std::fprintf(out, "%s\n", kUninstalledText);
}
