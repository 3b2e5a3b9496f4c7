#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

// The most threads one piece of work (the file read, the keyword census, the
// objects read ahead, the writing, a picture) is spread over, however many
// cores the machine has.
inline constexpr unsigned MAX_WORKERS = 8;

// How many threads to spread a piece of work over: one per core this process
// may run on, at least one and at most MAX_WORKERS.
unsigned workerCount();

// Shares of one piece of work, each on a thread of its own. A thread that
// cannot be started (no thread left, no memory) is not retried: its share,
// and every later one, is the calling thread's, for finish() to run.
class SideBySide {
public:
    using Share = std::function<void(std::size_t share)>;

    // Starts share(i) for i from first to count - 1 on threads of their own,
    // in order, until one cannot be started. Precondition: share does not
    // throw, and it and all it uses outlive this object.
    SideBySide(std::size_t first, std::size_t count, const Share& share) noexcept;
    SideBySide(std::size_t first, std::size_t count, Share&& share) = delete;

    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    // Waits for every thread that was started; runs nothing.
    ~SideBySide();

    // How many shares run on threads of their own.
    std::size_t started() const { return m_threads.size(); }

    // Runs, on the calling thread, every share whose thread could not be
    // started, then waits for the others.
    void finish() noexcept;

private:
    void join() noexcept;

    const Share& m_share;
    std::size_t m_first;
    std::size_t m_count;
    std::vector<std::thread> m_threads;
};

// Runs share(0) to share(count - 1) side by side, share 0 on the calling
// thread, and returns once every one has run; a share whose thread cannot be
// started runs on the calling thread too. Precondition: share does not throw.
void runSideBySide(std::size_t count, const SideBySide::Share& share) noexcept;
