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
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(2);

enum class Locking { Locked, TimedOut, Failed };

// Takes the exclusive lock of the open file, trying again until the
// deadline, so that a holder that hangs cannot hang this process too.
Locking lockBefore(int fd, Clock::time_point deadline)
{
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
        if (Clock::now() >= deadline) {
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
    if (tree_folder::openRegularFile(tree, registry_paths::LOCK_FILE, O_RDWR | (create ? O_CREAT : 0), file) ==
        tree_folder::Opened::File) {
        return file;
    }
    return tree_folder::openPath(tree, {}, tree_folder::Missing::Fail);
}

// Whether the locked `target` is still where the lock is: the lock file of
// `tree`, or `tree` itself, and `tree` still in place. An uninstall removes
// them while it holds them; whoever waited on them then holds something
// nobody else opens, and must take the lock again where it now is.
bool isStillTheLock(int tree, int target)
{
    struct stat folder {};
    struct stat held {};
    if (::fstat(tree, &folder) != 0 || folder.st_nlink == 0 || ::fstat(target, &held) != 0) {
        return false;
    }
    if (S_ISDIR(held.st_mode)) {
        return held.st_dev == folder.st_dev && held.st_ino == folder.st_ino;
    }
    struct stat named {};
    return ::fstatat(tree, registry_paths::LOCK_FILE, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// Whether the registry's folder holds nothing but the lock file and keys
// without values.
bool holdsNoValue(int tree)
{
    const std::optional<std::vector<std::string>> names = tree_folder::namesIn(tree);
    if (!names) {
        return false;
    }
    for (const std::string& name : *names) {
        if (name == registry_paths::LOCK_FILE) {
            continue;
        }
        const FileDescriptor keys = name == registry_paths::LOCAL_MACHINE_FOLDER
                                        ? tree_folder::openPath(tree, {name}, tree_folder::Missing::Fail)
                                        : FileDescriptor(-1);
        if (keys.get() < 0 || !tree_folder::holdsOnlyFolders(keys.get())) {
            return false;
        }
    }
    return true;
}

// "<before><the registry folder><after><the reason errno gives>".
std::string failureText(const char* before, const char* after)
{
    const int error = errno;
    std::filesystem::path folder = registry_paths::configurationFolder();
    for (const char* name : registry_paths::TREE_FOLDERS) {
        folder /= name;
    }
    return before + escapeForMessage(folder.string()) + after + std::strerror(error);
}

// Removes every file of a save that died before its rename from the key
// folders below `folder`.
void removeTemporaries(int folder)
{
    const std::optional<std::vector<std::string>> names = tree_folder::namesIn(folder);
    if (!names) {
        return;
    }
    for (const std::string& name : *names) {
        const tree_folder::Entry entry = tree_folder::entryOf(folder, name);
        if (entry == tree_folder::Entry::File && name.front() == registry_paths::TEMPORARY_PREFIX) {
            ::unlinkat(folder, name.c_str(), 0);
        } else if (entry == tree_folder::Entry::Folder && registry_paths::isKeyFolderName(name)) {
            const FileDescriptor key = tree_folder::openPath(folder, {name}, tree_folder::Missing::Fail);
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
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(WAIT_MILLISECONDS);
        while (m_file.get() < 0) {
            m_tree =
                tree_folder::openRegistryFolder(create ? tree_folder::Missing::Create : tree_folder::Missing::Fail);
            if (m_tree.get() < 0) {
                m_reason = failureText("the folder ", " cannot be opened: ");
                return;
            }
            FileDescriptor target = lockTarget(m_tree.get(), create);
            if (target.get() < 0) {
                m_reason = failureText("the lock in ", " cannot be opened: ");
                return;
            }
            switch (lockBefore(target.get(), deadline)) {
            case Locking::Locked:
                break;
            case Locking::TimedOut:
                m_reason = "another program has held it for " + std::to_string(WAIT_MILLISECONDS / 1000) + " seconds";
                return;
            case Locking::Failed:
                m_reason = failureText("the lock in ", " cannot be taken: ");
                return;
            }
            if (isStillTheLock(m_tree.get(), target.get())) {
                m_file = std::move(target);
            }
        }
        m_held = true;
        if (create) {
            const FileDescriptor machine = tree_folder::openLocalMachine(tree_folder::Missing::Fail);
            if (machine.get() >= 0) {
                removeTemporaries(machine.get());
            }
        }
    } catch (...) {
        // Without memory for a path or a reason the work goes on as it is.
        m_held = m_file.get() >= 0;
    }
}

void RegistryLock::removeProgramFolders() noexcept
{
    try {
        if (!m_held || !holdsNoValue(m_tree.get())) {
            return;
        }
        const FileDescriptor program = tree_folder::openProgramFolder(tree_folder::Missing::Fail);
        if (program.get() < 0 || !tree_folder::removeEntry(m_tree.get(), registry_paths::LOCAL_MACHINE_FOLDER)) {
            return;
        }
        tree_folder::removeEntry(program.get(), registry_paths::TOOLKIT_FOLDER);
        ::unlinkat(m_tree.get(), registry_paths::LOCK_FILE, 0);
        ::unlinkat(program.get(), registry_paths::TREE_FOLDERS.back(), AT_REMOVEDIR);
        tree_folder::removeProgramFolderIfEmpty();
    } catch (...) {
        // Without memory for a folder's names what is left stays.
    }
}

RegistryLock::~RegistryLock() = default;
