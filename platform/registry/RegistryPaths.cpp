#include "platform/registry/RegistryPaths.h"

#include <cstdlib>
#include <string>

namespace registry_paths {
namespace {

constexpr char VALUE_PREFIX = '=';
constexpr char ESCAPE = '%';

std::filesystem::path absoluteFromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return {};
    }
    std::filesystem::path path(text);
    // A relative path would change meaning with the current directory, so it counts as not set.
    return path.is_absolute() ? path : std::filesystem::path();
}

bool isSafeName(std::string_view name)
{
    if (name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // Plain char may be signed; bytes of UTF-8 letters would then be negative and pass for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

bool keepsSpelling(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ' ';
}

// Lower-cases ASCII letters and escapes every other byte that could mean
// something to the file system (or clash with the prefixes) as %XX.
std::string encode(std::string_view name)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(name.size());
    for (char c : name) {
        const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (keepsSpelling(folded)) {
            encoded += folded;
        } else {
            const auto byte = static_cast<unsigned char>(folded);
            encoded += ESCAPE;
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

std::filesystem::path configurationFolder()
{
    const std::filesystem::path config = absoluteFromEnvironment("XDG_CONFIG_HOME");
    if (!config.empty()) {
        return config;
    }
    const std::filesystem::path home = absoluteFromEnvironment("HOME");
    return home.empty() ? home : home / ".config";
}

std::filesystem::path toolkitFolder()
{
    const std::filesystem::path config = configurationFolder();
    return config.empty() ? config : config / TREE_FOLDERS.front() / TOOLKIT_FOLDER;
}

std::optional<std::vector<std::string>> keyFolderNames(std::string_view subKey)
{
    std::vector<std::string> names;
    while (!subKey.empty()) {
        const std::size_t end = subKey.find('\\');
        const std::string_view component = subKey.substr(0, end);
        if (component.empty() || !isSafeName(component)) {
            return std::nullopt;
        }
        names.push_back(encode(component));
        subKey = end == std::string_view::npos ? std::string_view() : subKey.substr(end + 1);
        // A trailing '\' leaves nothing for another round, so "a\" is refused here; an empty
        // subKey never enters the loop and gives an empty list.
        if (end != std::string_view::npos && subKey.empty()) {
            return std::nullopt;
        }
    }
    return names;
}

bool isKeyFolderName(std::string_view name)
{
    return !name.empty() && name.front() != VALUE_PREFIX && name.front() != TEMPORARY_PREFIX;
}

std::optional<std::string> valueFileName(std::string_view valueName)
{
    if (!isSafeName(valueName)) {
        return std::nullopt;
    }
    // "Size" becomes "=size", and the empty name becomes "=" alone.
    return VALUE_PREFIX + encode(valueName);
}

}  // namespace RegistryPaths
