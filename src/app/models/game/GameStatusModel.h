#pragma once

#include <string_view>

#include "app/common/GameState.h"
#include "app/models/ModelLocator.h"

namespace App::Models::Game {

// The game phase and the position in the stage order.
class GameStatusModel final : public ModelBase {
public:
    static constexpr std::string_view STAGE_ORDER_NUMBER = "StageOrderNumber";

    // Reads the stored position (0 when absent or negative).
    GameStatusModel();

    // Stores the phase, then publishes a ChangedGameStateData; an unchanged phase publishes
    // nothing. Every subscriber has run when this returns.
    void ChangeGameState(Common::GameState state);
    Common::GameState GetCurrentGameState() const { return gameState_; }
    Common::GameState GameState() const { return gameState_; }
    // Sets the phase without telling anyone; ChangeGameState is the way the game changes it.
    void SetGameState(Common::GameState state) { gameState_ = state; }

    int StageOrderNum() const { return stageOrderNum_; }
    // The stage id at the current position of the order, read afresh.
    int GetStageId() const;
    // Advances the position modulo the order's length as last read, and stores it.
    void NextOrderNumber();
    // Sets the position, clamped into the order; not stored.
    void ChangeOrderNumber(int orderNum);
    // The stored "CurrentStage" override, 0 when absent.
    int DebugStageID() const;

private:
    Common::GameState gameState_ = Common::GameState::NONE;
    int stageOrderNum_ = 0;
};

}  // namespace App::Models::Game
