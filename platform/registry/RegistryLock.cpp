#include "platform/registry/RegistryLock.h"

#include "core/base/FileDescriptor.h"
#include "core/base/MessageEscape.h"
#include "platform/registry/RegistryPaths.h"
#include "platform/registry/TreeFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(2);

enum class Locking { Locked, TimedOut, Failed };

// Takes the exclusive lock of the open file, trying again until the wait
// runs out, so that a holder that hangs cannot hang this process too.
Locking lockWithin(int fd, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return Locking::Locked;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return Locking::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return Locking::TimedOut;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

// The regular file "lock" in the registry folder, opened; the folder itself,
// opened anew, where something else stands in the file's place or no file
// can be opened there (or, for a removal, none is there). An invalid
// descriptor when neither can be opened.
FileDescriptor lockTarget(int tree, bool create)
{
    FileDescriptor file(-1);
    if (TreeFolder::openRegularFile(tree, RegistryPaths::LOCK_FILE, O_RDWR | (create ? O_CREAT : 0), file) ==
        TreeFolder::Opened::File) {
        return file;
    }
    return TreeFolder::openPath(tree, {}, TreeFolder::Missing::Fail);
}

std::string registryFolderText()
{
    std::filesystem::path folder = RegistryPaths::configurationFolder();
    for (const char* name : RegistryPaths::TREE_FOLDERS) {
        folder /= name;
    }
    return escapeForMessage(folder.string());
}

// Removes every file of a save that died before its rename from the key
// folders below `folder`.
void removeTemporaries(int folder)
{
    const std::optional<std::vector<std::string>> names = TreeFolder::namesIn(folder);
    if (!names) {
        return;
    }
    for (const std::string& name : *names) {
        const TreeFolder::Entry entry = TreeFolder::entryOf(folder, name);
        if (entry == TreeFolder::Entry::File && name.front() == RegistryPaths::TEMPORARY_PREFIX) {
            ::unlinkat(folder, name.c_str(), 0);
        } else if (entry == TreeFolder::Entry::Folder && RegistryPaths::isKeyFolderName(name)) {
            const FileDescriptor key = TreeFolder::openPath(folder, {name}, TreeFolder::Missing::Fail);
            if (key.get() >= 0) {
                removeTemporaries(key.get());
            }
        }
    }
}

}  // namespace

RegistryLock::RegistryLock(Folders folders) noexcept
{
    try {
        const bool create = folders == Folders::Create;
        const FileDescriptor tree =
            TreeFolder::openRegistryFolder(create ? TreeFolder::Missing::Create : TreeFolder::Missing::Fail);
        if (tree.get() < 0) {
            reason_ = "the folder " + registryFolderText() + " cannot be opened: " + std::strerror(errno);
            return;
        }
        FileDescriptor target = lockTarget(tree.get(), create);
        if (target.get() < 0) {
            reason_ = "the lock in " + registryFolderText() + " cannot be opened: " + std::strerror(errno);
            return;
        }
        switch (lockWithin(target.get(), std::chrono::milliseconds(WAIT_MILLISECONDS))) {
        case Locking::Locked:
            break;
        case Locking::TimedOut:
            reason_ = "another program has held it for " + std::to_string(WAIT_MILLISECONDS / 1000) + " seconds";
            return;
        case Locking::Failed:
            reason_ = "the lock in " + registryFolderText() + " cannot be taken: " + std::strerror(errno);
            return;
        }
        file_ = std::move(target);
        held_ = true;
        if (create) {
            const FileDescriptor machine = TreeFolder::openLocalMachine(TreeFolder::Missing::Fail);
            if (machine.get() >= 0) {
                removeTemporaries(machine.get());
            }
        }
    } catch (...) {
        // Without memory for a path or a reason the work goes on as it is.
        held_ = file_.get() >= 0;
    }
}

RegistryLock::~RegistryLock() = default;
