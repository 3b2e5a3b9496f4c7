#pragma once

#if !defined(_WIN32)
#include "core/base/FileDescriptor.h"
#endif

// Makes several registry calls one step for every other process of this
// program that takes the lock too: one holds it from construction to
// destruction, the others wait. A wait is bounded; where the lock cannot be
// had in time, or at all (no configuration folder, no rights), the holder
// goes on without it, as registry failures are never reported. Locks do not
// nest: one taken while the same process holds another may wait out its
// time.
class RegistryLock {
public:
    // Whether taking the lock may make the registry's folders: not for work
    // that only removes, so that it leaves nothing where nothing was.
    enum class Folders { Create, ExistingOnly };

    explicit RegistryLock(Folders folders) noexcept;
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    ~RegistryLock();

    // How long taking the lock waits for another holder at most.
    static constexpr unsigned WAIT_MILLISECONDS = 10'000;

#if defined(_WIN32)
    // The mutex that is the lock on Windows. The options live under the
    // current user, so the processes of the user's session meet in its own
    // namespace.
    static constexpr const wchar_t* MUTEX_NAME = L"Local\\Orbisle.Kestrane.Registry";
#endif

private:
#if defined(_WIN32)
    void* mutex_ = nullptr;  // the named mutex while it is held
#else
    FileDescriptor file_{-1};  // the locked lock file; closing it unlocks
#endif
};
