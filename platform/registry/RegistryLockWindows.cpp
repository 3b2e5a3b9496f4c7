#include "platform/registry/RegistryLock.h"

#include <string>
#include <windows.h>

RegistryLock::RegistryLock(Folders) noexcept
{
    try {
        HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MUTEX_NAME);
        if (mutex == nullptr) {
            m_reason = "its mutex cannot be made (error " + std::to_string(::GetLastError()) + ")";
            return;
        }
        // An abandoned mutex is held all the same: its holder ended, and
        // waiting longer would change nothing.
        const DWORD waited = ::WaitForSingleObject(mutex, WAIT_MILLISECONDS);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            m_mutex = mutex;
            m_held = true;
            return;
        }
        ::CloseHandle(mutex);
        m_reason = "another program has held it for " + std::to_string(WAIT_MILLISECONDS / 1000) + " seconds";
    } catch (...) {
        // Without memory for the reason the work goes on as it is.
    }
}

void RegistryLock::removeProgramFolders() noexcept {}

RegistryLock::~RegistryLock()
{
    if (m_mutex != nullptr) {
        ::ReleaseMutex(m_mutex);
        ::CloseHandle(m_mutex);
    }
}
