#include <benchmark/benchmark.h>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "support/engine/FrameBenchmark.h"

using namespace Engine;

namespace {

// One frame (a 60th of a second) with N running tweens: three in four move a float, one in four
// moves a transform; all loop for ever, yoyo.
void RunningTweens(benchmark::State& state) {
    Testing::TestRuntime rig;
    const auto count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i % 4 == 3) {
            SceneObject& object = SceneObject::Create("Object");
            Tweens::LocalMove(object.GetTransform(), {0, 1, 2}, 0.5 + 0.001 * i)
                .SetLoops(-1, LoopType::Yoyo);
        } else {
            float* v = &values[static_cast<std::size_t>(i)];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5 + 0.001 * i)
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutSine);
        }
    }
    rig.Frames(10);

    Testing::MeasureFrames(state, rig, [] {});
    state.counters["tweens"] = Tweens::ActiveCount();
}
BENCHMARK(RunningTweens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making and finishing short tweens: the cost of a dialog's slide, per tween.
void CreateAndComplete(benchmark::State& state) {
    Testing::TestRuntime rig;
    float value = 0;
    for (auto _ : state) {
        Tweens::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 0.01);
        rig.Frame();
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(CreateAndComplete)->Unit(benchmark::kMicrosecond);

}  // namespace
