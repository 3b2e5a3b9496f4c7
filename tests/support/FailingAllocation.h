#pragma once

#include <cstddef>

// A test program that links FailingAllocation.cpp has its global allocation
// functions replaced, so that a test can make memory run out, watch how
// large the allocations get or how much is held at most.
namespace failing_allocation {

struct AllocationWatch {
    bool armed = false;
    // Allocations that succeed before every later one fails; -1: none fails.
    long failAfter = -1;
    std::size_t largest = 0;  // the largest allocation while armed
};

extern AllocationWatch watch;

// The bytes allocated and not freed yet, on any thread, armed or not.
std::size_t heldBytes();
// The most bytes held at once since the last call of restartMostHeld.
std::size_t mostHeldBytes();
void restartMostHeld();

}  // namespace failing_allocation
