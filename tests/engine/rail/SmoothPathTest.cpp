#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/rail/DollyCart.h"
#include "engine/rail/SmoothPath.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SmoothPathTest : public ::testing::Test {
protected:
    SmoothPath& MakePath(std::vector<Waypoint> points, bool looped) {
        auto& path = SceneObject::Create("Path").AddComponent<SmoothPath>();
        path.SetWaypoints(std::move(points));
        path.SetLooped(looped);
        return path;
    }
    Testing::TestRuntime rig;
};

TEST_F(SmoothPathTest, EvenlySpacedStraightPathIsMeasuredExactly) {
    // On evenly spaced points in a line the curve is the line itself, at uniform speed.
    SmoothPath& path = MakePath({{{0, 0, 0}}, {{0, 0, 10}}, {{0, 0, 20}}, {{0, 0, 30}}}, false);
    EXPECT_NEAR(path.PathLength(), 30, 1e-4);
    struct Case {
        float distance;
        float z;
    };
    for (const Case c :
         {Case{0, 0}, Case{7.5f, 7.5f}, Case{10, 10}, Case{29, 29}, Case{-4, 0}, Case{45, 30}}) {
        SCOPED_TRACE(c.distance);
        ExpectNear(path.PositionAt(c.distance), {0, 0, c.z});
        ExpectNear(path.TangentAt(c.distance), {0, 0, 1});
        ExpectNear(path.UpAt(c.distance), {0, 1, 0});
    }
    EXPECT_NEAR(path.NearestDistance({3, 5, 12.5f}), 12.5f, 1e-3);
    EXPECT_NEAR(path.NearestDistance({0, 0, -9}), 0, 1e-4);
    EXPECT_NEAR(path.NearestDistance({0, 0, 99}), 30, 1e-4);
}

TEST_F(SmoothPathTest, SquareLoopIsSymmetricAndWraps) {
    // A square loop: by symmetry each corner is a quarter of the length further on, and the
    // tangent there runs parallel to the diagonal between its neighbours.
    SmoothPath& path = MakePath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true);
    const float length = path.PathLength();
    // Between the square's perimeter (40) and the circle through its corners (44.4), as a
    // curve that bulges outward between the corners is.
    EXPECT_GT(length, 40);
    EXPECT_LT(length, 2 * 3.14159265f * std::sqrt(50.0f));
    const glm::vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ExpectNear(path.PositionAt(length / 4 * static_cast<float>(k)), corners[k], 1e-3f);
        const glm::vec3 diagonal = glm::normalize(corners[(k + 1) % 4] - corners[(k + 3) % 4]);
        ExpectNear(path.TangentAt(length / 4 * static_cast<float>(k)), diagonal, 1e-3f);
    }
    ExpectNear(path.PositionAt(length + 1), path.PositionAt(1), 1e-3f);
    ExpectNear(path.PositionAt(-1), path.PositionAt(length - 1), 1e-3f);
    // Off a corner, square to the diagonal tangent there: that corner is nearest.
    EXPECT_NEAR(path.NearestDistance({10.3f, 0, -0.3f}), length / 4, 0.02f);
    EXPECT_NEAR(path.NearestDistance({10.3f, 3, 10.3f}), length / 2, 0.02f);
}

