// The registry's value reader on arbitrary file contents: the bytes become
// the file of the value "TxWidth" of the product key in a private registry
// root, which is then read directly and through RegQueryValueExA with a
// buffer too small, just right and large.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>

#include "core/base/FileDescriptor.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryPaths.h"
#include "platform/registry/ValueFile.h"
#include "tests/fuzz/ScratchFolder.h"
#include "tests/support/TextFiles.h"

namespace {

constexpr const char* PRODUCT_KEY = "Software\\Orbisle\\Kestrane";
constexpr const char* VALUE_NAME = "TxWidth";

// XDG_CONFIG_HOME has to be set before the first registry call, so that the key is made under the
// scratch folder. The path is then put together here, one folder per name of the key, and ends in
// the file name that stands for the value.
std::filesystem::path makeValueFile()
{
    ::setenv("XDG_CONFIG_HOME", Fuzz::scratchFolder().c_str(), 1);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, PRODUCT_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        std::abort();
    // The handle is not needed further: the key was only opened so that it exists before a value
    // file is written into it.
    RegCloseKey(key);
    std::filesystem::path folder = Fuzz::scratchFolder();
    for (const char* name : registry_paths::TREE_FOLDERS)
        folder /= name;
    folder /= registry_paths::LOCAL_MACHINE_FOLDER;
    const std::vector<std::string> names = *registry_paths::keyFolderNames(PRODUCT_KEY);
    for (const std::string& name : names)
        folder /= name;
    return folder / *registry_paths::valueFileName(VALUE_NAME);
}

void queryThroughRegistry()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PRODUCT_KEY, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        std::abort();
    // The 16 bytes beyond MAX_DATA_BYTES make the last capacity larger than the longest data.
    std::array<BYTE, value_file::MAX_DATA_BYTES + 16> buffer{};
    for (DWORD capacity : {DWORD{0}, DWORD{4}, static_cast<DWORD>(buffer.size())}) {
        // The call overwrites size, so each round starts again from its own capacity.
        DWORD size = capacity;
        DWORD type = 0;
        RegQueryValueExA(key, VALUE_NAME, nullptr, &type, buffer.data(), &size);
        // With a buffer too small, size comes back as the number of bytes needed, not copied, so
        // even the round with capacity 0 checks the reported length.
        if (size > buffer.size())
            std::abort();
    }
    DWORD sizeOnly = 0;
    // Without a data buffer the call only asks for the size.
    RegQueryValueExA(key, VALUE_NAME, nullptr, nullptr, nullptr, &sizeOnly);
    RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both statics are set up by the first input and kept for the later ones, which only rewrite
    // the file's bytes. The folder's descriptor needs the path, so file comes first.
    static const std::filesystem::path file = makeValueFile();
    static const FileDescriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    testing_support::writeBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    value_file::StoredValue value;
    value_file::read(folder.get(), file.filename().string(), value);
    queryThroughRegistry();
    return 0;
}
