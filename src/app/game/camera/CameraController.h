#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace App::Game {

// Follows a target once a physics step, while the target's object is active.
class AbstractTargetFollower : public Engine::Component {
public:
    Engine::Transform* Target() const { return target_.Get(); }
    void SetTargetTransform(Engine::Transform* target) { target_ = target; }
    void FixedUpdate() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    // `deltaTime` is the physics step, seconds.
    virtual void FollowTarget(float deltaTime) = 0;

private:
    Engine::Handle<Engine::Transform> target_;
};

// The race camera: behind and above the player's body, `distance` from a look point `offset.y`
// above the body and `offset.z` camera distances along its heading, at a height angle of
// rotateX degrees (plus the body's pitch while the car is within the first 90 path units). Each
// step closes half the gap to that place and faces the look point.
class CameraController final : public AbstractTargetFollower {
public:
    static constexpr float kPitchFollowUntil = 90;

    void SetTarget(Engine::SceneObject& object);
    // One follow step; nothing for a step of 0 or less or without a target.
    void FollowTarget(float deltaTime) override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void SetDistance(float distance) { distance_ = distance; }
    void SetRotateX(float degrees) { rotateX_ = degrees; }
    void SetOffset(glm::vec3 offset) { offset_ = offset; }

private:
    float moveSpeed_ = 10;
    float turnSpeed_ = 15;
    glm::vec3 offset_{0, 0.5f, -10};
    float distance_ = 0;
    float rotateX_ = 0;
};

}  // namespace App::Game
