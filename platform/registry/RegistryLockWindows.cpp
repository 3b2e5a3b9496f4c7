#include "platform/registry/RegistryLock.h"

#include <windows.h>

RegistryLock::RegistryLock(Folders) noexcept
{
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MUTEX_NAME);
    if (mutex == nullptr) {
        return;
    }
    // An abandoned mutex is held all the same: its holder ended, and
    // waiting longer would change nothing.
    const DWORD waited = ::WaitForSingleObject(mutex, WAIT_MILLISECONDS);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        mutex_ = mutex;
    } else {
        ::CloseHandle(mutex);
    }
}

RegistryLock::~RegistryLock()
{
    if (mutex_ != nullptr) {
        ::ReleaseMutex(mutex_);
        ::CloseHandle(mutex_);
    }
}
