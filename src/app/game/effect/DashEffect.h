#pragma once

#include <string>

#include "app/game/effect/EffectPool.h"
#include "engine/scene/Component.h"

namespace App::Game {

// The burst a car shows as it dashes: a copy of the `effect` template under effectParent. The
// copy hides itself: its template carries a SelfDestruct. The car keeps two copies, as many as
// two dashes in a row show at once.
class DashEffect final : public Engine::Component {
public:
    static constexpr int kCopies = 2;

    void Start() override;
    // The copy shown, placed at effectParent's origin and aligned with it; null without an
    // effect or a parent.
    Engine::SceneObject* ShowEffect();
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::SceneObject> effectParent_;
    std::string effect_;
    EffectPool copies_;
};

// Destroys its object `lifetime` seconds after it first runs: for effects that nothing else
// removes. A kept one hides its object instead, and counts afresh each time it is shown.
class SelfDestruct final : public Engine::Component {
public:
    float Lifetime() const { return lifetime_; }
    void SetLifetime(float seconds) { lifetime_ = seconds; }
    bool Keep() const { return keep_; }
    void SetKeep(bool keep) { keep_ = keep; }
    void OnEnable() override { elapsed_ = 0; }
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    float lifetime_ = 1;
    float elapsed_ = 0;
    bool keep_ = false;
};

}  // namespace App::Game
