#include "core/base/LargePages.h"

#if __has_include(<sys/mman.h>)
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#endif

// Only the whole pages inside the memory are advised; large pages then back
// every stretch of it that is aligned to one.
void preferLargePages(char* memory, std::size_t size) noexcept
{
#ifdef MADV_HUGEPAGE
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = (start + size) / pageSize * pageSize;
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)size;
#endif
}
