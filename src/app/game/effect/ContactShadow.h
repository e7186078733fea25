#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace Engine {
class MeshRenderer;
}

namespace App::Game {

// A soft dark blob on the ground under a car body: a transparent square with a radial fade,
// laid each frame on whatever the ground ray finds straight below its parent (the body), flat on
// that surface and turned with the body. It shrinks and fades as the body rises and hides when
// no ground lies within reach. One ray and two triangles a frame; the square, its picture and
// its material are shared by every shadow of a run.
//
// Template fields: "size" (units across at the ground, x by z), "opacity" (0..1, at the
// ground), "restHeight" (units from the body's origin down to the ground when it stands on it),
// "fadeHeight" (units above the resting height at which the shadow has gone) and "reach" (units:
// the longest ray).
class ContactShadow final : public Engine::Component {
public:
    // Adds the renderer, or takes the one on the object.
    void Awake() override;
    void LateUpdate() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    bool IsShowing() const;
    // Units the body stood above its resting height at the last frame.
    float Lift() const { return lift_; }
    float Opacity() const { return opacity_; }

private:
    void Hide();

    glm::vec2 size_{2.4f, 4.0f};
    float opacity_ = 0.45f;
    float restHeight_ = 1.5f;
    float fadeHeight_ = 6;
    float reach_ = 20;

    Engine::Handle<Engine::MeshRenderer> renderer_;
    float lift_ = 0;
};

}  // namespace App::Game
