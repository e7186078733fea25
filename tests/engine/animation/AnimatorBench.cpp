#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

// A looping three-curve bob and a lean that cross-fades in and out on a bool.
constexpr const char* kController = R"({
  "parameters": [{"name": "Lean", "type": "bool"}],
  "states": [
    {"name": "Idle", "clip": {"loop": true, "curves": [
      {"path": "Body", "property": "localPosition.y", "tangents": "smooth",
       "keys": [[0, 0], [0.5, 1], [1, 0]]},
      {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, -5], [0.5, 5], [1, -5]]},
      {"path": "Body", "property": "localScale.y", "keys": [[0, 1], [0.5, 1.1], [1, 1]]}]}},
    {"name": "Lean", "clip": {"loop": true, "curves": [
      {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 20], [1, 20]]}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Lean", "conditions": [{"parameter": "Lean"}], "duration": 0.2},
    {"from": "Lean", "to": "Idle", "conditions": [{"parameter": "Lean", "value": false}],
     "duration": 0.2}
  ]
})";

// One frame (a 60th of a second) of N animated cars; every 30 frames half of them flip their
// bool, so cross-fades run all the time.
void AnimatedCars(benchmark::State& state) {
    Testing::TestRuntime rig;
    auto controller = AnimatorController::FromJson(kController);
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& car = SceneObject::Create("Car");
        SceneObject::Create("Body", &car.GetTransform());
        auto& animator = car.AddComponent<Animator>();
        animator.SetController(controller);
        animators.push_back(&animator);
    }
    for (int i = 0; i < 120; ++i) {  // both states bound, lists at their size
        if (i % 30 == 0) {
            for (auto* a : animators) a->SetBool("Lean", !a->GetBool("Lean"));
        }
        rig.Frame();
    }

    std::int64_t frame = 0;
    const std::uint64_t allocationsBefore = Testing::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            for (std::size_t i = 0; i < animators.size(); i += 2) {
                animators[i]->SetBool("Lean", !animators[i]->GetBool("Lean"));
            }
        }
        rig.Frame();
    }
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    state.counters["us_per_frame"] =
        benchmark::Counter(elapsed.count(), benchmark::Counter::kAvgIterations);
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(Testing::AllocationCount() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(AnimatedCars)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
