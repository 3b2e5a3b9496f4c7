/*
 * Removes the stored options and words what could not be removed as one message. An empty string
 * means success all the way through: removeStoredOptions returns it, and the two functions after
 * it turn it into true. Both print a failure to stderr; they differ only on success, where one
 * stays silent and the other writes to `out`.
 */
#include "platform/settings/Uninstall.h"

#include "core/base/MessageEscape.h"
#include "platform/settings/SettingsStore.h"

#if !defined(_WIN32)
#include "platform/registry/RegistryPaths.h"
#endif

#include <cstddef>

namespace {

// Where the current user's options are kept, for the user to look.
std::string storeLocation()
{
#if defined(_WIN32)
    return "HKEY_CURRENT_USER";
#else
    // The path is only put together, not opened, so it can be named even when the folder is
    // missing or unreadable.
    std::filesystem::path folder = registry_paths::configurationFolder();
    for (const char* name : registry_paths::TREE_FOLDERS)
        folder /= name;
    return escapeForMessage(folder.string());
#endif
}

std::string listed(const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last separator is " and ": three names become "A, B and C", two "A and B", one
        // stands alone.
        if (i > 0)
            list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

std::string remainsText(const SettingsStore::Remains& remains)
{
    std::string text = "cannot remove the stored options: ";
    // The list is empty when the key stayed but no value is known to; the sentence then names the
    // key alone. With one value, Map, it reads "the value Map of the key" and ends in "remains";
    // with two or more it ends in "remain".
    if (!remains.values.empty())
        text += (remains.values.size() == 1 ? "the value " : "the values ") + listed(remains.values) + " of ";
    text += "the key ";
    text += SettingsStore::PRODUCT_KEY_NAME;
    text += " in " + storeLocation() + (remains.values.size() > 1 ? " remain" : " remains");
    return text;
}

void printFailure(const std::string& text)
{
    std::fprintf(stderr, "kestrane: %s\n", text.c_str());
}

}  // namespace

std::string removeStoredOptions()
{
    const SettingsStore::Remains remains = SettingsStore::removeAll();
    return remains.empty() ? std::string() : remainsText(remains);
}

bool uninstallQuietly()
{
    const std::string failure = removeStoredOptions();
    if (!failure.empty())
        printFailure(failure);
    return failure.empty();
}

bool uninstallWithoutWindow(std::FILE* out)
{
    const std::string failure = removeStoredOptions();
    if (!failure.empty()) {
        printFailure(failure);
        return false;
    }
    std::fprintf(out, "%s\n", UNINSTALLED_TEXT);
    return true;
}
