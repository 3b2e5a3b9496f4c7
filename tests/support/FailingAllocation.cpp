#include "tests/support/FailingAllocation.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace failing_allocation {

AllocationWatch watch;

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> mostHeld{0};

// Every block starts with its size, so that a delete without one can
// count what it gives back; the header keeps the block's alignment.
constexpr std::size_t HEADER = alignof(std::max_align_t);

void noteHeld(std::size_t size)
{
    const std::size_t now = held.fetch_add(size) + size;
    std::size_t most = mostHeld.load();
    // A failed exchange reloads most, so the loop ends once another thread has recorded a peak at
    // least as high.
    while (now > most && !mostHeld.compare_exchange_weak(most, now)) {
    }
}

void* allocate(std::size_t size)
{
    if (watch.armed) {
        // The count stops at 0: with failAfter 2, two allocations pass and every later one throws
        // while armed.
        if (watch.failAfter == 0)
            throw std::bad_alloc();
        if (watch.failAfter > 0)
            --watch.failAfter;
        if (size > watch.largest)
            watch.largest = size;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(HEADER + size));
    if (block == nullptr)
        throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    noteHeld(size);
    return block + HEADER;
}

void release(void* p) noexcept
{
    if (p == nullptr)
        return;
    unsigned char* block = static_cast<unsigned char*>(p) - HEADER;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    held.fetch_sub(size);
    std::free(block);
}

}  // namespace

std::size_t heldBytes()
{
    return held.load();
}

std::size_t mostHeldBytes()
{
    return mostHeld.load();
}

void restartMostHeld()
{
    // The peak restarts from what is held now, not from 0.
    mostHeld.store(held.load());
}

}  // namespace failing_allocation

void* operator new(std::size_t size)
{
    return failing_allocation::allocate(size);
}

void* operator new[](std::size_t size)
{
    return failing_allocation::allocate(size);
}

// The forms that give nullptr rather than throw (std::stable_sort asks for
// its buffer so) take their blocks from the same place, since every delete
// reads the block's size before it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return failing_allocation::allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return failing_allocation::allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    failing_allocation::release(p);
}

void operator delete[](void* p) noexcept
{
    failing_allocation::release(p);
}

// The size passed in is ignored, as the header holds it.
void operator delete(void* p, std::size_t) noexcept
{
    failing_allocation::release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    failing_allocation::release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    failing_allocation::release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    failing_allocation::release(p);
}
