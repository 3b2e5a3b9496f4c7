#pragma once

#include <cstddef>
#include <string_view>

// Where the file name of path begins: just after its last folder separator
// on the host system, or 0 without one. On Windows '\', '/' and the ':' of a
// drive ("C:room.ase") end a folder; elsewhere only '/' does, '\' being a
// letter of a name there.
inline std::size_t FileNameStart(std::string_view path)
{
#if defined(_WIN32)
    constexpr std::string_view separators = "\\/:";
#else
    constexpr std::string_view separators = "/";
#endif
    const std::size_t last = path.find_last_of(separators);
    return last == std::string_view::npos ? 0 : last + 1;
}