TEST_F(SmoothPathTest, RollTurnsTheUpVectorAboutTheTangent) {
    SmoothPath& path =
        MakePath({{{0, 0, 0}, 0}, {{0, 0, 10}, 0}, {{0, 0, 20}, 90}, {{0, 0, 30}, 90}}, false);
    // Symmetric rolls either side of the middle segment's midpoint blend to half of 90 there.
    const float s = std::sqrt(0.5f);
    ExpectNear(path.UpAt(15), {-s, s, 0});
    ExpectNear(path.UpAt(20), {-1, 0, 0});
    ExpectNear(path.UpAt(5), {0, 1, 0});
    ExpectNear(path.RotationAt(20) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST_F(SmoothPathTest, PathObjectsTransformPlacesTheCurveInTheWorld) {
    SmoothPath& path = MakePath({{{0, 0, 0}}, {{0, 0, 10}}}, false);
    Transform& t = path.GetTransform();
    t.SetPosition({5, 1, 0});
    t.SetEulerAngles({0, 90, 0});  // +z turns to +x
    ExpectNear(path.PositionAt(4), {9, 1, 0});
    ExpectNear(path.TangentAt(4), {1, 0, 0});
    EXPECT_NEAR(path.NearestDistance({12, 1, 3}), 7, 1e-3);
}

TEST_F(SmoothPathTest, DegeneratePathsAnswerWithoutFailing) {
    SmoothPath& empty = MakePath({}, true);
    EXPECT_EQ(empty.PathLength(), 0);
    ExpectNear(empty.PositionAt(3), {0, 0, 0});
    SmoothPath& single = MakePath({{{1, 2, 3}}}, false);
    ExpectNear(single.PositionAt(3), {1, 2, 3});
    EXPECT_EQ(single.NearestDistance({0, 0, 0}), 0);
    // A doubled waypoint makes the curve stop there; its direction falls back to the chord.
    SmoothPath& doubled = MakePath({{{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 4}}}, false);
    EXPECT_GE(doubled.PathLength(), 4);
    EXPECT_LT(doubled.PathLength(), 5);
    ExpectNear(doubled.TangentAt(0), {0, 0, 1}, 1e-3f);
}

class DollyCartTest : public SmoothPathTest {
protected:
    DollyCart& MakeCart(SmoothPath& path, float speed, DollyCart::UpdateMethod method) {
        auto& cart = SceneObject::Create("Cart").AddComponent<DollyCart>();
        cart.SetPath(&path);
        cart.SetSpeed(speed);
        cart.SetUpdateMethod(method);
        return cart;
    }
};

TEST_F(DollyCartTest, OnUpdateItMovesBySpeedTimesFrameTimeAndStopsAtAnOpenEnd) {
    SmoothPath& path = MakePath({{{0, 0, 0}}, {{0, 0, 10}}, {{0, 0, 20}}}, false);
    DollyCart& cart = MakeCart(path, 6, DollyCart::UpdateMethod::Update);
    cart.SetPosition(2);
    ExpectNear(cart.GetTransform().Position(), {0, 0, 2});
    rig.Frames(30);
    EXPECT_NEAR(cart.Position(), 5, 1e-3);
    ExpectNear(cart.GetTransform().Position(), {0, 0, 5}, 1e-3f);
    rig.RunFor(10);
    EXPECT_EQ(cart.Position(), 20);
    cart.SetSpeed(-4);
    rig.Frames(15);
    EXPECT_NEAR(cart.Position(), 19, 1e-3);
}

TEST_F(DollyCartTest, OnPhysicsStepsItIsDrawnSmoothlyAndStepsSeeTheirOwnPose) {
    SmoothPath& path = MakePath({{{0, 0, 0}}, {{0, 0, 100}}, {{0, 0, 200}}}, false);
    DollyCart& cart = MakeCart(path, 12, DollyCart::UpdateMethod::FixedUpdate);
    // Reads the cart's transform on each physics step, as a car riding it would.
    class Rider : public Component {
    public:
        DollyCart* cart = nullptr;
        float worst = 0;
        void FixedUpdate() override {
            worst = std::max(worst, std::abs(GetTransform().Position().z - cart->Position()));
        }
    };
    // Added after the cart, it runs right after the cart's step: it must see that step's
    // pose, never a drawn blend.
    auto& rider = cart.Owner().AddComponent<Rider>();
    rider.cart = &cart;

    rig.Frames(6);
    std::vector<float> drawn;
    float last = cart.GetTransform().Position().z;
    for (int frame = 0; frame < 30; ++frame) {
        rig.Frame();
        drawn.push_back(cart.GetTransform().Position().z - last);
        last = cart.GetTransform().Position().z;
    }
    for (float step : drawn) EXPECT_NEAR(step, 0.2f, 1e-3) << "12 units/s at 60 frames";
    EXPECT_NEAR(cart.Position(), 12 * 0.6f, 1e-3) << "moved by whole steps: 0.6 s in 36 frames";
    EXPECT_LT(rider.worst, 1e-4f);
}

TEST_F(DollyCartTest, OnALoopItWrapsAndBlendsAcrossTheSeam) {
    SmoothPath& path = MakePath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true);
    const float length = path.PathLength();
    DollyCart& cart = MakeCart(path, 30, DollyCart::UpdateMethod::FixedUpdate);
    cart.SetPosition(length - 2.5f);
    rig.Frames(3);  // the first step comes at 0.02 s; drawing then runs one step behind
    float previous = path.NearestDistance(cart.GetTransform().Position());
    for (int frame = 0; frame < 12; ++frame) {
        rig.Frame();
        const float now = path.NearestDistance(cart.GetTransform().Position());
        float moved = now - previous;
        if (moved < -length / 2) moved += length;
        EXPECT_NEAR(moved, 0.5f, 0.02f) << "frame " << frame;
        previous = now;
    }
    EXPECT_LT(cart.Position(), 6.0f) << "went round";
}

// Code on a step that runs before the cart's own sees the cart back at the last step's pose,
// on the path as it is now: moved, or given other waypoints, since that step.
TEST_F(DollyCartTest, BeforeItsStepTheCartIsBackOnThePathAsItIsNow) {
    class Watcher : public Component {
    public:
        DollyCart* cart = nullptr;
        std::vector<glm::vec3> seen;
        void FixedUpdate() override { seen.push_back(cart->GetTransform().Position()); }
    };
    auto& watcher = SceneObject::Create("Watcher").AddComponent<Watcher>();
    SmoothPath& path = MakePath({{{0, 0, 0}}, {{0, 0, 100}}, {{0, 0, 200}}}, false);
    DollyCart& cart = MakeCart(path, 10, DollyCart::UpdateMethod::FixedUpdate);
    watcher.cart = &cart;
    rig.Frames(6);
    ASSERT_FALSE(watcher.seen.empty());
    EXPECT_NEAR(watcher.seen.back().x, 0, 1e-4f);

    const auto nextStep = [&] {
        watcher.seen.clear();
        const float at = cart.Position();
        while (watcher.seen.empty()) rig.Frame();
        return at;
    };
    path.GetTransform().SetPosition({5, 0, 0});
    float at = nextStep();
    ExpectNear(watcher.seen.front(), {5, 0, at});
    path.SetWaypoints({{{0, 3, 0}}, {{0, 3, 100}}, {{0, 3, 200}}});
    at = nextStep();
    ExpectNear(watcher.seen.front(), {5, 3, at});
}

}  // namespace
