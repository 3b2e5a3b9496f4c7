#include "platform/module/ExecutableFolder.h"

#include "core/base/PathParts.h"

#include <climits>
#include <unistd.h>

std::string executableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path)
        return {};
    std::string_view folder = folderPart(std::string_view(path, static_cast<std::size_t>(length)), PathStyle::Posix);
    if (!folder.empty())
        folder.remove_suffix(1);
    return std::string(folder);
}
