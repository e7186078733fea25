#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

std::int64_t updates = 0;

// A component with a little work each frame.
class Spinner : public Component {
public:
    void Update() override {
        angle_ = angle_ + 1.5f > 360.0f ? 0.0f : angle_ + 1.5f;
        ++updates;
    }
    float angle_ = 0;
};

// A component with no per-frame hook at all.
class Idle : public Component {};

// One frame of a scene that is mostly still: 2,000 objects, one in ten (200) with an Update, the
// rest with an idle component; one root in twenty holds nineteen children. Frames are a 60th of a
// second, so most include one physics step.
void IdleFrame(benchmark::State& state) {
    Testing::TestRuntime rig;
    constexpr int kObjects = 2000;
    Transform* parent = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& object = SceneObject::Create("Object", i % 20 == 0 ? nullptr : parent);
        if (i % 20 == 0) parent = &object.GetTransform();
        if (i % 10 == 0) {
            object.AddComponent<Spinner>();
        } else {
            object.AddComponent<Idle>();
        }
    }
    rig.Frames(10);  // Start runs, empty hooks are dropped, lists reach their size

    updates = 0;
    const std::uint64_t allocationsBefore = Testing::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) rig.Frame();
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    const std::uint64_t allocations = Testing::AllocationCount() - allocationsBefore;

    state.counters["objects"] = rig.runtime().Scenes().ObjectCount();
    state.counters["us_per_frame"] =
        benchmark::Counter(elapsed.count(), benchmark::Counter::kAvgIterations);
    // Shows that the busy components really ran: 200 a frame.
    state.counters["updates_per_frame"] =
        benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
