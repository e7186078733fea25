#include <benchmark/benchmark.h>

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/FrameBenchmark.h"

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
    Testing::MeasureFrames(state, rig, [&] {
        if (++frame % 30 != 0) return;
        for (std::size_t i = 0; i < animators.size(); i += 2) {
            animators[i]->SetBool("Lean", !animators[i]->GetBool("Lean"));
        }
    });
}
BENCHMARK(AnimatedCars)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
