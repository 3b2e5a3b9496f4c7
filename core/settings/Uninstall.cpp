/*
 * Clears the stored settings; the text is then printed without checking the outcome.
 */
#include "core/settings/Uninstall.h"

#include "core/settings/SettingsStore.h"

void uninstallQuietly()
{
    SettingsStore::removeAll();
}

void uninstallWithoutWindow(std::FILE* out)
{
    uninstallQuietly();
    std::fprintf(out, "%s\n", kUninstalledText);
}
