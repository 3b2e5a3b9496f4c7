#include "tests/support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace failing_allocation {

AllocationWatch watch;

namespace {

void* allocate(std::size_t size)
{
    if (watch.armed) {
        if (watch.failAfter == 0)
            throw std::bad_alloc();
        if (watch.failAfter > 0)
            --watch.failAfter;
        if (size > watch.largest)
            watch.largest = size;
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

}  // namespace

}  // namespace failing_allocation

void* operator new(std::size_t size)
{
    return failing_allocation::allocate(size);
}

void* operator new[](std::size_t size)
{
    return failing_allocation::allocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
