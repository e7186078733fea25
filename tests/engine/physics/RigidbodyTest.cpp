/*
 * Puts rigid bodies into small scenes and checks how they move, touch and register with the
 * physics world. Road and Capsule build the shared scenery; the tests step the engine through a
 * TestRuntime where motion matters and read back poses, velocities, contacts or logged errors.
 * Fixture tests get a fresh runtime each, while PlayTwin builds its own so that a run can be
 * replayed from a seed. Components here that hold a raw pointer need it set before the first step,
 * as their callbacks use it unchecked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAreArray;

namespace {

// A flat road of 2-unit squares, as course segments are built.
MeshCollider& Road(float halfWidth, float length) {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    // Counts of squares, so there is one more vertex each way: Road(10, 40) has 10 by 20 squares,
    // 11 * 21 = 231 vertices and 400 triangles. The casts drop a fraction, so a size that is not a
    // whole number of squares ends short on the far side.
    const int across = static_cast<int>(2 * halfWidth / 2);
    const int along = static_cast<int>(length / 2);
    for (int i = 0; i <= along; ++i) {
        for (int j = 0; j <= across; ++j) {
            vertices.push_back({-halfWidth + 2.0f * static_cast<float>(j), 0,
                                2.0f * static_cast<float>(i) - length / 2});
        }
    }
    const int row = across + 1;
    for (int i = 0; i < along; ++i) {
        for (int j = 0; j < across; ++j) {
            const int a = i * row + j;
            // The order of the corners points both right-hand normals up: the first triangle's
            // edges (0, 0, 2) and (2, 0, 0) cross to (0, 4, 0).
            indices.insert(indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    auto& mesh = SceneObject::Create("Road").AddComponent<MeshCollider>();
    mesh.SetTriangles(std::move(vertices), std::move(indices));
    return mesh;
}

// An upright capsule of radius 1 and height 3 standing on its object's origin.
Rigidbody& Capsule(const char* name, glm::vec3 feet, float mass) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(feet);
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetRadius(1);
    capsule.SetHeight(3);
    capsule.SetCenter({0, 1.5f, 0});
    auto& body = object.AddComponent<Rigidbody>();
    body.SetMass(mass);
    // Keeps the capsule from toppling off its round end. PlayTwin lifts this again so that its
    // bodies tumble.
    body.SetConstraints(RigidbodyConstraints::kFreezeRotation);
    return body;
}

class RigidbodyTest : public ::testing::Test {
protected:
    Testing::TestRuntime rig;
};

TEST_F(RigidbodyTest, CapsuleJumpReachesMeasuredHeightAndLandsJustUnderTwoSeconds) {
    Road(10, 40);
    Rigidbody& car = Capsule("Car", {0, 0.2f, 0}, 52);
    rig.RunFor(0.5, 0.02);
    const float rest = car.Position().y;
    ASSERT_NEAR(rest, 0, 0.06) << "stands on the road";

    car.AddForce({0, 500, 0}, ForceMode::Impulse);
    EXPECT_NEAR(car.Velocity().y, 500.0f / 52.0f, 0.02f) << "an impulse is momentum over mass";
    float peak = rest;
    int steps = 0;
    // The height is tested after the step, because before the first one the car is still at rest
    // level and a plain while loop would end at once. The cap of 400 steps, 8 seconds, ends the
    // loop if the car never comes down.
    do {
        rig.Frame(0.02);
        ++steps;
        peak = std::max(peak, car.Position().y);
    } while (car.Position().y > rest + 0.05f && steps < 400);
    const double airtime = steps * 0.02;
    RecordProperty("peak", std::to_string(peak - rest));
    RecordProperty("airtime", std::to_string(airtime));
    // v = 9.62, so v^2 / 2g = 4.71 and 2v / g = 1.96 in closed form; a 0.02 s step loses a
    // little of each.
    EXPECT_GT(peak - rest, 4.4f);
    EXPECT_LT(peak - rest, 4.75f);
    EXPECT_GT(airtime, 1.85);
    EXPECT_LT(airtime, 2.0);
    rig.RunFor(0.5, 0.02);
    EXPECT_NEAR(car.Position().y, rest, 0.06) << "lands on the road without sinking";
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    int constraints;
    glm::vec3 expected;  // velocity after one step, from rest, mass 2, push (0, 3, 4)
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, EachModeChangesVelocityByItsOwnRule) {
    const ForceCase param = GetParam();
    SceneObject& object = SceneObject::Create("Box");
    object.AddComponent<BoxCollider>();
    auto& body = object.AddComponent<Rigidbody>();
    // A mass other than 1 tells the modes apart: Force and Impulse divide by it, Acceleration and
    // VelocityChange do not.
    body.SetMass(2);
    body.SetUseGravity(false);
    body.SetConstraints(param.constraints);
    body.AddForce({0, 3, 4}, param.mode);
    rig.Frame(0.02);
    EXPECT_NEAR(body.Velocity().x, param.expected.x, 1e-5);
    EXPECT_NEAR(body.Velocity().y, param.expected.y, 1e-5);
    EXPECT_NEAR(body.Velocity().z, param.expected.z, 1e-5);
    const glm::vec3 moved = body.Position();
    // The Force case starts its step at rest and ends it at 0.04, so it moves 0.04 * 0.02 =
    // 0.0008; the old velocity would give 0.
    EXPECT_NEAR(moved.z, param.expected.z * 0.02f, 1e-5) << "moves by the new velocity";
}

// For the push of 4 along z, with mass 2 and a step of 0.02 s, Force gives 4 / 2 * 0.02 = 0.04,
// Acceleration 4 * 0.02 = 0.08, Impulse 4 / 2 = 2 and VelocityChange 4. A constraint takes out
// just its own axes: FrozenY loses the 3 along y and keeps the 4.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 0, {0, 0.03f, 0.04f}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 0, {0, 0.06f, 0.08f}},
                      ForceCase{"Impulse", ForceMode::Impulse, 0, {0, 1.5f, 2}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 0, {0, 3, 4}},
                      ForceCase{"FrozenY",
                                ForceMode::VelocityChange,
                                RigidbodyConstraints::kFreezePositionY,
                                {0, 0, 4}},
                      ForceCase{"FrozenAll",
                                ForceMode::Impulse,
                                RigidbodyConstraints::kFreezePosition,
                                {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, DragSlowsAndGravityCanBeSwitchedOff) {
    SceneObject& object = SceneObject::Create("Box");
    object.AddComponent<SphereCollider>();
    auto& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetDrag(5);
    body.SetVelocity({10, 0, 0});
    rig.Frame(0.02);
    // Drag divides the velocity: 10 / 1.1 = 9.0909. Scaling by 1 - 0.1 would give 9, well outside
    // the tolerance.
    EXPECT_NEAR(body.Velocity().x, 10 / (1 + 5 * 0.02f), 1e-4);
    EXPECT_EQ(body.Velocity().y, 0);

    body.SetDrag(0);
    body.SetUseGravity(true);
    const float before = body.Velocity().y;
    rig.Frame(0.02);
    EXPECT_NEAR(body.Velocity().y - before, -9.81f * 0.02f, 1e-4);
}

TEST_F(RigidbodyTest, KinematicBodyGoesWhereToldAndPushesDynamicOnes) {
    SceneObject& pusher = SceneObject::Create("Pusher");
    pusher.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);

    SceneObject& crate = SceneObject::Create("Crate");
    crate.GetTransform().SetPosition({0, 0, 1.5f});
    crate.AddComponent<BoxCollider>();
    auto& pushed = crate.AddComponent<Rigidbody>();
    pushed.SetUseGravity(false);
    pushed.SetConstraints(RigidbodyConstraints::kFreezeRotation);

    // Each target lies 0.1 further on, which is 5 units/s. The boxes start with a gap of 0.5,
    // closed at i = 5, and the last target of 2.5 puts the pusher's front at 3, so the crate's
    // centre belongs near 3.5.
    for (int i = 1; i <= 25; ++i) {
        kinematic.MovePosition({0, 0, 0.1f * static_cast<float>(i)});
        rig.Frame(0.02);
        ASSERT_NEAR(pusher.GetTransform().Position().z, 0.1f * static_cast<float>(i), 1e-5);
    }
    EXPECT_GT(crate.GetTransform().Position().z, 3.2f) << "pushed ahead of the pusher";
    EXPECT_GT(pushed.Velocity().z, 0);
}

TEST_F(RigidbodyTest, InterpolatedBodyIsDrawnSmoothlyAndStepsSeeTheirOwnPose) {
    // Records, on every step, where the transform says the body is and where physics has it.
    class StepWatch : public Component {
    public:
        Rigidbody* body = nullptr;
        float worst = 0;
        void FixedUpdate() override {
            worst = std::max(worst, std::abs(GetTransform().Position().z - body->Position().z));
        }
    };
    auto makeBody = [](const char* name, RigidbodyInterpolation mode) -> Rigidbody& {
        SceneObject& object = SceneObject::Create(name);
        object.AddComponent<SphereCollider>();
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetInterpolation(mode);
        body.SetVelocity({0, 0, 6});
        return body;
    };
    Rigidbody& smooth = makeBody("Smooth", RigidbodyInterpolation::Interpolate);
    Rigidbody& plain = makeBody("Plain", RigidbodyInterpolation::None);
    auto& watch = smooth.Owner().AddComponent<StepWatch>();
    watch.body = &smooth;

    // Gives interpolation finished steps to blend between before anything is measured.
    rig.Frames(6);
    float lastSmooth = smooth.GetTransform().Position().z;
    float lastPlain = plain.GetTransform().Position().z;
    std::vector<float> smoothSteps, plainSteps;
    for (int frame = 0; frame < 30; ++frame) {
        rig.Frame();
        smoothSteps.push_back(smooth.GetTransform().Position().z - lastSmooth);
        plainSteps.push_back(plain.GetTransform().Position().z - lastPlain);
        lastSmooth = smooth.GetTransform().Position().z;
        lastPlain = plain.GetTransform().Position().z;
    }
    for (float step : smoothSteps) EXPECT_NEAR(step, 0.1f, 1e-3) << "6 units/s at 60 frames";
    // A step of 0.02 s moves a body 0.12 at this speed, and 30 frames hold about 25 steps, so the
    // plain body jumps 0.12 on a frame with a step and 0 on one without.
    const auto [least, most] = std::minmax_element(plainSteps.begin(), plainSteps.end());
    EXPECT_GT(*most - *least, 0.05f) << "without interpolation 50 steps judder on 60 frames";
    // A drawn blend still in the transform when a step runs would show here as a gap of up to
    // 0.12.
    EXPECT_LT(watch.worst, 1e-5f);
}

TEST_F(RigidbodyTest, BodyRidingAMovingParentFollowsItAndStaysOnTheRoad) {
    // A cart-carried root moved on every step, a drawn-interpolated body under it: the body
    // keeps to the road at the root's pace, however drawing and the parent's moves interleave.
    class Carrier : public Component {
    public:
        void FixedUpdate() override {
            Transform& t = GetTransform();
            // Moves 0.6 a step. In 3 s the root goes from z = -150 to -60, still on the road,
            // which reaches from -200 to 200.
            t.SetPosition(t.Position() + glm::vec3(0, 0, 30 * 0.02f));
        }
    };
    Road(10, 400);
    SceneObject& root = SceneObject::Create("Root");
    root.GetTransform().SetPosition({0, 0, -150});
    root.AddComponent<Carrier>();
    SceneObject& car = SceneObject::Create("Car", &root.GetTransform());
    auto& capsule = car.AddComponent<CapsuleCollider>();
    capsule.SetRadius(1);
    capsule.SetHeight(3);
    capsule.SetCenter({0, 1.5f, 0});
    auto& body = car.AddComponent<Rigidbody>();
    body.SetMass(52);
    body.SetConstraints(RigidbodyConstraints::kFreezeRotation);
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);
    int touching = 0;
    class Toucher : public Component, public ContactListener {
    public:
        int* count = nullptr;
        void OnCollisionStay(const Collision&) override { ++*count; }
    };
    car.AddComponent<Toucher>().count = &touching;

    rig.RunFor(3);
    EXPECT_NEAR(car.GetTransform().LocalPosition().y, 0, 0.06f) << "rests on the road";
    // The root moves 0.6 a step, so 0.7 lets the body lag by one step but not by two.
    EXPECT_NEAR(car.GetTransform().LocalPosition().z, 0, 0.7f) << "within a step of its root";
    EXPECT_GT(touching, 120) << "in contact on nearly every one of 150 steps";
}

TEST_F(RigidbodyTest, MeshOnADynamicBodyIsRefusedWithTheObjectsName) {
    SceneObject& object = SceneObject::Create("Ramp");
    auto& mesh = object.AddComponent<MeshCollider>();
    mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    ASSERT_TRUE(mesh.IsRegistered()) << "static until a body comes";
    // The order matters: the mesh was registered as a static collider first, and adding the body
    // now takes it out of the world and logs one error that names the object.
    object.AddComponent<Rigidbody>();
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], ::testing::HasSubstr("\"Ramp\""));
    EXPECT_FALSE(mesh.IsRegistered());
    // The first call names vertices 1 and 2 where only vertex 0 exists; the second has two
    // indices, which is no whole triangle. Both are refused even though the mesh is no longer
    // registered.
    EXPECT_THROW(mesh.SetTriangles({{0, 0, 0}}, {0, 1, 2}), ArgumentException);
    EXPECT_THROW(mesh.SetTriangles({{0, 0, 0}}, {0, 0}), ArgumentException);
}

// A car put into the world anew mid-race (switched off and on, as when it leaves its rail) takes
// its colliders, its own and its wheels', back with it, and allocates nothing doing so.
TEST_F(RigidbodyTest, ABodySwitchedOffAndOnTakesBackItsCollidersWithoutAllocating) {
    Road(10, 40);
    Rigidbody& car = Capsule("Car", {0, 0.2f, 0}, 52);
    std::vector<Collider*> colliders{car.Owner().GetComponent<Collider>()};
    for (int i = 0; i < 4; ++i) {
        SceneObject& wheel = SceneObject::Create("Wheel" + std::to_string(i));
        wheel.GetTransform().SetParent(&car.GetTransform(), false);
        wheel.GetTransform().SetLocalPosition({i % 2 ? 1.0f : -1.0f, 0.3f, i < 2 ? 1.0f : -1.0f});
        auto& sphere = wheel.AddComponent<SphereCollider>();
        sphere.SetRadius(0.3f);
        colliders.push_back(&sphere);
    }
    rig.RunFor(0.2, 0.02);
    for (Collider* collider : colliders) ASSERT_EQ(collider->AttachedRigidbody(), &car);
    for (int round = 0; round < 2; ++round) {
        // Only the switching is counted; the checks below stay outside, so what they allocate does
        // not matter.
        const std::uint64_t made = Testing::AllocationsDuring([&] {
            car.SetEnabled(false);
            car.SetEnabled(true);
        });
        EXPECT_EQ(made, 0u) << "round " << round;
        for (Collider* collider : colliders) {
            EXPECT_TRUE(collider->IsRegistered());
            EXPECT_EQ(collider->AttachedRigidbody(), &car);
        }
    }
    rig.RunFor(1, 0.02);
    // Without its colliders the car would have fallen about 4.9 units in this second.
    EXPECT_NEAR(car.Position().y, 0, 0.1f) << "still standing on the road";
}

// The same seed and input give the same run, bit for bit: bodies falling onto a road, bumping
// into each other, pushed at random, crossing triggers.
class Tally : public Component, public ContactListener {
public:
    // Owned by PlayTwin's caller and shared by all six bodies, so their entries form one list in
    // the order the callbacks come.
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter(Collider& other) override {
        journal->push_back("T" + other.Owner().Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        journal->push_back("C" + c.collider->Owner().Name());
    }
};

// Plays one seeded run and returns the raw bits of five floats per body and frame, 240 * 6 * 5 =
// 7200 words, while the journal collects contacts. The runtime is local, so one run is torn down
// before the next begins.
std::vector<std::uint32_t> PlayTwin(std::uint32_t seed, std::vector<std::string>& journal) {
    Testing::TestRuntime run(seed);
    Road(10, 40);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Body" + std::to_string(i);
        // x is -1.5, 0 or 1.5 and y rises from 2 to 7. Neighbours stand 1.5 apart but are 2 wide,
        // so they bump, and Body3 starts with its feet at 5, just where the top of Body0 is.
        Rigidbody& body =
            Capsule(name.c_str(),
                    {static_cast<float>(i % 3) * 1.5f - 1.5f, 2.0f + static_cast<float>(i), 0}, 52);
        body.SetConstraints(RigidbodyConstraints::kNone);
        body.Owner().AddComponent<Tally>().journal = &journal;
        bodies.push_back(&body);
    }
    for (int i = 0; i < 5; ++i) {
        SceneObject& gate = SceneObject::Create("Gate" + std::to_string(i));
        // z runs from -8 to 8 in steps of 4, so Gate2 stands where the bodies fall and the others
        // wait for those pushed along the road.
        gate.GetTransform().SetPosition({0, 1, -8 + 4.0f * static_cast<float>(i)});
        auto& box = gate.AddComponent<BoxCollider>();
        box.SetSize({20, 2, 1});
        box.SetIsTrigger(true);
    }
    std::vector<std::uint32_t> bits;
    Random& random = run.runtime().GetRandom();
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 20 == 0) {
            for (Rigidbody* body : bodies) {
                // Braces fix the three draws in order from left to right, which arguments in
                // parentheses would not; twin runs need the same sequence.
                body->AddForce({random.Range(-200.0f, 200.0f), random.Range(0.0f, 300.0f),
                                random.Range(-200.0f, 200.0f)},
                               ForceMode::Impulse);
            }
        }
        run.Frame();
        for (Rigidbody* body : bodies) {
            for (float v : {body->Position().x, body->Position().y, body->Position().z,
                            body->Rotation().x, body->Velocity().z}) {
                std::uint32_t word;
                // Bits are stricter than values: 0.0 and -0.0 compare equal as floats but differ
                // here, while a NaN with the same bits matches itself.
                std::memcpy(&word, &v, sizeof word);
                bits.push_back(word);
            }
        }
    }
    return bits;
}

TEST(PhysicsDeterminismTest, TwinRunsAgreeBitForBit) {
    std::vector<std::string> first, second, other;
    const auto a = PlayTwin(7, first);
    const auto b = PlayTwin(7, second);
    const auto c = PlayTwin(8, other);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << "the same seed diverged";
    EXPECT_THAT(second, ElementsAreArray(first));
    EXPECT_GT(first.size(), 6u) << "the run had contacts to compare";
    EXPECT_FALSE(a == c) << "the seed had no effect, so the run tested nothing";
}

}  // namespace
