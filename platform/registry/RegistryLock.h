#pragma once

#include <string>

#if !defined(_WIN32)
#include "core/base/FileDescriptor.h"
#endif

// Makes several registry calls one step for every other process of this
// program that takes the lock too: one holds it from construction to
// destruction, the others wait. A wait is bounded; where the lock cannot be
// had in time, or at all (no configuration folder, no rights), the holder
// goes on without it, and held() says so. Locks do not nest: one taken while
// the same process holds another may wait out its time.
//
// On POSIX systems the lock is the registry folder's own file "lock", a
// regular file: a folder, a link or anything else in its place is neither
// opened nor followed, and the registry folder itself is locked instead, so
// that the processes meet all the same. The holder of a lock taken with
// Folders::Create removes the temporary files that saves which died before
// their rename left in the key folders: while it holds the lock no other
// save is under way. An uninstall may remove the lock file or the folder
// while it holds them (removeProgramFolders): whoever waited on them then
// takes the lock again where it now is.
class RegistryLock {
public:
    // Whether taking the lock may make the registry's folders: not for work
    // that only removes, so that it leaves nothing where nothing was.
    enum class Folders { Create, ExistingOnly };

    explicit RegistryLock(Folders folders) noexcept;
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    ~RegistryLock();

    bool held() const { return m_held; }

    // The end of an uninstall that left no value in the registry: removes
    // what this program keeps in the user's configuration folder, the
    // toolkit's folder, the registry's folders (keys without values hold
    // nothing) and the lock file, and the program's folder once that leaves
    // it empty, all while the lock is held. Does nothing where the registry
    // holds anything but folders, or without the lock; on Windows, where the
    // registry is the system's, nothing at all.
    void removeProgramFolders() noexcept;
    // Why the lock is not held, for a message (escaped); empty while held.
    const std::string& reason() const { return m_reason; }

    // How long taking the lock waits for another holder at most.
    static constexpr unsigned WAIT_MILLISECONDS = 10'000;

#if defined(_WIN32)
    // The mutex that is the lock on Windows. The options live under the
    // current user, so the processes of the user's session meet in its own
    // namespace.
    static constexpr const wchar_t* MUTEX_NAME = L"Local\\Orbisle.Kestrane.Registry";
#endif

private:
    bool m_held = false;
    std::string m_reason;
#if defined(_WIN32)
    void* m_mutex = nullptr;  // the named mutex while it is held
#else
    FileDescriptor m_tree{-1};  // the registry's folder
    FileDescriptor m_file{-1};  // the locked lock file or folder; closing it unlocks
#endif
};
