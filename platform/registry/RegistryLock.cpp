#include "platform/registry/RegistryLock.h"

#include "core/base/FileDescriptor.h"
#include "platform/registry/RegistryPaths.h"
#include "platform/registry/TreeFolder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace {

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(2);

// Takes the exclusive lock of the open file, trying again until the wait
// runs out, so that a holder that hangs cannot hang this process too.
bool lockWithin(int fd, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

// The lock file, locked; an invalid descriptor when it cannot be had.
FileDescriptor lockedFile(RegistryLock::Folders folders)
{
    const bool create = folders == RegistryLock::Folders::Create;
    const FileDescriptor tree =
        TreeFolder::openRegistryFolder(create ? TreeFolder::Missing::Create : TreeFolder::Missing::Fail);
    FileDescriptor file(-1);
    if (tree.get() < 0 ||
        TreeFolder::openRegularFile(tree.get(), RegistryPaths::LOCK_FILE, O_RDWR | (create ? O_CREAT : 0), file) !=
            TreeFolder::Opened::File) {
        return FileDescriptor(-1);
    }
    if (!lockWithin(file.get(), std::chrono::milliseconds(RegistryLock::WAIT_MILLISECONDS))) {
        return FileDescriptor(-1);
    }
    return file;
}

}  // namespace

RegistryLock::RegistryLock(Folders folders) noexcept
{
    try {
        file_ = lockedFile(folders);
    } catch (...) {
        // Without memory for the folder's path the work goes on unguarded.
    }
}

RegistryLock::~RegistryLock() = default;
