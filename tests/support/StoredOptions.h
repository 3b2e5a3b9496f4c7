#pragma once

#include "platform/registry/Registry.h"
#include "platform/settings/SettingsStore.h"

namespace testing_support {

// The text an uninstall run says, box or standard output.
inline constexpr const char* UNINSTALLED_TEXT = "All registry entries for this application have \n"
                                                "been removed. Running this application\n"
                                                "again will restore them.";

inline bool keyExists(const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

inline bool optionsStored()
{
    return keyExists("Software\\Orbisle\\Kestrane");
}

// Stores the default options; returns whether they are there afterwards.
inline bool storeOptions()
{
    SettingsStore::save(ConversionOptions{});
    return optionsStored();
}

}  // namespace testing_support
