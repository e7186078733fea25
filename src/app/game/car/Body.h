#pragma once

#include "engine/physics/ContactListener.h"
#include "engine/scene/Component.h"

namespace App::Game {

class BaseCar;
class NPCCar;
class PlayerCar;

// The contact rules of the player's car body: a slide into a computer car knocks it over and
// bounces the player back; a drive into a slower car ahead takes its speed when close to it,
// else knocks it out. Silent once the player has finished.
class Body final : public Engine::Component, public Engine::ContactListener {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void CheckTackle(Engine::Collider& other);
    void CheckCrush(Engine::Collider& other);
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<PlayerCar> railCar_;
};

// The contact rules of a computer car's body: a slide into a car bounces it back (and knocks a
// computer car over); a drive into any car ahead stops it dead.
class NPCBody final : public Engine::Component, public Engine::ContactListener {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void CheckTackle(Engine::Collider& other);
    void CheckCrush(Engine::Collider& other);
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<NPCCar> railCar_;
};

}  // namespace App::Game
