#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace App::Game {

// The burst a car shows as it dashes: a copy of the `effect` template under effectParent. The
// copy removes itself: its template carries a SelfDestruct.
class DashEffect final : public Engine::Component {
public:
    // The copy made, placed at effectParent's origin and aligned with it.
    Engine::SceneObject* ShowEffect();
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::SceneObject> effectParent_;
    std::string effect_;
};

// Destroys its object `lifetime` seconds after it first runs: for effects that nothing else
// removes.
class SelfDestruct final : public Engine::Component {
public:
    float Lifetime() const { return lifetime_; }
    void SetLifetime(float seconds) { lifetime_ = seconds; }
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    float lifetime_ = 1;
    float elapsed_ = 0;
};

}  // namespace App::Game
