#pragma once

#include "tests/support/TextFiles.h"

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Everything below folder, by path relative to it: a file's bytes, "folder",
// "-> " and the target for a link, which is not followed, or "special" for
// anything else (a FIFO is not opened). Comparing two
// of them shows whether anything in the folder changed.
inline std::map<std::string, std::string> folderContent(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> content;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            content[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            content[name] = "folder";
        else if (entry.is_regular_file())
            content[name] = readBytes(entry.path());
        else
            content[name] = "special";
    }
    return content;
}

}  // namespace testing_support
