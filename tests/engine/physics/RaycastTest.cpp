#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAreArray;

namespace {

// Along +z from the origin: a solid box, a trigger, a box on "Ignore Raycast", and a sphere on
// a body, each a unit thick, at 5, 10, 15 and 20.
class RaycastTest : public ::testing::Test {
protected:
    RaycastTest() {
        Place("Near", 5, 0, false, false);
        Place("Gate", 10, 8, true, false);
        Place("Hidden", 15, kIgnoreRaycastLayer, false, false);
        Place("Car", 20, 9, false, true);
        rig.Frame(0.02);
    }

    void Place(const char* name, float z, int layer, bool trigger, bool body) {
        SceneObject& object = SceneObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition({0, 0, z});
        if (body) {
            object.AddComponent<SphereCollider>().SetRadius(0.5f);
            object.AddComponent<Rigidbody>().SetIsKinematic(true);
        } else {
            auto& box = object.AddComponent<BoxCollider>();
            box.SetIsTrigger(trigger);
        }
    }

    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const auto& hit : hits) names.push_back(hit.collider->Owner().Name());
        return names;
    }

    Testing::TestRuntime rig;
};

struct RayCase {
    const char* name;
    LayerMask mask;
    QueryTriggers triggers;
    float reach;
    std::vector<std::string> expected;  // nearest first; the first is Raycast's answer
};

class RayMaskTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMaskTest, MaskTriggersAndReachChooseWhatTheRaySees) {
    const RayCase& param = GetParam();
    PhysicsWorld& world = PhysicsWorld::Current();
    std::vector<RaycastHit> hits;
    world.RaycastAll({0, 0, 0}, {0, 0, 2}, hits, param.reach, param.mask, param.triggers);
    EXPECT_THAT(Names(hits), ElementsAreArray(param.expected));

    RaycastHit hit;
    const bool any =
        world.Raycast({0, 0, 0}, {0, 0, 1}, hit, param.reach, param.mask, param.triggers);
    ASSERT_EQ(any, !param.expected.empty());
    if (any) EXPECT_EQ(hit.collider->Owner().Name(), param.expected.front());
}

constexpr LayerMask Bit(int layer) {
    return LayerMask{1} << layer;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayMaskTest,
    ::testing::Values(
        RayCase{
            "Default", kDefaultRaycastLayers, QueryTriggers::Collide, 100, {"Near", "Gate", "Car"}},
        RayCase{"AllLayers",
                kAllLayers,
                QueryTriggers::Collide,
                100,
                {"Near", "Gate", "Hidden", "Car"}},
        RayCase{"NoTriggers", kAllLayers, QueryTriggers::Ignore, 100, {"Near", "Hidden", "Car"}},
        RayCase{"TwoLayers", Bit(8) | Bit(9), QueryTriggers::Collide, 100, {"Gate", "Car"}},
        RayCase{"BodyOnly", Bit(9), QueryTriggers::Collide, 100, {"Car"}},
        RayCase{"Short", kAllLayers, QueryTriggers::Collide, 12, {"Near", "Gate"}},
        RayCase{"NothingThere", Bit(20), QueryTriggers::Collide, 100, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, HitGivesPointNormalDistanceAndBody) {
    PhysicsWorld& world = PhysicsWorld::Current();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    EXPECT_EQ(hit.rigidbody, nullptr);

    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Bit(9)));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-2);
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.rigidbody->Owner().Name(), "Car");

    // A body moved by code is seen where it now is, without waiting for a step.
    hit.rigidbody->Owner().GetTransform().SetPosition({0, 0, 30});
    rig.Frame(0.02);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Bit(9)));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-2);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no ray";
}

TEST_F(RaycastTest, StaticCollidersMovedByCodeOrByAParentAreFoundWhereTheyNowAre) {
    SceneObject& unit = SceneObject::Create("Unit");
    SceneObject& wall = SceneObject::Create("Wall", &unit.GetTransform());
    wall.SetLayer(20);
    wall.AddComponent<BoxCollider>();
    // Steps once, then looks along +z from z = -10 for the wall alone.
    auto distanceAfterStep = [this] {
        rig.Frame(0.02);
        RaycastHit hit;
        const bool found =
            PhysicsWorld::Current().Raycast({0, 0, -10}, {0, 0, 1}, hit, 100, Bit(20));
        return found ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distanceAfterStep(), 9.5f, 1e-3);
    wall.GetTransform().SetLocalPosition({0, 0, 3});
    EXPECT_NEAR(distanceAfterStep(), 12.5f, 1e-3);
    // Twice in a row, with nothing reading the wall's pose in between.
    unit.GetTransform().SetPosition({0, 0, 10});
    unit.GetTransform().SetPosition({0, 0, 20});
    EXPECT_NEAR(distanceAfterStep(), 32.5f, 1e-3);
    unit.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(distanceAfterStep(), 12.5f, 1e-3);
}

// A camera at the origin looking along +z, as the render layer's camera will be seen.
class TestCamera : public Component, public PointerRaySource {
public:
    bool ScreenPointToRay(glm::vec2 point, glm::vec3& origin, glm::vec3& direction) const override {
        // Left-handed view: flip z so that +z is in front of the camera.
        const glm::mat4 view = glm::scale(glm::mat4(1), {1, 1, -1});
        const glm::mat4 projection =
            glm::perspective(glm::radians(60.0f), 1080.0f / 1920.0f, 0.3f, 1000.0f);
        return RayFromMatrix(projection * view, {1080, 1920}, point, origin, direction);
    }
    float FarDistance() const override { return 1000; }
    LayerMask CullingMask() const override { return ~Bit(9); }
};

TEST_F(RaycastTest, PointerRaysFromACameraHitTriggersAndRespectMasks) {
    SceneObject& camera = SceneObject::Create("Camera");
    camera.AddComponent<TestCamera>();
    auto& raycaster = camera.AddComponent<PhysicsRaycaster>();

    PointerEventData pointer;
    pointer.position = {540, 960};  // the screen's centre: straight ahead
    std::vector<RaycastResult> results;
    raycaster.Raycast(pointer, results);
    std::vector<std::string> names;
    for (const auto& result : results) names.push_back(result.object->Name());
    // The camera's culling mask hides the car; Hidden is seen, as the event mask is all.
    EXPECT_THAT(names, ElementsAreArray({"Near", "Gate", "Hidden"}));
    ASSERT_FALSE(results.empty());
    EXPECT_NEAR(results[0].distance, 4.5f - 0.3f, 0.05f) << "from the near plane";

    raycaster.SetEventMask(Bit(8));
    EXPECT_EQ(EventSystem::Current().ObjectAt({540, 960})->Name(), "Gate")
        << "the event system finds the trigger through the raycaster";

    pointer.position = {20, 1900};  // the top left corner: the ray misses everything
    results.clear();
    raycaster.Raycast(pointer, results);
    EXPECT_TRUE(results.empty());
}

}  // namespace
