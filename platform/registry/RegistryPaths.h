#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the registry lives on disk and how its names become file names.
namespace registry_paths {

// The user's configuration folder: $XDG_CONFIG_HOME, or $HOME/.config when
// that is unset, empty or relative; empty when neither variable gives an
// absolute folder. The folder and the way to it are the user's own.
std::filesystem::path configurationFolder();

// The registry's own folders in the configuration folder, outermost first;
// the first is the program's folder, the last holds HKEY_LOCAL_MACHINE and
// the lock file.
inline constexpr std::array<const char*, 2> TREE_FOLDERS = {"kestrane", "registry"};
inline constexpr const char* LOCAL_MACHINE_FOLDER = "HKEY_LOCAL_MACHINE";
inline constexpr const char* LOCK_FILE = "lock";

// The folder in the program's folder, beside the registry's, where the
// window toolkit keeps what it stores of its own: Qt's file dialogs their
// history and view, which Qt would otherwise keep in a file of the
// configuration folder that every Qt program shares.
inline constexpr const char* TOOLKIT_FOLDER = "toolkit";

// The toolkit's folder; empty when there is no configuration folder.
std::filesystem::path toolkitFolder();

// The folder names of `subKey` ('\'-separated, may be empty), outermost
// first, or nothing when a component is not a safe name. Components are case
// folded, so differently cased spellings meet in one folder.
std::optional<std::vector<std::string>> keyFolderNames(std::string_view subKey);

// The name of the file that holds the value `valueName` in its key's folder,
// or nothing when the name is not safe. The empty name (the key's default
// value) is allowed. Value files never clash with key folders or temporary
// files.
std::optional<std::string> valueFileName(std::string_view valueName);

// Prefix of the temporary files a save writes before renaming them into place.
inline constexpr char TEMPORARY_PREFIX = '~';

// Whether a folder of this name can be a key. keyFolderNames never spells
// one with the prefix of a value file or of a temporary file, so a folder
// that stands where a value file belongs is debris, not a subkey.
bool isKeyFolderName(std::string_view name);

}  // namespace RegistryPaths
