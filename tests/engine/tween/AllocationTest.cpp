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

// Short tweens made again and again, as a game makes one for each slide or bump: once one of
// each kind has come and gone, the next ones reuse its memory.
TEST(TweenAllocationTest, TweensMadeAgainAllocateNothingOnceTheFirstAreGone) {
    Testing::TestRuntime rig;
    SceneObject& car = SceneObject::Create("Car");
    float stepped = 0, value = 0;
    const auto makeEach = [&] {
        Tweens::To([&stepped] { return stepped; }, [&stepped](float x) { stepped = x; }, 1.0f, 0.1)
            .SetUpdate(Phase::FixedUpdate)
            .SetLink(car);
        Tweens::FromTo([&value](float x) { value = x; }, 2.0f, 3.0f, 0.1);
        Tweens::LocalMove(car.GetTransform(), {0, 0, 1}, 0.1);
        Tweens::LocalRotate(car.GetTransform(), {0, 90, 0}, 0.1);
        rig.Frames(20);
    };
    makeEach();
    ASSERT_EQ(Tweens::ActiveCount(), 0);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Testing::AllocationsDuring(makeEach), 0u) << "round " << round;
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        EXPECT_EQ(stepped, 1.0f);
        EXPECT_EQ(value, 3.0f);
    }
}

// An animation step as a view plays one: a sequence of a few tweens, waited on to its end. Once
// the first has come and gone, the next ones allocate nothing, and neither do more value tweens
// alive at once than ever before when they were prepared.
TEST(TweenAllocationTest, WaitedSequencesAndPreparedTweensAllocateNothing) {
    Testing::TestRuntime rig;
    SceneObject& owner = SceneObject::Create("Owner");
    Color color = Color::Clear();
    Color* target = &color;
    Task<> done;
    const auto animate = [&] {
        done = {};  // the last one's state goes back first, as a finished animation's does
        Sequence sequence = Tweens::NewSequence();
        sequence.Append(Tweens::Scale(owner.GetTransform(), 2.0f, 0.1))
            .Join(Tweens::To<Color>([target] { return *target; },
                                    [target](Color c) { *target = c; }, Color::White(), 0.1))
            .AppendInterval(0.05)
            .Join(Tweens::Scale(owner.GetTransform(), 1.0f, 0.05));
        sequence.SetLink(owner);
        done = sequence.ToTask();
        rig.Frames(20);
    };
    animate();
    ASSERT_TRUE(done.IsCompletedSuccessfully());
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Testing::AllocationsDuring(animate), 0u) << "round " << round;
        EXPECT_TRUE(done.IsCompletedSuccessfully());
        EXPECT_EQ(color, Color::White());
    }

    Tweens::Prepare<float>(12);
    std::vector<float> values(12);
    const auto glideAll = [&] {
        for (float& value : values) {
            float* v = &value;
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, *v + 1, 0.1);
        }
        rig.Frames(20);
    };
    EXPECT_EQ(Testing::AllocationsDuring(glideAll), 0u);
    EXPECT_EQ(values, std::vector<float>(12, 1.0f));
}

// A handle kept after its tween ended holds it: new tweens never take its place.
TEST(TweenAllocationTest, AKeptHandleKeepsItsTweenWhileNewOnesAreMade) {
    Testing::TestRuntime rig;
    float a = 0, b = 0;
    Tween kept = Tweens::FromTo([&a](float x) { a = x; }, 0.0f, 1.0f, 0.1).SetLoops(2);
    rig.Frames(20);
    ASSERT_TRUE(kept.IsComplete());
    for (int i = 0; i < 3; ++i) {
        Tween made = Tweens::FromTo([&b](float x) { b = x; }, 0.0f, 5.0f, 0.5);
        EXPECT_NE(made.Node(), kept.Node());
        rig.Frames(2);
        EXPECT_TRUE(made.IsPlaying());
        made.Kill();
    }
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(kept.CompletedLoops(), 2);
    EXPECT_EQ(kept.Duration(), 0.2);
    EXPECT_EQ(a, 1.0f);
}

}  // namespace
