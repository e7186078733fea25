#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

namespace Testing {

// Runs the benchmark's loop, one `perFrame` then one frame a turn, and reports microseconds and
// heap allocations per frame. For benchmark programs only (they link the allocation counter).
template <class F>
void MeasureFrames(benchmark::State& state, TestRuntime& rig, F perFrame) {
    const std::uint64_t allocationsBefore = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        perFrame();
        rig.Frame();
    }
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    state.counters["us_per_frame"] =
        benchmark::Counter(elapsed.count(), benchmark::Counter::kAvgIterations);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
}

}  // namespace Testing
