#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

// A carrier that places its object anew on the same pose every step, as a cart at rest does.
class Replacer : public Component {
public:
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    void FixedUpdate() override { GetTransform().SetPositionAndRotation(position, rotation); }
};

// A frozen body far from its turned parent, whose pose is set again on every step: rounding
// through the parent must not walk the body away, drawn interpolated or not.
TEST(FrozenBodyTest, AFrozenBodyStaysPutUnderAParentPlacedAgainOnTheSamePose) {
    for (auto interpolation : {RigidbodyInterpolation::None, RigidbodyInterpolation::Interpolate}) {
        SCOPED_TRACE(static_cast<int>(interpolation));
        Testing::TestRuntime rig;
        SceneObject& root = SceneObject::Create("Root");
        auto& carrier = root.AddComponent<Replacer>();
        carrier.position = {227.3f, 1.96f, 771.1f};
        carrier.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
        root.GetTransform().SetPositionAndRotation(carrier.position, carrier.rotation);
        SceneObject& car = SceneObject::Create("Car", &root.GetTransform());
        car.GetTransform().SetLocalPosition({0.004f, -37.67f, 235.14f});
        auto& capsule = car.AddComponent<CapsuleCollider>();
        capsule.SetRadius(1);
        capsule.SetHeight(3);
        auto& body = car.AddComponent<Rigidbody>();
        body.SetMass(52);
        body.SetUseGravity(false);
        body.SetInterpolation(interpolation);
        rig.Frames(3);
        body.SetConstraints(RigidbodyConstraints::kFreezeAll);
        body.SetVelocity({0, 0, 0});
        rig.RunFor(0.1);
        const glm::vec3 rest = car.GetTransform().Position();
        rig.RunFor(4);
        EXPECT_EQ(car.GetTransform().Position(), rest);
        EXPECT_TRUE(rig.Errors().empty());
    }
}

}  // namespace
