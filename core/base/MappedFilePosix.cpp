#include "core/base/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/FileAccess.h"

namespace {

// The mappings a bus error may hit. A read of a page past the end a file
// was cut to raises SIGBUS; the handler puts zeros in place of the rest of
// that mapping and marks it cut, and the read goes on. A bus error anywhere
// else is left to what handled it before.
struct Guard {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};  // page-aligned; 0 while not in use
    std::atomic<bool> cut{false};
};
constexpr int GUARDS = 64;
Guard guards[GUARDS];
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the bus error handler reads the guards");

std::uintptr_t pageSize = 4096;
struct sigaction previousAction {};

bool zeroTheRest(Guard& guard, std::uintptr_t address)
{
    const std::uintptr_t start = guard.start.load(std::memory_order_acquire);
    const std::uintptr_t end = guard.end.load(std::memory_order_acquire);
    if (address < start || address >= end)
        return false;
    const std::uintptr_t page = address & ~(pageSize - 1);
    void* zeros =
        ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED)
        return false;
    guard.cut.store(true, std::memory_order_release);
    return true;
}

// Runs on the thread whose read faulted. A handler that was there before
// gets the signal as it would have; with none, the default action is put
// back and the read, faulting again, ends the process as it always did.
void onBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard& guard : guards) {
        if (zeroTheRest(guard, address)) {
            errno = savedErrno;
            return;
        }
    }
    if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    } else {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(SIGBUS, &fallback, nullptr);
    }
    errno = savedErrno;
}

bool installHandler() noexcept
{
    static const bool installed = [] {
        pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &previousAction) == 0;
    }();
    return installed;
}

int takeGuard(const char* bytes, std::size_t size) noexcept
{
    for (int i = 0; i < GUARDS; ++i) {
        bool expected = false;
        if (!guards[i].taken.compare_exchange_strong(expected, true))
            continue;
        const auto start = reinterpret_cast<std::uintptr_t>(bytes);
        guards[i].cut.store(false, std::memory_order_relaxed);
        guards[i].start.store(start, std::memory_order_release);
        guards[i].end.store((start + size + pageSize - 1) & ~(pageSize - 1), std::memory_order_release);
        return i;
    }
    return -1;
}

void dropGuard(int i) noexcept
{
    guards[i].end.store(0, std::memory_order_release);
    guards[i].start.store(0, std::memory_order_release);
    guards[i].taken.store(false, std::memory_order_release);
}

long long nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Only a regular file is opened to be mapped: a reader that opens a named
// pipe and closes it again unread loses its writer's text, and the read
// that follows would wait for a writer that never comes.
bool isRegularFile(const std::string& path) noexcept
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool MappedFile::stampOf(int fd, Stamp& stamp) noexcept
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    stamp.size = static_cast<long long>(status.st_size);
    stamp.modified = nanoseconds(status.st_mtim);
    stamp.changed = nanoseconds(status.st_ctim);
    return true;
}

// The guard is in place before the first read. The pages come in as they
// are first read, a few neighbours at a time: bringing them all in at once
// costs more than it saves.
bool MappedFile::map(const std::string& path) noexcept
{
    if (!installHandler() || !isRegularFile(path))
        return false;
    m_file.reset(file_access::openForReading(path));
    if (m_file.get() < 0 || !stampOf(m_file.get(), m_stamp) || m_stamp.size <= 0)
        return false;
    m_size = static_cast<std::size_t>(m_stamp.size);
    void* bytes = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_file.get(), 0);
    if (bytes == MAP_FAILED) {
        m_size = 0;
        return false;
    }
    m_bytes = static_cast<char*>(bytes);
    m_guard = takeGuard(m_bytes, m_size);
    if (m_guard < 0) {
        ::munmap(m_bytes, m_size);
        m_bytes = nullptr;
        m_size = 0;
        return false;
    }
    return true;
}

MappedFile::~MappedFile()
{
    if (m_bytes != nullptr) {
        dropGuard(m_guard);
        ::munmap(m_bytes, m_size);
    }
}

void MappedFile::release(const char* first, const char* end) const noexcept
{
    const auto mapped = reinterpret_cast<std::uintptr_t>(m_bytes);
    const std::uintptr_t from = std::max(reinterpret_cast<std::uintptr_t>(first), mapped);
    const std::uintptr_t to = std::min(reinterpret_cast<std::uintptr_t>(end), mapped + m_size);
    const std::uintptr_t firstPage = (from + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t endPage = to & ~(pageSize - 1);
    if (m_bytes != nullptr && endPage > firstPage)
        ::madvise(reinterpret_cast<void*>(firstPage), endPage - firstPage, MADV_DONTNEED);
}

bool MappedFile::changed() const noexcept
{
    if (m_bytes == nullptr)
        return false;
    Stamp now;
    return guards[m_guard].cut.load(std::memory_order_acquire) || !stampOf(m_file.get(), now) || !(now == m_stamp);
}
