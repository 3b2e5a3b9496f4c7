/*
 * Picks the start folder of a file dialog and keeps it out of the kernel's pseudo file systems,
 * judging a path by its first component below the root.
 */
#include "platform/toolkit/FileDialogFolder.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tk {

bool isPseudoFileSystemPath(const std::string& path)
{
#if defined(_WIN32)
    (void)path;
    return false;
#else
    if (path.empty())
        return false;
    std::error_code error;
    // Resolves links in the part of the path that exists and accepts a missing rest; if that
    // fails, the path is judged with its links unresolved.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    if (error)
        resolved = std::filesystem::absolute(path, error).lexically_normal();
    auto part = resolved.begin();
    // Steps past the root to the first component; "/" itself has none and isn't pseudo.
    if (part == resolved.end() || *part != "/" || ++part == resolved.end())
        return false;
    constexpr std::array<std::string_view, 3> pseudoRoots{"proc", "sys", "dev"};
    for (std::string_view root : pseudoRoots)
        if (part->native() == root)
            return true;
    return false;
#endif
}

std::string fileDialogFolder(const std::string& wanted)
{
    if (!wanted.empty() && !isPseudoFileSystemPath(wanted))
        return wanted;
#if defined(_WIN32)
    return wanted;
#else
    const char* home = std::getenv("HOME");
    // A relative HOME is refused.
    if (home != nullptr && home[0] == '/' && !isPseudoFileSystemPath(home))
        return home;
    return "/";
#endif
}

}  // namespace tk
