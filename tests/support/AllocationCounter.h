#pragma once

#include <cstdint>

namespace Testing {

// Heap allocations through operator new, in every form, since the program started, on every
// thread. Every test and benchmark program links AllocationCounter.cpp; a benchmark reads the
// count before and after its loop.
std::uint64_t AllocationCount();
std::uint64_t AllocatedBytes();

// The allocations that `work` makes.
template <class F>
std::uint64_t AllocationsDuring(F&& work) {
    const std::uint64_t before = AllocationCount();
    work();
    return AllocationCount() - before;
}

}  // namespace Testing
