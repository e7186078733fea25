#pragma once

#include <vector>

#include "app/models/ModelLocator.h"
#include "engine/scene/Handle.h"

namespace App::Game {
class BaseCar;
class NPCCar;
class PlayerCar;
}  // namespace App::Game

namespace App::Models::Game {

// The cars of the stage loaded now, in entry order: the player's first, then the computer cars
// in the order they were made. Nothing reorders the list: an index is a car's identity.
class StageModel final : public ModelBase {
public:
    void AddCar(App::Game::PlayerCar* car);
    void AddCar(App::Game::NPCCar* car);
    // Handles: they read as empty once the stage's cars are gone.
    const std::vector<Engine::Handle<App::Game::BaseCar>>& CarList() const { return carList_; }
    App::Game::PlayerCar* Player() const { return player_.Get(); }
    const std::vector<Engine::Handle<App::Game::NPCCar>>& NPCList() const { return npcList_; }
    void Initialize();

private:
    std::vector<Engine::Handle<App::Game::BaseCar>> carList_;
    Engine::Handle<App::Game::PlayerCar> player_;
    std::vector<Engine::Handle<App::Game::NPCCar>> npcList_;
};

}  // namespace App::Models::Game
