#pragma once

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/game/state/StateId.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace App::Game {

class BaseCar;

// The look of a car, posed each frame from what the car does; it reads the car and changes
// nothing of it. The wheels roll with the speed; while the car drives, the body bounces a
// little; in a lane change it leans and turns into the new lane; a jump squashes it at take-off
// and landing, stretches it in the air and tucks the wheels up; a crush spins it round (a tackle
// from the side, bool "Left" or "Right"), tumbles it over (knocked away, "Back") or flattens it
// (neither); a dash lifts its nose.
//
// It poses the tree built by the ModelRenderer on its own object: the tree's root carries the
// body's pose, the nodes named in kWheels roll and tuck (each node's rest height is its wheel's
// radius), and the node named Driver leans. A car with `paints` takes one by its place among the
// cars of its own kind under the same parent (in creation order), so that no two look alike.
//
// Template fields: "car" (the car), "paints" (colours; empty keeps the model's own).
class CarLook final : public Engine::Component {
public:
    static constexpr std::array<const char*, 4> kWheels = {"WheelFL", "WheelFR", "WheelRL",
                                                           "WheelRR"};

    // The index among the cars of this kind under the same parent; -1 before Start.
    int PaintIndex() const { return paintIndex_; }

    // Finds the model's nodes and paints the model. Throws MissingReferenceException when the
    // object has no ModelRenderer or the car is not set.
    void Start() override;
    // Poses the model for the frame: cheap, and allocates nothing.
    void LateUpdate() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    // Wheels rise this far (units) when fully tucked.
    static constexpr float kTuckLift = 0.16f;

private:
    // The model root's pose against its rest one, and the wheels'.
    struct Pose {
        glm::vec3 offset{0};  // units, in the car's axes
        // Degrees: x pitches the nose down, y turns it right, z rolls the right side up.
        glm::vec3 euler{0};
        glm::vec3 scale{1};
        float tuck = 0;        // 0..1: how far the wheels are drawn up into the body
        float driverRoll = 0;  // degrees, as euler.z
    };

    struct Node {
        Engine::Handle<Engine::Transform> transform;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        float angle = 0;  // degrees rolled, for a wheel
    };

    int FindPaintIndex() const;
    // Advances the springs and timers by `seconds` and computes pose_.
    void Advance(float seconds);
    void Spring(float seconds);
    void Apply();

    Engine::Handle<BaseCar> car_;
    std::vector<Engine::Color> paints_;

    Engine::Handle<Engine::Transform> root_;
    Node driver_;
    std::array<Node, kWheels.size()> wheels_;
    int paintIndex_ = -1;

    StateId state_ = StateId::NONE;
    float side_ = 0;         // +1 right, -1 left, 0 neither, as the bools were at entry
    bool back_ = false;      // knocked away, at entry
    float stateTime_ = 0;    // seconds of frames since the state was entered
    float bouncePhase_ = 0;  // cycles
    float squash_ = 0, squashVelocity_ = 0;  // the body's spring: y stretch, units a second
    float tuck_ = 0;
    float lastRise_ = 0;  // the body's speed along the car's up at the last frame
    Pose pose_;
};

}  // namespace App::Game
