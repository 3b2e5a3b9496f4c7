#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Where the registry lives on disk and how its names become file names.
namespace RegistryPaths {

// The folder of HKEY_LOCAL_MACHINE: $XDG_CONFIG_HOME (or $HOME/.config when
// that is unset, empty or relative) plus kestrane/registry/HKEY_LOCAL_MACHINE.
// Empty when neither variable gives an absolute folder.
std::filesystem::path localMachineRoot();

// The folder of `subKey` ('\'-separated, may be empty) below `key`, or
// nothing when a component is not a safe name. Components are case folded,
// so differently cased spellings meet in one folder.
std::optional<std::filesystem::path> keyFolder(const std::filesystem::path& key, std::string_view subKey);

// The file that holds the value `valueName` of the key in `key`, or nothing
// when the name is not safe. The empty name (the key's default value) is
// allowed. Value files never clash with key folders or temporary files.
std::optional<std::filesystem::path> valueFile(const std::filesystem::path& key, std::string_view valueName);

// Prefix of the temporary files a save writes before renaming them into place.
inline constexpr char TEMPORARY_PREFIX = '~';

// Whether a folder of this name can be a key. keyFolder never spells one
// with the prefix of a value file or of a temporary file, so a folder that
// stands where a value file belongs is debris, not a subkey.
bool isKeyFolderName(std::string_view name);

}  // namespace RegistryPaths
