#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The program keeps every path as UTF-8 text. std::filesystem takes and gives
// narrow strings in the system's code page on Windows, so a path crosses
// into and out of it only through these.
namespace utf8_path {

// An empty path when utf8 is not valid UTF-8.
std::filesystem::path toPath(std::string_view utf8);

// Empty when the path has no UTF-8 form (an unpaired surrogate on Windows).
std::string fromPath(const std::filesystem::path& path);

}  // namespace Utf8Path
