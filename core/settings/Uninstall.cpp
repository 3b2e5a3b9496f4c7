#include "core/settings/Uninstall.h"

#include "core/settings/SettingsStore.h"

void uninstallWithoutWindow(std::FILE* out)
{
    SettingsStore::removeAll();
    std::fprintf(out, "%s\n", kUninstalledText);
}
