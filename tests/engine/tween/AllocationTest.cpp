#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "support/engine/TestRuntime.h"

// Counts the heap allocations of this program while a test asks for it.
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too: std::stable_sort's buffer comes from it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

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

    counting = true;
    allocations = 0;
    rig.Frames(300);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(calls, 18) << "a callback each 0.3 s pass of the 5.5 s run";
    EXPECT_EQ(Tweens::ActiveCount(), 204);
}

}  // namespace
