/*
 * Reads the process's own link and cuts it at the last '/': /opt/app/run gives /opt/app.
 */
#include "platform/module/ExecutableFolder.h"

#include <climits>
#include <unistd.h>

std::string executableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts a long target silently, so a full buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path)
        return {};
    const std::string file(path, static_cast<std::size_t>(length));
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}
