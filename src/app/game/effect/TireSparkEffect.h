#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace App::Game {

class BaseCar;

// The tire sparks of a car body: objects that curves switch on and the car switches off while
// it slides or is airborne. speedBorder is the lowest absolute speed at which a curve shows them.
class TireSparkEffect final : public Engine::Component {
public:
    float SpeedBorder() const { return speedBorder_; }
    void ShowEffect();
    void HideEffect();
    bool IsAnyEffectActive() const;
    std::vector<Engine::Handle<Engine::SceneObject>>& Effects() { return effects_; }
    void DescribeFields(Engine::FieldVisitor& fields) override;
    // Makes room for the sparks' particles, which would otherwise be sized in the frame the
    // sparks first show.
    void Awake() override;

private:
    Engine::Handle<BaseCar> car_;
    std::vector<Engine::Handle<Engine::SceneObject>> effects_;
    float speedBorder_ = 30;
};

}  // namespace App::Game
