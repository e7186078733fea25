#pragma once

#include <cstdint>

namespace Testing {

// Heap allocations through operator new, in every form, since the program started, on every
// thread. Only programs that link AllocationCounter.cpp (the benchmarks) count; a benchmark
// reads the count before and after its loop.
std::uint64_t AllocationCount();
std::uint64_t AllocatedBytes();

}  // namespace Testing
