#include "core/base/SideBySide.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// The cores the process may run on: fewer than the machine has when it is
// pinned to some (taskset, a container's CPU set), and then more threads than
// cores would only take turns.
unsigned coresToRunOn()
{
#ifdef __linux__
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
    return std::thread::hardware_concurrency();
}

}  // namespace

unsigned workerCount()
{
    static const unsigned workers = std::clamp(coresToRunOn(), 1u, MAX_WORKERS);
    return workers;
}

SideBySide::SideBySide(std::size_t first, std::size_t count, const Share& share) noexcept
    : m_share(share), m_first(first), m_count(std::max(first, count))
{
    try {
        m_threads.reserve(m_count - m_first);
        for (std::size_t i = m_first; i < m_count; ++i)
            m_threads.emplace_back([this, i] { m_share(i); });
    } catch (...) {
        // The shares not started are the calling thread's.
    }
}

SideBySide::~SideBySide()
{
    join();
}

void SideBySide::join() noexcept
{
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void SideBySide::finish() noexcept
{
    for (std::size_t i = m_first + m_threads.size(); i < m_count; ++i)
        m_share(i);
    join();
}

void runSideBySide(std::size_t count, const SideBySide::Share& share) noexcept
{
    if (count == 0)
        return;
    SideBySide others(1, count, share);
    share(0);
    others.finish();
}
