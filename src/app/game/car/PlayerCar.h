#pragma once

#include <optional>

#include "app/data/game/GameMessages.h"
#include "app/game/car/BaseCar.h"

namespace App::Common {
class GameAVPlayer;
}

namespace App::Game {

// The player's car. Its floor and ceiling start from minSpeed and maxSpeed and items and dash
// lanes raise them; it publishes its rank whenever that changes.
class PlayerCar final : public BaseCar {
public:
    float MinSpeed() const { return minSpeedNow_; }
    void SetMinSpeed(float speed) { minSpeedNow_ = speed; }
    float MaxSpeed() const { return maxSpeedNow_; }
    void SetMaxSpeed(float speed) { maxSpeedNow_ = speed; }
    float StartSpeed() const { return startSpeed_; }
    float AccelValue() const { return accelValue_; }

    void Start() override;
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void RaceStart() override;
    void Accel() override;
    // Tests against the start speed but clamps to the floor: a climb at a speed between the
    // two raises it to the floor.
    void Decelerate() override;
    void GetAccelItem() override;
    void CollideDashLane() override;
    void Dash() override;

private:
    float startSpeed_ = 10;
    float minSpeed_ = 20;
    float maxSpeed_ = 30;
    float accelValue_ = 0.5f;
    float minSpeedNow_ = 20;
    float maxSpeedNow_ = 30;
    std::optional<Data::Game::PlayerRaceRankData> playerRaceRankData_;
    Common::GameAVPlayer* gameAVPlayer_ = nullptr;
};

// A computer car: its speeds come from the speed table at its level, and it changes lane at
// random every 3 or 4 seconds.
class NPCCar final : public BaseCar {
public:
    float MinSpeed() const { return minSpeed_; }
    float MaxSpeed() const { return maxSpeed_; }
    int Level() const { return npcLevel_; }
    void ChangeLevel(int level) { npcLevel_ = level; }
    float Cycle() const { return cycle_; }

    void Awake() override;
    void FixedUpdate() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void RaceStart() override;
    void Accel() override;
    void Decelerate() override;
    void GetAccelItem() override;
    void CollideDashLane() override;
    void Dash() override;

private:
    void RestartTimer();
    float StartSpeedDrawn() const;

    int npcLevel_ = 5;
    float accelValue_ = 0;
    float minSpeed_ = 0;
    float maxSpeed_ = 0;
    float cycle_ = 0;
    float elapsedTime_ = 0;
};

// The car a collider's object belongs to: the player's found on it or its parents, else a
// computer car's, else null.
struct Utility {
    static BaseCar* GetBaseCar(const Engine::SceneObject& other);
};

}  // namespace App::Game
