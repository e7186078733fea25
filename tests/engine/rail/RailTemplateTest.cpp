/*
 * Writes a small course unit as JSON into a temporary folder, instantiates it, and checks both the
 * fields that were read and the ride that follows. The asset root has to point at the folder, and
 * the file has to be in it, before Instantiate looks the unit up by name. The runtime then runs
 * for a second and a raycast finds the car, which ties content, rail and physics together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rail/DollyCart.h"
#include "engine/rail/SmoothPath.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

// A course unit as content: a path, a cart riding it with a car body under it, and a goal
// trigger ahead; every field comes from the file.
TEST(RailTemplateTest, ACourseUnitLoadsFromContentAndRuns) {
    Testing::TestRuntime rig;
    Testing::TemporaryFolder content;
    AssetStore::Current().SetRoots({content.Path()});
    content.Write("Units/Straight.json", R"({
        "children": [
            {"name": "Path", "components": [{"type": "SmoothPath", "looped": false,
                "resolution": 8, "waypoints": [{"position": [0, 0, 0]},
                                               {"position": [0, 0, 50], "roll": 10},
                                               {"position": [0, 0, 100], "roll": 10}]}]},
            {"name": "Cart", "components": [{"type": "DollyCart", "path": "Path",
                "speed": 20, "position": 5, "updateMethod": "FixedUpdate"}],
             "children": [{"name": "Car", "layer": 8, "components": [
                {"type": "CapsuleCollider", "radius": 1, "height": 3, "center": [0, 1.5, 0]},
                {"type": "Rigidbody", "mass": 52, "useGravity": false, "constraints": 56,
                 "interpolation": "Interpolate", "isKinematic": true}]}]},
            {"name": "Goal", "transform": {"localPosition": [0, 1, 40]}, "components": [
                {"type": "BoxCollider", "size": [10, 4, 1], "isTrigger": true}]}
        ]
    })");
    SceneObject& unit = Instantiate("Units/Straight");
    auto* cart = unit.GetTransform().Find("Cart")->Owner().GetComponent<DollyCart>();
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(cart->Path(), nullptr);
    EXPECT_EQ(cart->Path()->Waypoints().size(), 3u);
    // The waypoints lie evenly on a straight line, so the curve is 100 long; roll turns the up
    // vector and adds no length.
    EXPECT_NEAR(cart->Path()->PathLength(), 100, 0.5f);
    auto* body = unit.GetTransform().Find("Cart/Car")->Owner().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 52);
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::kFreezeRotation);
    EXPECT_EQ(body->Interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_TRUE(unit.GetTransform().Find("Goal")->Owner().GetComponent<BoxCollider>()->IsTrigger());

    rig.RunFor(1.0);
    // The cart starts at 5 and rides at 20 units/s for one second: 5 + 20 = 25.
    EXPECT_NEAR(cart->Position(), 25, 1e-3);
    RaycastHit hit;
    // Bit 8 is the car's layer in the file. At y = 1 the ray meets the capsule where its straight
    // side begins, at the full radius of 1, so the hit lies at 25 - 1 = 24.
    ASSERT_TRUE(PhysicsWorld::Current().Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, 1u << 8));
    EXPECT_EQ(hit.collider->Owner().Name(), "Car");
    EXPECT_NEAR(hit.distance, 24, 0.1f) << "the body rides the cart";
    EXPECT_TRUE(rig.Errors().empty());
}

}  // namespace
