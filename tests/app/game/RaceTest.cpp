#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "app/game/car/PlayerCar.h"
#include "app/game/goal/Goal.h"
#include "app/models/game/GameStatusModel.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::StateId;

namespace {

// What a race leaves behind, to compare two runs.
struct Outcome {
    std::vector<int> landings;
    std::vector<glm::vec3> bodies;
    std::vector<int> ranks;
    double finishTime = 0;
};

// Races a stage from PLAYING with no input until the player lands, at most `limit` seconds.
Outcome Race(int stageId, std::uint32_t seed, double limit = 90) {
    Testing::RaceRun race(seed);
    auto& stage = race.LoadStage(stageId);
    race.Phase(GameState::INITIALIZE);
    race.Run(0.5);
    race.Phase(GameState::READY);
    race.Phase(GameState::PLAYING);
    Outcome outcome;
    double t = 0;
    while (race.Landings().empty() && t < limit) {
        race.Run(0.1);
        t += 0.1;
        if (outcome.finishTime == 0 && race.Status().GetCurrentGameState() == GameState::FINISH) {
            outcome.finishTime = t;
        }
    }
    race.Run(0.5);  // a frozen body stays frozen
    outcome.landings = race.Landings();
    for (const auto& car : stage.Model()->CarList()) {
        outcome.bodies.push_back(car->RailCar().GetTransform().Position());
        outcome.ranks.push_back(car->RaceRank());
    }
    EXPECT_TRUE(race.Rig().Errors().empty()) << race.Rig().Errors().front();
    return outcome;
}

// The whole chain on real physics: the cars drive the course, the player crosses the goal line
// (FINISH), flies off the ramp (the goal jump starts), and lands on a panel that scores.
TEST(RaceTest, AStageIsRacedFromPlayingToALandingWithPoints) {
    for (int stageId : {1, 2}) {
        SCOPED_TRACE(stageId);
        Testing::RaceRun race;
        auto& stage = race.LoadStage(stageId);
        race.Phase(GameState::INITIALIZE);
        race.Run(0.5);
        race.Phase(GameState::PLAYING);
        App::Game::PlayerCar& player = *stage.Player();
        const float length = player.PathLength();
        ASSERT_GT(length, 300);
        for (int i = 0; i < 900 && race.Landings().empty(); ++i) race.Run(0.1);
        ASSERT_EQ(race.Landings().size(), 1u) << "the player at " << player.LanePosition();
        EXPECT_GT(race.Landings()[0], 0) << "the landing was off the panels";
        EXPECT_TRUE(stage.GoalLine().IsPlayerGoal().Value());
        EXPECT_THAT(race.phases, testing::ElementsAre(GameState::INITIALIZE, GameState::PLAYING,
                                                      GameState::FINISH, GameState::GOAL_JUMP_START,
                                                      GameState::GOAL_JUMP_END));
        EXPECT_TRUE(player.GetStateMaschine().HasGlobalState(StateId::RACE_END));
        EXPECT_EQ(player.Body().Constraints(), Engine::RigidbodyConstraints::kFreezeAll);
        EXPECT_EQ(race.Status().StageOrderNum(), 0) << "the game scene advances the order";
        // The body stays where it came down (to the solver's rounding), once its drawn pose has
        // caught up with the landing step.
        race.Steps(1);
        const glm::vec3 landed = player.RailCar().GetTransform().Position();
        race.Run(1);
        EXPECT_LT(glm::length(player.RailCar().GetTransform().Position() - landed), 1e-3f);
        EXPECT_TRUE(race.Rig().Errors().empty()) << race.Rig().Errors().front();
    }
}

TEST(RaceTest, TheSameSeedGivesTheSameRace) {
    const Outcome a = Race(1, 7), b = Race(1, 7);
    ASSERT_FALSE(a.landings.empty());
    EXPECT_EQ(a.landings, b.landings);
    EXPECT_EQ(a.bodies, b.bodies);
    EXPECT_EQ(a.ranks, b.ranks);
    EXPECT_EQ(a.finishTime, b.finishTime);
}

}  // namespace

namespace {

// A retry destroys the old cars while the phase is still PLAYING: the ranking goes on with the
// cars that are left.
TEST(RankingTest, CarsDestroyedInTheMiddleOfARaceLeaveTheRanking) {
    Testing::RaceRun race;
    auto& stage = race.LoadStage(1);
    race.Phase(GameState::INITIALIZE);
    race.Run(0.5);
    race.Phase(GameState::PLAYING);
    race.Run(1.0);
    ASSERT_EQ(stage.Ranking().size(), 3u);
    for (const auto& car : stage.Model()->CarList()) {
        if (car.Get() != stage.Player()) Engine::SceneObject::Destroy(car->Owner());
    }
    race.Run(0.5);
    ASSERT_EQ(stage.Ranking().size(), 1u);
    EXPECT_EQ(stage.Ranking().front().Get(), stage.Player());
    EXPECT_TRUE(race.Rig().Errors().empty());
}

}  // namespace
