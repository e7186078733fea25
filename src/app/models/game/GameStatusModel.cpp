/*
 * Keeps the game phase and the position in the stage order. Phase changes go out as messages,
 * while the position is turned into a stage id through StageDataRepository and written to the
 * run's preferences as it advances.
 */
#include "app/models/game/GameStatusModel.h"

#include <algorithm>

#include "app/data/game/GameMessages.h"
#include "app/data/game/StageDataRepository.h"
#include "engine/core/Exception.h"
#include "engine/core/Preferences.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/RunPreferences.h"

namespace App::Models::Game {

GameStatusModel::GameStatusModel()
    : stageOrderNum_(std::max(0, Engine::RunPreferences().GetInt(STAGE_ORDER_NUMBER, 0))) {
    // The order number is stored at each race's goal: its key is made now, with the game, so that
    // the first goal of a new player's run changes a value rather than adding a key.
    Engine::Preferences& preferences = Engine::RunPreferences();
    if (!preferences.HasKey(STAGE_ORDER_NUMBER)) preferences.SetInt(STAGE_ORDER_NUMBER, 0);
}

void GameStatusModel::ChangeGameState(Common::GameState state) {
    if (state == gameState_) return;
    // Stored before publishing, so subscribers that read the model see the new phase. A subscriber
    // may call back in: the nested change is published in full before the outer one reaches the
    // remaining subscribers.
    gameState_ = state;
    Data::Game::ChangedGameStateData message;
    message.SetChangedGameStateData(state);
    Engine::MessageBroker::Default().Publish(message);
}

int GameStatusModel::GetStageId() const {
    return Data::Game::StageDataRepository::Instance().GetStageId(stageOrderNum_);
}

void GameStatusModel::NextOrderNumber() {
    const auto& order = Data::Game::StageDataRepository::Instance().OrderList();
    if (order.empty()) {
        throw Engine::InvalidOperationException("the stage order is empty or was never read");
    }
    // With three stages, position 1 becomes 2 and position 2 wraps to 0; an empty order would
    // divide by zero here.
    stageOrderNum_ = (stageOrderNum_ + 1) % static_cast<int>(order.size());
    Engine::RunPreferences().SetInt(STAGE_ORDER_NUMBER, stageOrderNum_);
}

void GameStatusModel::ChangeOrderNumber(int orderNum) {
    const auto& order = Data::Game::StageDataRepository::Instance().OrderList();
    if (order.empty()) {
        throw Engine::InvalidOperationException("the stage order is empty or was never read");
    }
    // An empty order would make the upper bound -1, below the lower one, which std::clamp does not
    // allow.
    stageOrderNum_ = std::clamp(orderNum, 0, static_cast<int>(order.size()) - 1);
}

int GameStatusModel::DebugStageID() const {
    return Engine::RunPreferences().GetInt("CurrentStage", 0);
}

}  // namespace App::Models::Game
