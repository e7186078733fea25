#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "support/AllocationCounter.h"
#include "support/engine/RenderRig.h"

namespace Testing {

// Draws frames of the rig's scene at the default window size as the benchmark's loop, and
// reports the heap allocations of a warm frame and its draw calls. Each frame is waited for, as
// a present does. For benchmark programs only (they link the allocation counter).
inline void MeasureDrawnFrames(benchmark::State& state, RenderRig& rig) {
    for (int i = 0; i < 3; ++i) rig.Draw();  // warm: programs, buffers, textures
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        rig.rig().Frame();
        rig.graphics().Render();
        allocations += AllocationCount() - before;
        rig.window().ReadPixels();
    }
    state.counters["allocations/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = rig.graphics().Stats().drawCalls;
}

}  // namespace Testing
