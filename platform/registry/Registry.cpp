#include "platform/registry/Registry.h"

#include "platform/registry/RegistryPaths.h"
#include "platform/registry/ValueFile.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

// An open key remembers its folder; the root finds its folder at each use,
// so that it follows the environment of the moment.
struct RegistryKey {
    fs::path folder;
};

RegistryKey registryLocalMachineRoot;

namespace {

std::optional<fs::path> folderOf(HKEY key)
{
    if (key == nullptr) {
        return std::nullopt;
    }
    if (key == HKEY_LOCAL_MACHINE) {
        fs::path root = RegistryPaths::localMachineRoot();
        return root.empty() ? std::nullopt : std::optional<fs::path>(std::move(root));
    }
    return key->folder;
}

std::string_view nameOrEmpty(LPCSTR name)
{
    return name == nullptr ? std::string_view() : std::string_view(name);
}

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool hasSubkeys(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error) && RegistryPaths::isKeyFolderName(it->path().filename().string())) {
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

LONG handOut(fs::path folder, PHKEY result)
{
    *result = new RegistryKey{std::move(folder)};
    return ERROR_SUCCESS;
}

// Finds the folder of `key` and the place inside it that `locate` names;
// ERROR_SUCCESS or the reason not.
template <typename Locate>
LONG placeIn(HKEY key, Locate locate, fs::path& keyFolder, fs::path& place)
{
    std::optional<fs::path> folder = folderOf(key);
    if (!folder) {
        return ERROR_INVALID_HANDLE;
    }
    std::optional<fs::path> found = locate(*folder);
    if (!found) {
        return ERROR_INVALID_PARAMETER;
    }
    keyFolder = std::move(*folder);
    place = std::move(*found);
    return ERROR_SUCCESS;
}

// Finds the folder of `subKey` below `key`.
LONG subkeyFolder(HKEY key, LPCSTR subKey, fs::path& folder)
{
    fs::path parent;
    return placeIn(
        key, [&](const fs::path& in) { return RegistryPaths::keyFolder(in, nameOrEmpty(subKey)); }, parent, folder);
}

// Finds the folder of `key` and the file of its value `valueName`.
LONG valuePlace(HKEY key, LPCSTR valueName, fs::path& folder, fs::path& file)
{
    return placeIn(
        key, [&](const fs::path& in) { return RegistryPaths::valueFile(in, nameOrEmpty(valueName)); }, folder, file);
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    return guarded([&]() -> LONG {
        if (result == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        fs::path folder;
        if (const LONG status = subkeyFolder(key, subKey, folder); status != ERROR_SUCCESS) {
            return status;
        }
        if (!isFolder(folder)) {
            return ERROR_FILE_NOT_FOUND;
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
        fs::path folder;
        if (const LONG status = subkeyFolder(key, subKey, folder); status != ERROR_SUCCESS) {
            return status;
        }
        const bool existed = isFolder(folder);
        if (!existed) {
            std::error_code error;
            fs::create_directories(folder, error);
            if (!isFolder(folder)) {
                return ERROR_ACCESS_DENIED;
            }
        }
        if (disposition != nullptr) {
            *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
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
        fs::path folder;
        fs::path file;
        if (const LONG status = valuePlace(key, valueName, folder, file); status != ERROR_SUCCESS) {
            return status;
        }
        ValueFile::StoredValue value;
        switch (ValueFile::read(file, value)) {
        case ValueFile::ReadStatus::Missing:
            return ERROR_FILE_NOT_FOUND;
        case ValueFile::ReadStatus::Unreadable:
            return ERROR_INVALID_DATA;
        case ValueFile::ReadStatus::Ok:
            break;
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
        if (dataSize > ValueFile::MAX_DATA_BYTES || (dataSize > 0 && data == nullptr) ||
            (type == REG_DWORD && dataSize != 4)) {
            return ERROR_INVALID_PARAMETER;
        }
        fs::path folder;
        fs::path file;
        if (const LONG status = valuePlace(key, valueName, folder, file); status != ERROR_SUCCESS) {
            return status;
        }
        if (!isFolder(folder)) {
            return ERROR_FILE_NOT_FOUND;
        }
        return ValueFile::write(file, type, data, dataSize) ? ERROR_SUCCESS : ERROR_CANTWRITE;
    });
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    return guarded([&]() -> LONG {
        fs::path folder;
        fs::path file;
        if (const LONG status = valuePlace(key, valueName, folder, file); status != ERROR_SUCCESS) {
            return status;
        }
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            return ERROR_FILE_NOT_FOUND;
        }
        return fs::remove(file, error) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    return guarded([&]() -> LONG {
        // The empty name would be the key itself, which is never deleted here.
        if (nameOrEmpty(subKey).empty()) {
            return ERROR_INVALID_PARAMETER;
        }
        fs::path folder;
        if (const LONG status = subkeyFolder(key, subKey, folder); status != ERROR_SUCCESS) {
            return status;
        }
        if (!isFolder(folder)) {
            return ERROR_FILE_NOT_FOUND;
        }
        if (hasSubkeys(folder)) {
            return ERROR_ACCESS_DENIED;
        }
        std::error_code error;
        fs::remove_all(folder, error);
        return error ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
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
