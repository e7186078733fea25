/*
 * Files each car under its kind and again in carList_, whose positions GameUIPresenter sends as
 * car indexes, until Initialize empties all three.
 */
#include "app/models/game/StageModel.h"

#include "app/game/car/PlayerCar.h"

namespace App::Models::Game {

void StageModel::AddCar(App::Game::PlayerCar* car) {
    player_ = Engine::Handle<App::Game::PlayerCar>(car);
    carList_.emplace_back(car);
}

void StageModel::AddCar(App::Game::NPCCar* car) {
    npcList_.emplace_back(car);
    carList_.emplace_back(car);
}

void StageModel::Initialize() {
    player_.Reset();
    npcList_.clear();
    carList_.clear();
}

}  // namespace App::Models::Game
