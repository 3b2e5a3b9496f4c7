// The registry's value reader on arbitrary file contents: the bytes become
// the file of the value "TxWidth" of the product key in a private registry
// root, which is then read directly and through RegQueryValueExA with a
// buffer too small, just right and large.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryPaths.h"
#include "platform/registry/ValueFile.h"
#include "tests/fuzz/ScratchFolder.h"
#include "tests/support/TextFiles.h"

namespace {

constexpr const char* PRODUCT_KEY = "Software\\Orbisle\\Kestrane";
constexpr const char* VALUE_NAME = "TxWidth";

std::filesystem::path makeValueFile()
{
    ::setenv("XDG_CONFIG_HOME", Fuzz::scratchFolder().c_str(), 1);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, PRODUCT_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        std::abort();
    RegCloseKey(key);
    const auto folder = RegistryPaths::keyFolder(RegistryPaths::localMachineRoot(), PRODUCT_KEY);
    const auto file = RegistryPaths::valueFile(*folder, VALUE_NAME);
    return *file;
}

void queryThroughRegistry()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PRODUCT_KEY, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        std::abort();
    std::array<BYTE, ValueFile::MAX_DATA_BYTES + 16> buffer{};
    for (DWORD capacity : {DWORD{0}, DWORD{4}, static_cast<DWORD>(buffer.size())}) {
        DWORD size = capacity;
        DWORD type = 0;
        RegQueryValueExA(key, VALUE_NAME, nullptr, &type, buffer.data(), &size);
        if (size > buffer.size())
            std::abort();
    }
    DWORD sizeOnly = 0;
    RegQueryValueExA(key, VALUE_NAME, nullptr, nullptr, nullptr, &sizeOnly);
    RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = makeValueFile();
    testing_support::writeBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    ValueFile::StoredValue value;
    ValueFile::read(file, value);
    queryThroughRegistry();
    return 0;
}
