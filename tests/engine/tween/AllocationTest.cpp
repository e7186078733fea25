#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

TEST(TweenAllocationTest, RunningTweensAndSequencesAllocateNothingPerFrame) {
    Testing::TestRuntime rig;
    std::vector<float> values(200);
    SceneObject& car = SceneObject::Create("Car");
    for (std::size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3 + 0.01 * i)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(car);
    }
    Tweens::LocalMove(car.GetTransform(), {0, 0, 5}, 0.5).SetLoops(-1, LoopType::Yoyo);
    Tweens::LocalRotate(car.GetTransform(), {0, 90, 0}, 0.7).SetLoops(-1);
    Tweens::Scale(car.GetTransform(), 2.0f, 0.4).SetUpdate(Phase::FixedUpdate).SetLoops(-1);
    int calls = 0;
    Sequence sequence = Tweens::NewSequence();
    sequence
        .Append(Tweens::To([&] { return values[0]; }, [&](float x) { values[0] = x; }, 2.0f, 0.2))
        .AppendInterval(0.1)
        .AppendCallback([&] { ++calls; })
        .Join(Tweens::To([&] { return values[1]; }, [&](float x) { values[1] = x; }, 3.0f, 0.2));
    sequence.SetLoops(-1, LoopType::Restart);
    rig.Frames(30);  // every list at its working size

    const std::uint64_t before = Testing::AllocationCount();
    rig.Frames(300);
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(calls, 18) << "a callback each 0.3 s pass of the 5.5 s run";
    EXPECT_EQ(Tweens::ActiveCount(), 204);
}

}  // namespace
