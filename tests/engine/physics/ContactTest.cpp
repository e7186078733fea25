/*
 * Checks how trigger and solid contacts reach listeners, by running small scenes through a test
 * runtime and comparing the text lines they leave behind. The recorders made by the fixture write
 * to one shared log, so the order of its lines is the order in which callbacks ran across objects.
 * Scenes are built from static boxes and moving spheres or boxes, then stepped by frames of 0.02
 * seconds or for a span of time. Creation order matters, since several tests expect the object
 * made first to hear first. Tests that look at one stage at a time clear the log between stages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Writes every contact callback it receives as "Self:Event:Other".
class ContactRecorder : public Component, public ContactListener {
public:
    // Not owned. While it is null the events are dropped, though Hit still updates the last
    // collision.
    std::vector<std::string>* journal = nullptr;
    Collision last;

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Hit("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Hit("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Hit("CollisionExit", c); }

private:
    // The recorder's own object comes first in the line and the other collider's object last, so a
    // contact heard by both sides gives two different lines.
    void Note(const char* event, Collider& other) {
        if (journal) journal->push_back(Owner().Name() + ":" + event + ":" + other.Owner().Name());
    }
    // Keeps the collision before noting it, so a test can read the latest normal and body
    // afterwards. The collider pointer is dereferenced unchecked and must not be null.
    void Hit(const char* event, const Collision& c) {
        last = c;
        Note(event, *c.collider);
    }
};

class ContactTest : public ::testing::Test {
protected:
    Testing::TestRuntime rig;
    std::vector<std::string> log;

    // Points the recorder at the fixture's log. An object that was never passed here leaves no
    // lines of its own, but still shows up as the other side in lines of those that were.
    ContactRecorder& Listen(SceneObject& object) {
        auto& recorder = object.AddComponent<ContactRecorder>();
        recorder.journal = &log;
        return recorder;
    }

    // No Rigidbody is added, which is what makes the box static.
    SceneObject& StaticBox(const char* name, glm::vec3 position, glm::vec3 size, bool trigger) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return object;
    }

    // A body without gravity, moving at a constant velocity.
    Rigidbody& Mover(const char* name, glm::vec3 position, glm::vec3 velocity) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(0.5f);
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity(velocity);
        return body;
    }

    // Matches plain substrings and keeps log order. "Exit" therefore finds both trigger and
    // collision exits, while a name followed by a colon keeps "Line1:" from matching "Line11:".
    std::vector<std::string> Only(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& line : log) {
            if (line.find(part) != std::string::npos) out.push_back(line);
        }
        return out;
    }
};

TEST_F(ContactTest, TriggerReportsEnterEachStayAndExitToBothSidesInPairOrder) {
    Listen(StaticBox("Gate", {0, 0, 5}, {4, 4, 1}, true));
    Rigidbody& ball = Mover("Ball", {0, 0, 0}, {0, 0, 10});
    Listen(ball.Owner());

    // 0.2 units a step: the ball (radius 0.5) overlaps the gate (z 4.5 to 5.5) from z 4.0 on
    // and leaves after z 6.0, so 11 steps of overlap from the step at z 4.0.
    rig.RunFor(1.0);
    // An assertion that stops the test, because front, back and the indexing below need lines to
    // read.
    ASSERT_FALSE(log.empty());
    // The gate was made first, so its id is lower: it hears first in every step.
    EXPECT_EQ(log.front(), "Gate:TriggerEnter:Ball");
    EXPECT_EQ(log[1], "Ball:TriggerEnter:Gate");
    EXPECT_EQ(log[log.size() - 2], "Gate:TriggerExit:Ball");
    EXPECT_EQ(log.back(), "Ball:TriggerExit:Gate");
    EXPECT_EQ(Only("Gate:TriggerEnter").size(), 1u);
    EXPECT_EQ(Only("Gate:TriggerExit").size(), 1u);
    // Of the 11 overlapping steps the first reports Enter, which leaves 10 for Stay; the bounds
    // allow one step either way.
    const auto stays = Only("Gate:TriggerStay");
    EXPECT_GE(stays.size(), 9u);
    EXPECT_LE(stays.size(), 11u);
    EXPECT_TRUE(Only("Collision").empty()) << "a trigger makes no solid contact";
    EXPECT_NEAR(ball.Velocity().z, 10, 1e-4) << "nor slows what passes through it";
}

TEST_F(ContactTest, SeveralPairsComeInIdOrderAndAStaticPairReportsNothing) {
    Listen(StaticBox("A", {0, 0, 3}, {4, 4, 4}, true));
    Listen(StaticBox("B", {0, 0, 3}, {4, 4, 4}, true));  // overlaps A: both static, never told
    Listen(StaticBox("Wall", {0, 0, 3}, {1, 1, 1}, false));
    Rigidbody& ball = Mover("Ball", {0, 0, 3}, {0, 0, 0});
    // Kinematic and at rest, the ball stays inside the solid Wall instead of being pushed out.
    // Wall listens too, so the exact lists below also show that this overlap gives no collision
    // line.
    ball.SetIsKinematic(true);

    rig.Frame(0.02);
    EXPECT_THAT(log, ElementsAre("A:TriggerEnter:Ball", "B:TriggerEnter:Ball"));
    log.clear();

    // Disabling a trigger ends its pair without an Exit; enabling it again enters anew.
    auto* gate = StaticBox("C", {0, 0, 3}, {2, 2, 2}, true).GetComponent<BoxCollider>();
    Listen(gate->Owner());
    rig.Frame(0.02);
    EXPECT_THAT(log,
                ElementsAre("A:TriggerStay:Ball", "B:TriggerStay:Ball", "C:TriggerEnter:Ball"));
    log.clear();
    gate->SetEnabled(false);
    rig.Frame(0.02);
    EXPECT_THAT(log, ElementsAre("A:TriggerStay:Ball", "B:TriggerStay:Ball"));
    log.clear();
    gate->SetEnabled(true);
    rig.Frame(0.02);
    EXPECT_THAT(log,
                ElementsAre("A:TriggerStay:Ball", "B:TriggerStay:Ball", "C:TriggerEnter:Ball"));
}

// Cars cross thin lines at up to 220 units a second, 4.4 units a step: more than the line and
// a small collider together, so only a test along the whole move catches every crossing.
struct CrossingCase {
    const char* name;
    bool viaParent;      // moved by code (a cart) rather than by velocity
    float colliderSize;  // edge of the moving box
};

class FastCrossingTest : public ContactTest, public ::testing::WithParamInterface<CrossingCase> {};

// At 4.4 units a step, the 1-unit line plus a 0.3 box spans only 1.3 units and with the 2.4 box
// 3.4, so both could lie wholly between two step positions.
TEST_P(FastCrossingTest, ThinTriggerIsNeverMissedAt220UnitsPerSecond) {
    const CrossingCase param = GetParam();
    constexpr float kSpeed = 220;
    int misses = 0;
    // Many starting phases relative to the step grid.
    for (int phase = 0; phase < 12; ++phase) {
        const std::string gateName = "Line" + std::to_string(phase);
        // Gates of earlier phases stay in the world, so each phase gets its own lane, 20 units
        // from the last and well clear of gates 4 wide.
        const float x = static_cast<float>(phase) * 20;
        Listen(StaticBox(gateName.c_str(), {x, 0, 50}, {4, 4, 1}, true));
        SceneObject& cart = SceneObject::Create("Cart");
        // Offsets run from 0 to 4.07, nearly one whole step of 4.4, so the line is met at
        // different points within the step.
        cart.GetTransform().SetPosition({x, 0, 0.37f * static_cast<float>(phase)});
        SceneObject& car = SceneObject::Create("Car", &cart.GetTransform());
        car.AddComponent<BoxCollider>().SetSize(glm::vec3(param.colliderSize));
        auto& body = car.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        if (param.viaParent) {
            body.SetIsKinematic(true);
        } else {
            body.SetVelocity({0, 0, kSpeed});
        }
        // 40 steps cover 176 units, well past the line at z 50 from any of the starts, so the Exit
        // has time to come too.
        for (int step = 0; step < 40; ++step) {
            if (param.viaParent) {
                Transform& t = cart.GetTransform();
                t.SetPosition(t.Position() + glm::vec3(0, 0, kSpeed * 0.02f));
            }
            rig.Frame(0.02);
        }
        // Counts a repeated Enter as well as an absent one.
        if (Only(gateName + ":TriggerEnter").size() != 1) ++misses;
        EXPECT_EQ(Only(gateName + ":TriggerExit").size(), 1u) << gateName;
        SceneObject::Destroy(cart);
        rig.Frame(0.001);
    }
    EXPECT_EQ(misses, 0);
}

// The case name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Moves, FastCrossingTest,
                         ::testing::Values(CrossingCase{"VelocitySmallBox", false, 0.3f},
                                           CrossingCase{"VelocityCarBox", false, 2.4f},
                                           CrossingCase{"CartSmallBox", true, 0.3f},
                                           CrossingCase{"CartCarBox", true, 2.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ABodyLandingOnGroundCollidesEntersStaysAndExits) {
    Listen(StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, false));
    SceneObject& crate = SceneObject::Create("Crate");
    crate.GetTransform().SetPosition({0, 3, 0});
    crate.AddComponent<BoxCollider>();
    auto& body = crate.AddComponent<Rigidbody>();
    // Kept from tipping, the crate rests flat, so its centre settles half an edge above the
    // ground's top at y 0.
    body.SetConstraints(RigidbodyConstraints::kFreezeRotation);
    ContactRecorder& crateEars = Listen(crate);

    rig.RunFor(2.0);
    EXPECT_EQ(Only("Crate:CollisionEnter:Ground").size(), 1u);
    EXPECT_EQ(Only("Ground:CollisionEnter:Crate").size(), 1u);
    EXPECT_GT(Only("Crate:CollisionStay:Ground").size(), 20u) << "resting contact stays";
    EXPECT_TRUE(Only("CollisionExit").empty());
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f) << "rests on the ground";
    EXPECT_GT(crateEars.last.normal.y, 0.9f) << "the normal points from the ground to the crate";
    EXPECT_EQ(crateEars.last.rigidbody, nullptr) << "the ground is static";

    log.clear();
    crate.GetTransform().SetPosition({0, 10, 0});
    rig.Frame(0.02);
    rig.Frame(0.02);
    // Filtered, because only the exits and their order matter here: the ground was made first and
    // hears first.
    EXPECT_THAT(Only("Exit"),
                ElementsAre("Ground:CollisionExit:Crate", "Crate:CollisionExit:Ground"));
}

TEST_F(ContactTest, IgnoredLayersNeitherCollideNorTrigger) {
    PhysicsWorld& world = PhysicsWorld::Current();
    world.IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the order of the two layers must not matter.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 8));

    SceneObject& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, false);
    ground.SetLayer(9);
    SceneObject& gate = StaticBox("Gate", {0, 1, 0}, {4, 1, 4}, true);
    gate.SetLayer(9);
    Listen(gate);
    Rigidbody& ball = Mover("Ball", {0, 3, 0}, {0, 0, 0});
    ball.SetUseGravity(true);
    ball.Owner().SetLayer(8);

    rig.RunFor(1.0);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(ball.Position().y, -0.5f) << "fell through the ignored ground";

    world.IgnoreLayerCollision(8, 9, false);
    // Back above the gate with its speed cleared, the ball repeats the same fall, now with the
    // layers colliding.
    ball.MovePosition({0, 3, 0});
    ball.SetVelocity({0, 0, 0});
    rig.RunFor(1.0);
    EXPECT_EQ(Only("Gate:TriggerEnter:Ball").size(), 1u);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f) << "lands once the layers collide again";
}

TEST_F(ContactTest, AListenerMayDisableTheColliderItHearsAbout) {
    // An item that hides itself on contact: the pair ends, the other side still hears the Enter
    // only if its turn comes before, and nothing crashes or repeats.
    class Pickup : public Component, public ContactListener {
    public:
        int taken = 0;
        void OnTriggerEnter(Collider&) override {
            ++taken;
            Owner().SetActive(false);
        }
    };
    // Made before the ball, so the pickup hears first and has hidden itself by the ball's turn.
    SceneObject& item = StaticBox("Item", {0, 0, 3}, {1, 1, 1}, true);
    auto& pickup = item.AddComponent<Pickup>();
    Rigidbody& ball = Mover("Ball", {0, 0, 0}, {0, 0, 10});
    Listen(ball.Owner());

    rig.RunFor(1.0);
    EXPECT_EQ(pickup.taken, 1);
    EXPECT_TRUE(log.empty()) << "the ball's turn came after the item had gone";
    // After a second at 10 units a second the ball is near z 10, far beyond the item's far face at
    // 3.5.
    item.SetActive(true);
    rig.Frame(0.02);
    EXPECT_TRUE(log.empty()) << "the ball is past it now";
}

}  // namespace
