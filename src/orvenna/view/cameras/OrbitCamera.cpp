/*
 * Turns origin, distance and two angles into a position and a look rotation. Setters and commands
 * change only these values and mark them dirty; UpdatePosition, run at the end of each LateUpdate,
 * writes the transform once however many changes came before it. Commands also store a force,
 * which LateUpdate damps and applies again.
 */
#include "orvenna/view/cameras/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Orvenna::View::Cameras {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The vector equality of the engine's maths: a squared length under 1e-10 counts as zero.
bool IsZero(glm::vec3 v) {
    return glm::dot(v, v) < 1e-10f;
}
bool IsZero(glm::vec2 v) {
    return glm::dot(v, v) < 1e-10f;
}

}  // namespace

void OrbitCamera::SetOrigin(glm::vec3 origin) {
    origin_ = origin;
    ClearForces();
    dirty_ = true;
}

void OrbitCamera::SetDistance(float distance) {
    distance_ = std::clamp(distance, minDistance, maxDistance);
    ClearForces();
    dirty_ = true;
}

void OrbitCamera::SetDegrees(glm::vec2 degrees) {
    // The default limits stop short of 90 degrees, where the view direction would be parallel to
    // the up vector used for the look rotation. The bearing isn't wrapped: 350 plus 20 is kept as
    // 370.
    degrees_ = {std::clamp(degrees.x, minDegreesX, maxDegreesX), degrees.y};
    ClearForces();
    dirty_ = true;
}

void OrbitCamera::ClearForces() {
    moveForce_ = glm::vec3(0);
    dollyForce_ = 0;
    orbitForce_ = glm::vec2(0);
}

glm::vec3 OrbitCamera::LocalToWorldDirection(glm::vec3 local) const {
    // The 3x3 part drops the translation, as a direction must not shift with the object's
    // position.
    return glm::mat3(GetTransform().LocalToWorld()) * local;
}

void OrbitCamera::UpdatePosition() {
    if (!dirty_) return;
    const float p = degrees_.x * kDegreesToRadians;
    const float y = degrees_.y * kDegreesToRadians;
    // Unit vector from the origin to the camera. At angles (0, 0) it is (0, 0, -1), so distance 10
    // puts the camera at z = -10 looking along +z; bearing 90 puts it on the -x side.
    const glm::vec3 offset{-std::cos(p) * std::sin(y), std::sin(p), -std::cos(p) * std::cos(y)};
    Engine::Transform& transform = GetTransform();
    const glm::vec3 position = origin_ + distance_ * offset;
    const glm::vec3 forward = glm::normalize(origin_ - position);
    transform.SetPositionAndRotation(position, glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
    dirty_ = false;
}

void OrbitCamera::TranslateBy(glm::vec2 delta) {
    origin_ += LocalToWorldDirection({delta.x, delta.y, 0});
    ClearForces();
    dirty_ = true;
    // Set after ClearForces, which would wipe it. At distance 10 a pan longer than 0.1 carries on.
    // The force stays in local axes and is turned to world space anew each frame.
    if (glm::length(delta) > distance_ / 100) moveForce_ = {delta.x, delta.y, 0};
}

void OrbitCamera::DollyBy(float delta) {
    distance_ = std::clamp(distance_ + delta, minDistance, maxDistance);
    ClearForces();
    dirty_ = true;
    // With the default range of 999, a step must exceed 9.99 to carry on.
    if (std::abs(delta) > (maxDistance - minDistance) / 100) dollyForce_ = delta;
}

void OrbitCamera::OrbitBy(glm::vec2 delta) {
    // SetDegrees clears the forces, so they are stored after it. Each axis is judged alone: (5, 2)
    // leaves inertia in x only.
    SetDegrees(degrees_ + delta);
    if (std::abs(delta.x) > 3.6f) orbitForce_.x = delta.x;
    if (std::abs(delta.y) > 3.6f) orbitForce_.y = delta.y;
}

void OrbitCamera::Start() {
    UpdatePosition();
}

void OrbitCamera::LateUpdate() {
    // Cut-off for pan and dolly inertia, 0.0999 with the default limits.
    const float stop = (maxDistance - minDistance) / 10000;
    if (!inertia) {
        // Nothing carries on.
    } else if (!IsZero(moveForce_)) {
        glm::vec3 f = moveForce_ * dampingRatio;
        if (glm::length(f) < stop) f = glm::vec3(0);
        origin_ += LocalToWorldDirection(f);
        ClearForces();
        dirty_ = true;
        moveForce_ = f;
    } else if (dollyForce_ != 0) {
        // The force is damped before use: a dolly of 20 adds 18.4 at the next LateUpdate, then
        // 16.928. Below the cut-off it becomes 0 and this branch is no longer taken.
        float f = dollyForce_ * dampingRatio;
        if (std::abs(f) < stop) f = 0;
        distance_ = std::clamp(distance_ + f, minDistance, maxDistance);
        ClearForces();
        dollyForce_ = f;
        dirty_ = true;
    } else if (!IsZero(orbitForce_)) {
        glm::vec2 f = orbitForce_ * dampingRatio;
        if (std::abs(f.x) < 0.036f) f.x = 0;
        if (std::abs(f.y) < 0.036f) f.y = 0;
        SetDegrees(degrees_ + f);
        // Stored again because SetDegrees has just cleared it.
        orbitForce_ = f;
    }
    // Outside the branches, so that setter changes are applied even with inertia off.
    UpdatePosition();
}

void OrbitCamera::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("srcCamera", srcCamera_);
    fields.Field("origin", origin_);
    fields.Field("distance", distance_);
    fields.Field("degrees", degrees_);
    fields.Field("inertia", inertia);
    fields.Field("minDistance", minDistance);
    fields.Field("maxDistance", maxDistance);
    fields.Field("minDegreesX", minDegreesX);
    fields.Field("maxDegreesX", maxDegreesX);
    fields.Field("dampingRatio", dampingRatio);
}

}  // namespace Orvenna::View::Cameras

ENGINE_REGISTER_COMPONENT(Orvenna::View::Cameras::OrbitCamera);
