#pragma once

#include <cstddef>

// A test program that links FailingAllocation.cpp has its global allocation
// functions replaced, so that a test can make memory run out or watch how
// large the allocations get.
namespace failing_allocation {

struct AllocationWatch {
    bool armed = false;
    // Allocations that succeed before every later one fails; -1: none fails.
    long failAfter = -1;
    std::size_t largest = 0;  // the largest allocation while armed
};

extern AllocationWatch watch;

}  // namespace failing_allocation
