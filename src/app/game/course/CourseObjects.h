#pragma once

#include <string>

#include "app/data/game/StageSceneList.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

namespace App::Game {

class BaseCar;

// Course objects act on the car whose collider touches them. Their effect templates carry a
// SelfDestruct, so that the copies they leave go by themselves; the items' copies are kept for
// the run and shown again.

// A boost: the car's floor and ceiling rise by 2.5 and it dashes; the item hides, leaves its
// pick-up effect, and comes back respawnTime seconds later. Something that is no car hides it
// for good.
class AccelItem final : public Engine::Component, public Engine::ContactListener {
public:
    // Copies of each pick-up effect kept for the run: as many as three cars pick up at once.
    static constexpr int kEffectCopies = 3;

    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    // Shows the item again when a respawn is pending.
    void Active();
    bool RespawnPending() const { return pending_; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    std::string effect_;
    float respawnTime_ = 0.5f;
    // The respawn is due: the run's list of waiting items brings it back on the frame, not on
    // the item, whose object is inactive.
    bool pending_ = false;
};

// Requests a dash of the car that enters it, whatever the car is doing.
class DashBoard final : public Engine::Component, public Engine::ContactListener {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

// A strip the car drives on: touching it starts a dash; each physics step on it raises the
// car's floor and ceiling by 0.2 and accelerates once.
class DashLane final : public Engine::Component, public Engine::ContactListener {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
};

// Stops the car that enters it dead, in whatever state it is.
class Obstacle final : public Engine::Component, public Engine::ContactListener {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

// A bend: a car entering at or above its sparks' speed border shows tire sparks until it
// leaves.
class Curve final : public Engine::Component, public Engine::ContactListener {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

// A course theme and an effect; nothing reads them during a race.
class ObjectTheme final : public Engine::Component {
public:
    Data::Game::StageTheme Theme() const { return theme_; }
    const std::string& DeathEffect() const { return deathEffect_; }
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Data::Game::StageTheme theme_ = Data::Game::StageTheme::Ocean;
    std::string deathEffect_;
};

}  // namespace App::Game
