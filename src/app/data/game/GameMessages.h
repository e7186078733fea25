#pragma once

#include "app/common/GameState.h"

// Messages of the race game on the run's message broker; each publication builds a new one.
namespace App::Data::Game {

struct ChangedGameStateData {
    Common::GameState GameState = Common::GameState::NONE;
    void SetChangedGameStateData(Common::GameState state) { GameState = state; }
};

// The player's rank, 1 when leading.
struct PlayerRaceRankData {
    explicit PlayerRaceRankData(int playerRank) : PlayerRank(playerRank) {}
    int PlayerRank;
};

// Progress of the car at Index of the stage's car list, in percent of the path.
struct DistanceProgressData {
    DistanceProgressData(int index, int progress)
        : Index(index), Progress(static_cast<float>(progress)) {}
    int Index;
    float Progress;
};

// EntryCount computer cars race; StageNum is the order position + 1.
struct RaceEntryData {
    RaceEntryData(int num, int stageNum) : EntryCount(num), StageNum(stageNum) {}
    int EntryCount;
    int StageNum;
};

// The world position of the player's car body during the goal jump.
struct GoalJumpDistanceData {
    GoalJumpDistanceData(float x, float y, float z) : X(x), Y(y), Z(z) {}
    float X, Y, Z;
};

}  // namespace App::Data::Game
