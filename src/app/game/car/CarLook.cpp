/*
 * Poses a car's model each frame from the car's state, speed and animation bools. Start finds the
 * model's nodes and stores their rest poses; LateUpdate then runs Advance, which builds a new
 * pose, and Apply, which writes it on top of the rest poses, so the pose itself never accumulates.
 * What does carry over between frames is the squash spring, the tuck, the wheel angles, the bounce
 * phase and the state seen last.
 */
#include "app/game/car/CarLook.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "app/game/car/BaseCar.h"
#include "app/game/state/BaseState.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Exception.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ModelRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace App::Game {

namespace {

// Rotations turn the body about this point of the model (a little above the floor pan), so that
// a spin or a tumble keeps the car in place; squashes keep the wheels on the ground.
constexpr glm::vec3 kPivot{0, 0.6f, 0};
// The body's squash spring: stiff enough to settle in half a second, soft enough to wobble once.
constexpr float kStiffness = 260;
// With stiffness 260 a swing takes about 0.43 s and fades as e^(-7t), to some 3% after half a
// second.
constexpr float kDamping = 14;
// Longest integration step in seconds; splitting long frames into such steps keeps the stiff
// spring from blowing up.
constexpr float kSpringStep = 1.0f / 120;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
// 0 at both ends, 1 half way.
float Bell(float u) {
    return std::sin(glm::pi<float>() * Clamp01(u));
}
// Fast at first, then settling: half way through the time, 0.875 of the way is done.
float EaseOut(float u) {
    const float v = 1 - Clamp01(u);
    return 1 - v * v * v;
}
// The ends must differ, as their distance is the divisor. From 0.5 to 1, the value 0.75 gives 0.5.
float SmoothStep(float from, float to, float value) {
    const float u = Clamp01((value - from) / (to - from));
    return u * u * (3 - 2 * u);
}

// Depth first, starting with the node itself; the first match wins, and null means no such name.
Engine::Transform* FindNamed(Engine::Transform& transform, std::string_view name) {
    if (transform.Name() == name) return &transform;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (auto* found = FindNamed(transform.GetChild(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

void CarLook::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("car", car_);
    fields.Field("paints", paints_);
}

void CarLook::Start() {
    if (!car_) {
        throw Engine::MissingReferenceException(fmt::format("the look {} has no car", Name()));
    }
    auto* renderer = GetComponent<Engine::ModelRenderer>();
    if (!renderer || !renderer->Instance()) {
        throw Engine::MissingReferenceException(
            fmt::format("the look {} has no model to pose", Name()));
    }
    paintIndex_ = FindPaintIndex();
    if (!paints_.empty()) {
        // Paints repeat when cars outnumber them: with three paints, index 4 takes paint 1.
        renderer->SetPaint(paints_[static_cast<std::size_t>(paintIndex_) % paints_.size()]);
    }
    Engine::Transform& tree = renderer->Instance()->GetTransform();
    root_ = &tree;
    // Rest poses must be stored before the first Apply moves the nodes. A name the model lacks
    // leaves the handle unset, and later steps skip that node.
    auto remember = [&tree](Node& node, std::string_view name) {
        if (Engine::Transform* found = FindNamed(tree, name)) {
            node.transform = found;
            node.position = found->LocalPosition();
            node.rotation = found->LocalRotation();
        }
    };
    remember(driver_, "Driver");
    for (std::size_t i = 0; i < kWheels.size(); ++i) remember(wheels_[i], kWheels[i]);
}

// Counts the cars of exactly the same dynamic type that come before this one among its siblings,
// or among the scene's roots when it has no parent. With a player car first, the second computer
// car gets 1.
int CarLook::FindPaintIndex() const {
    const BaseCar& self = *car_;
    const Engine::SceneObject& own = self.Owner();
    const auto& kind = typeid(self);
    int index = 0;
    auto count = [&](const Engine::SceneObject& other) {
        if (&other == &own) return true;
        const auto* car = other.GetComponent<BaseCar>();
        if (car && typeid(*car) == kind) ++index;
        return false;
    };
    if (Engine::Transform* parent = own.GetTransform().Parent()) {
        for (int i = 0; i < parent->ChildCount(); ++i) {
            if (count(parent->GetChild(i).Owner())) break;
        }
    } else {
        for (const auto& root : own.GetScene().RootObjects()) {
            if (count(*root)) break;
        }
    }
    return index;
}

void CarLook::LateUpdate() {
    if (!car_ || !root_) return;
    Advance(Engine::Runtime::Current().GetTime().DeltaTime());
    Apply();
}

// Velocity is updated before position, which keeps the oscillation stable. The last step is the
// remainder: 0.02 s runs as two steps of 1/120 s and one of about 0.0033 s.
void CarLook::Spring(float seconds) {
    for (float left = seconds; left > 0; left -= kSpringStep) {
        const float h = std::min(left, kSpringStep);
        squashVelocity_ += (-kStiffness * squash_ - kDamping * squashVelocity_) * h;
        squash_ += squashVelocity_ * h;
    }
}

void CarLook::Advance(float seconds) {
    const BaseCar& car = *car_;
    const StateId state = car.GetStateMaschine().GetCurrentStateId();
    const float side = car.AnimationBoolean("Right")  ? 1.0f
                       : car.AnimationBoolean("Left") ? -1.0f
                                                      : 0.0f;
    // A lane change during a slide starts a new slide, toward the other side.
    if (state != state_ || (state == StateId::SLIDE && side != side_)) {
        // Leaving a flattening crush pops the body up. This reads the old state's side_ and back_,
        // so it must come before they are overwritten.
        if (state_ == StateId::CRUSH && side_ == 0 && !back_) squashVelocity_ += 3.5f;
        if (state == StateId::JUMP) squashVelocity_ -= 2.5f;  // a crouch before the leap
        if (state == StateId::DASH) squashVelocity_ += 1.5f;
        // Side and back are held from entry, so bools that change during a crush do not alter the
        // animation under way.
        state_ = state;
        side_ = side;
        back_ = car.AnimationBoolean("Back");
        stateTime_ = 0;
    } else {
        stateTime_ += seconds;
    }

    // A hard stop of a fall is a landing: the body gives a little.
    const float rise = glm::dot(car.Body().Velocity(), car.GetTransform().Up());
    // Going from -10 to 0 within a frame pushes the spring down by 3.5; the push is capped at 4.
    if (lastRise_ < -2 && rise - lastRise_ > 2.5f) {
        squashVelocity_ -= std::min((rise - lastRise_) * 0.35f, 4.0f);
    }
    lastRise_ = rise;
    Spring(seconds);

    Pose pose;
    const float speed = std::fabs(car.Speed());
    for (Node& wheel : wheels_) {
        if (!wheel.transform) continue;
        // The floor keeps a wheel resting at height zero from dividing by zero. At speed 10 and
        // radius 0.5, a 0.02 s frame rolls it about 23 degrees.
        const float radius = std::max(wheel.position.y, 0.05f);
        wheel.angle = std::fmod(wheel.angle + glm::degrees(speed * seconds / radius), 360.0f);
    }

    const bool driving =
        state_ == StateId::MOVE || state_ == StateId::SLIDE || state_ == StateId::DASH;
    if (driving) {
        const float frequency = 2 + 0.08f * speed;  // bounces a second
        // The phase is accumulated rather than computed from elapsed time, so a change of speed
        // alters the rhythm without a jump.
        bouncePhase_ = std::fmod(bouncePhase_ + frequency * seconds, 1.0f);
        const float amount = Clamp01(speed / 10);
        const float wave = 2 * glm::pi<float>() * bouncePhase_;
        // The cosine term stays within 0 to 1, so the bounce only lifts the body: up to 0.055
        // units at speed 25. Below speed 10 it fades out with the speed.
        pose.offset.y += amount * (0.03f + 0.001f * speed) * (0.5f - 0.5f * std::cos(wave));
        pose.euler.x += amount * 0.8f * std::sin(wave);
    }

    float stretch = squash_;
    switch (state_) {
        case StateId::SLIDE: {
            const float u = stateTime_ / Slide::kDuration;
            const float lean = Bell(u);
            // The turn runs 1.3 times as fast as the lean and is over at about 77% of the slide,
            // so the car points straight again before it levels.
            pose.euler.y += side_ * 14 * Bell(std::min(u * 1.3f, 1.0f));
            pose.euler.z -= side_ * 8 * lean;
            pose.driverRoll -= side_ * 12 * lean;
            break;
        }
        case StateId::DASH: {
            // The nose rises over 0.12 s, holds, then sinks during the second half of the dash.
            const float lift = Clamp01(stateTime_ / 0.12f) *
                               (1 - SmoothStep(0.5f, 1.0f, stateTime_ / Dash::kDuration));
            pose.euler.x -= 8 * lift;
            break;
        }
        case StateId::JUMP:
            // Nose up while rising, down while falling: a rise of 5 pitches it up 6 degrees, and
            // the limit is reached at 10.
            pose.euler.x += std::clamp(-rise * 1.2f, -12.0f, 12.0f);
            stretch += Clamp01(std::fabs(rise) / 10) * 0.12f;
            break;
        case StateId::CRUSH: {
            const float u = stateTime_ / Crush::kDuration;
            if (back_) {
                // A whole turn ends in the rest orientation, so leaving the state causes no snap;
                // the same holds for the side spin.
                pose.euler.x -= 360 * EaseOut(u);
                pose.offset.y += 0.25f * Bell(u);
            } else if (side_ != 0) {
                pose.euler.y += side_ * 360 * EaseOut(u);
                pose.offset.y += 0.35f * Bell(u);
            } else {
                // Flat within the first 12% of the crush and restored over the last 20%; fully
                // flat is 0.45 high and 1.25 wide.
                const float flat = Clamp01(u / 0.12f) * (1 - SmoothStep(0.8f, 1.0f, u));
                pose.scale.y *= 1 - 0.55f * flat;
                pose.scale.x *= 1 + 0.25f * flat;
                pose.scale.z *= 1 + 0.25f * flat;
            }
            break;
        }
        default: break;
    }
    // Height and width trade off: a stretch of -0.2 gives 0.8 high and 1.1 wide. The floor keeps a
    // hard squash from turning the body inside out.
    pose.scale.y *= std::max(1 + stretch, 0.3f);
    pose.scale.x *= 1 - 0.5f * stretch;
    pose.scale.z *= 1 - 0.5f * stretch;

    // Tucked through a jump, and through the flight off the goal ramp.
    const bool flying = state_ == StateId::JUMP || (!car.OnRail() && std::fabs(rise) > 1);
    const float tuckTarget = flying ? 1.0f : 0.0f;
    // Covers a fifth of the remaining distance in a 1/60 s frame; the cap prevents overshoot in
    // frames longer than 1/12 s.
    tuck_ += (tuckTarget - tuck_) * std::min(1.0f, seconds * 12);
    pose.tuck = tuck_;
    pose_ = pose;
}

void CarLook::Apply() {
    const glm::quat rotation = Engine::Transform::Euler(pose_.euler);
    root_->SetLocalRotation(rotation);
    root_->SetLocalScale(pose_.scale);
    // Shifts the root so that kPivot stays put under the rotation: upside down, the root moves up
    // 1.2. Scale is left out, so squashes work from the root's origin.
    root_->SetLocalPosition(pose_.offset + kPivot - rotation * kPivot);
    if (driver_.transform) {
        driver_.transform->SetLocalRotation(driver_.rotation *
                                            Engine::Transform::Euler({0, 0, pose_.driverRoll}));
    }
    for (Node& wheel : wheels_) {
        if (!wheel.transform) continue;
        wheel.transform->SetLocalPosition(wheel.position + glm::vec3(0, pose_.tuck * kTuckLift, 0));
        wheel.transform->SetLocalRotation(wheel.rotation *
                                          Engine::Transform::Euler({wheel.angle, 0, 0}));
    }
}

}  // namespace App::Game

ENGINE_REGISTER_COMPONENT(App::Game::CarLook);
