/*
 * Moves the race camera after its target, one physics step at a time. The base class checks that
 * there is an active target and hands over to FollowTarget, which derives a look point and a
 * camera place from the body's position, heading and pitch, and then goes part of the way there.
 */
#include "app/game/camera/CameraController.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/game/car/PlayerCar.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace App::Game {

void AbstractTargetFollower::FixedUpdate() {
    Engine::Transform* target = target_.Get();
    if (!target || !target->Owner().ActiveSelf()) return;
    FollowTarget(static_cast<float>(Engine::Time::kFixedDeltaTime));
}

void AbstractTargetFollower::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("target", target_);
}

void CameraController::SetTarget(Engine::SceneObject& object) {
    SetTargetTransform(&object.GetTransform());
}

void CameraController::FollowTarget(float deltaTime) {
    Engine::Transform* target = Target();
    if (deltaTime <= 0 || !target) return;
    constexpr float kRadians = 0.017453292f;
    const glm::vec3 euler = Engine::Transform::ToEuler(target->Rotation());
    const auto* car = target->Owner().GetComponentInParent<PlayerCar>();
    float angle = rotateX_;
    // A target without a PlayerCar above it uses rotateX_ alone, as does a car beyond the limit.
    if (car && car->LanePosition() < kPitchFollowUntil) angle += euler.x;
    const float pitch = angle * kRadians;
    // The minus sign puts the camera behind: for a heading of 90 degrees dx is -h and dz is 0, so
    // a body heading along +x has the camera on its -x side.
    const float yaw = -euler.y * kRadians;
    const float h = distance_ * std::cos(pitch);
    const float dx = h * std::sin(yaw);
    const float dz = h * std::cos(yaw);
    const glm::vec3 p = target->Position();
    // With distance 4, a height angle of 0 and offset z 0.5, the look point lies 2 units ahead of
    // the body.
    const glm::vec3 look(p.x - dx * offset_.z, p.y + offset_.y, p.z + dz * offset_.z);

    Engine::Transform& self = GetTransform();
    const glm::vec3 c = self.Position();
    const glm::vec3 toLook = look - c;
    glm::quat rotation = self.Rotation();
    // Normalizing a zero vector would give NaN, so within a millionth of a unit of the look point
    // the old rotation stays.
    if (glm::dot(toLook, toLook) > 1e-12f) {
        rotation = glm::quatLookAtLH(glm::normalize(toLook), glm::vec3(0, 1, 0));
    }
    const glm::vec3 goal(look.x + dx, look.y + distance_ * std::sin(pitch), look.z - dz);
    // The half is per step and not scaled by deltaTime: a gap of 8 becomes 4, then 2. Changing the
    // physics step therefore changes how fast the camera catches up.
    self.SetPositionAndRotation(c + (goal - c) * 0.5f, rotation);
}

void CameraController::DescribeFields(Engine::FieldVisitor& fields) {
    AbstractTargetFollower::DescribeFields(fields);
    fields.Field("moveSpeed", moveSpeed_);
    fields.Field("turnSpeed", turnSpeed_);
    fields.Field("offset", offset_);
    fields.Field("distance", distance_);
    fields.Field("rotateX", rotateX_);
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::CameraController);
