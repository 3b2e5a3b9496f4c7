#include "platform/registry/Registry.h"

#include "core/base/FileDescriptor.h"
#include "platform/registry/RegistryPaths.h"
#include "platform/registry/TreeFolder.h"
#include "platform/registry/ValueFile.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

// An open key holds its folder open, so that every later call on it works
// in the folder that was checked when it opened. The root holds nothing: it
// finds its folder at each use, so that it follows the environment of the
// moment.
struct RegistryKey {
    FileDescriptor folder;
};

RegistryKey registryLocalMachineRoot{FileDescriptor(-1)};

namespace {

using tree_folder::Missing;

std::string_view nameOrEmpty(LPCSTR name)
{
    return name == nullptr ? std::string_view() : std::string_view(name);
}

// Whether `key` can lead to a folder: an open handle, or the root while the
// environment names a configuration folder.
bool isUsable(HKEY key)
{
    return key != nullptr && (key != HKEY_LOCAL_MACHINE || !registry_paths::configurationFolder().empty());
}

// The folder reached through `names` below a usable `key`.
FileDescriptor openBelow(HKEY key, const std::vector<std::string>& names, Missing missing, bool* created = nullptr)
{
    if (key != HKEY_LOCAL_MACHINE) {
        return tree_folder::openPath(key->folder.get(), names, missing, created);
    }
    const FileDescriptor root = tree_folder::openLocalMachine(missing);
    return root.get() < 0 ? FileDescriptor(-1) : tree_folder::openPath(root.get(), names, missing, created);
}

bool hasSubkeys(int folder)
{
    const std::optional<std::vector<std::string>> names = tree_folder::namesIn(folder);
    if (!names) {
        return true;  // what cannot be seen is not deleted
    }
    for (const std::string& name : *names) {
        if (registry_paths::isKeyFolderName(name) && tree_folder::entryOf(folder, name) == tree_folder::Entry::Folder) {
            return true;
        }
    }
    return false;
}

// Runs one registry operation so that nothing it throws leaves this layer.
template <typename Operation>
LONG guarded(Operation operation) noexcept
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_INVALID_DATA;
    }
}

LONG handOut(FileDescriptor folder, PHKEY result)
{
    *result = new RegistryKey{std::move(folder)};
    return ERROR_SUCCESS;
}

// The folder names of `subKey` below `key` into `names`; ERROR_SUCCESS or
// the reason they cannot be had.
LONG subkeyNames(HKEY key, LPCSTR subKey, std::vector<std::string>& names)
{
    if (!isUsable(key)) {
        return ERROR_INVALID_HANDLE;
    }
    std::optional<std::vector<std::string>> parsed = registry_paths::keyFolderNames(nameOrEmpty(subKey));
    if (!parsed) {
        return ERROR_INVALID_PARAMETER;
    }
    names = std::move(*parsed);
    return ERROR_SUCCESS;
}

// Runs `use` with the folder of `key` and the file name of its value
// `valueName`, when both are there.
template <typename Use>
LONG withValue(HKEY key, LPCSTR valueName, Use use)
{
    if (!isUsable(key)) {
        return ERROR_INVALID_HANDLE;
    }
    const std::optional<std::string> file = registry_paths::valueFileName(nameOrEmpty(valueName));
    if (!file) {
        return ERROR_INVALID_PARAMETER;
    }
    const FileDescriptor folder = openBelow(key, {}, Missing::Fail);
    return folder.get() < 0 ? ERROR_FILE_NOT_FOUND : use(folder.get(), *file);
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    return guarded([&]() -> LONG {
        if (result == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        std::vector<std::string> names;
        if (const LONG status = subkeyNames(key, subKey, names); status != ERROR_SUCCESS) {
            return status;
        }
        FileDescriptor folder = openBelow(key, names, Missing::Fail);
        if (folder.get() < 0) {
            return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
        }
        return handOut(std::move(folder), result);
    });
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                     LPDWORD disposition)
{
    return guarded([&]() -> LONG {
        if (result == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        std::vector<std::string> names;
        if (const LONG status = subkeyNames(key, subKey, names); status != ERROR_SUCCESS) {
            return status;
        }
        bool created = false;
        FileDescriptor folder = openBelow(key, names, Missing::Create, &created);
        if (folder.get() < 0) {
            return ERROR_ACCESS_DENIED;
        }
        if (disposition != nullptr) {
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        return handOut(std::move(folder), result);
    });
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    return guarded([&]() -> LONG {
        if (data != nullptr && dataSize == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        value_file::StoredValue value;
        const LONG found = withValue(key, valueName, [&](int folder, const std::string& file) {
            switch (value_file::read(folder, file, value)) {
            case value_file::ReadStatus::Missing:
                return ERROR_FILE_NOT_FOUND;
            case value_file::ReadStatus::Unreadable:
                return ERROR_INVALID_DATA;
            case value_file::ReadStatus::Ok:
                break;
            }
            return ERROR_SUCCESS;
        });
        if (found != ERROR_SUCCESS) {
            return found;
        }
        const auto size = static_cast<DWORD>(value.data.size());
        if (data != nullptr && *dataSize < size) {
            *dataSize = size;
            return ERROR_MORE_DATA;
        }
        if (data != nullptr && size > 0) {
            std::memcpy(data, value.data.data(), size);
        }
        if (dataSize != nullptr) {
            *dataSize = size;
        }
        if (type != nullptr) {
            *type = value.type;
        }
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    return guarded([&]() -> LONG {
        if (dataSize > value_file::MAX_DATA_BYTES || (dataSize > 0 && data == nullptr) ||
            (type == REG_DWORD && dataSize != 4)) {
            return ERROR_INVALID_PARAMETER;
        }
        return withValue(key, valueName, [&](int folder, const std::string& file) {
            return value_file::write(folder, file, type, data, dataSize) ? ERROR_SUCCESS : ERROR_CANTWRITE;
        });
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    return guarded([&]() -> LONG {
        return withValue(key, valueName, [](int folder, const std::string& file) {
            if (tree_folder::entryOf(folder, file) != tree_folder::Entry::File) {
                return ERROR_FILE_NOT_FOUND;
            }
            return ::unlinkat(folder, file.c_str(), 0) == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
        });
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    return guarded([&]() -> LONG {
        // The empty name would be the key itself, which is never deleted here.
        if (nameOrEmpty(subKey).empty()) {
            return ERROR_INVALID_PARAMETER;
        }
        std::vector<std::string> names;
        if (const LONG status = subkeyNames(key, subKey, names); status != ERROR_SUCCESS) {
            return status;
        }
        const std::string last = std::move(names.back());
        names.pop_back();
        const FileDescriptor parent = openBelow(key, names, Missing::Fail);
        if (parent.get() < 0) {
            return ERROR_FILE_NOT_FOUND;
        }
        switch (tree_folder::entryOf(parent.get(), last)) {
        case tree_folder::Entry::Folder:
            break;
        case tree_folder::Entry::Link:
            // A link where a key belongs was never a key: it goes as the
            // link it is, and what it points to stays.
            return tree_folder::removeEntry(parent.get(), last) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
        default:
            return ERROR_FILE_NOT_FOUND;
        }
        const FileDescriptor folder = tree_folder::openPath(parent.get(), {last}, Missing::Fail);
        if (folder.get() < 0 || hasSubkeys(folder.get())) {
            return ERROR_ACCESS_DENIED;
        }
        return tree_folder::removeEntry(parent.get(), last) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    });
}

LONG RegCloseKey(HKEY key)
{
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (key != HKEY_LOCAL_MACHINE) {
        delete key;
    }
    return ERROR_SUCCESS;
}
