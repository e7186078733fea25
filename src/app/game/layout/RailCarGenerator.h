#pragma once

#include <string>

#include "app/game/car/LaneType.h"
#include "engine/scene/Component.h"

namespace Engine {
class SmoothPath;
}

namespace App::Game {

class NPCCar;
class PlayerCar;

// Makes the race's cars on the stage's path, under `field`: the player's where its template
// puts it along the path, computer cars `offset` + 5 a column along it.
class RailCarGenerator final : public Engine::Component {
public:
    static constexpr float kColumnStep = 5;

    PlayerCar& GeneratePlayer();
    NPCCar& GenerateNPC(LaneType lane, int column);
    Engine::SmoothPath* Path() const { return path_.Get(); }

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    template <class Car>
    Car& Make(const std::string& address);

    Engine::Handle<Engine::SmoothPath> path_;
    std::string playerOrigin_;
    std::string npcOrigin_;
    Engine::Handle<Engine::Transform> field_;
    float offset_ = 0;
};

}  // namespace App::Game
