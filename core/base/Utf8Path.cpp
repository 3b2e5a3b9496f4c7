#include "core/base/Utf8Path.h"

#include <system_error>

namespace utf8_path {

std::filesystem::path toPath(std::string_view utf8)
{
    const std::u8string text(utf8.begin(), utf8.end());
    try {
        return std::filesystem::path(text);
    } catch (const std::system_error&) {
        // Windows converts to its wide names and refuses what is not UTF-8.
        return {};
    }
}

std::string fromPath(const std::filesystem::path& path)
{
    try {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::system_error&) {
        // A wide name with an unpaired surrogate has no UTF-8 form.
        return {};
    }
}

}  // namespace Utf8Path
