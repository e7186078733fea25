#include <gtest/gtest.h>

#include "app/game/car/PlayerCar.h"
#include "app/game/layout/RailCarGenerator.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::StateId;

namespace {

// How requests meet steps: nothing before the first step, the later of two requests wins, a
// crush restarts the car once, and a second race end changes nothing.
TEST(StateMachineTest, RequestsAreAppliedAtTheNextStepAndTheLastOneWins) {
    Testing::RaceRun race;
    auto& generator = race.StraightTrack();
    App::Game::NPCCar& car = generator.GenerateNPC(App::Game::LaneType::LEFT, 1);
    auto& machine = car.GetStateMaschine();
    EXPECT_EQ(machine.GetCurrentStateId(), StateId::NONE);
    car.MoveRight();  // not refused before the first step
    EXPECT_EQ(car.GetLaneType(), App::Game::LaneType::CENTER);
    race.Steps(1);
    EXPECT_EQ(machine.GetCurrentStateId(), StateId::SLIDE) << "the slide came after IDLE";

    machine.ChangeState(StateId::MOVE);
    machine.ChangeState(StateId::CRUSH);
    race.Steps(1);
    EXPECT_EQ(machine.GetCurrentStateId(), StateId::CRUSH);
    car.SetSpeed(0);
    int restarts = 0;
    for (int i = 0; i < 40; ++i) {
        race.Steps(1);
        if (car.Speed() > 0) ++restarts;
        car.SetSpeed(0);
    }
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(machine.GetCurrentStateId(), StateId::MOVE);

    machine.AddGlobalState(StateId::RACE_END);
    machine.AddGlobalState(StateId::RACE_END);
    EXPECT_TRUE(machine.HasGlobalState(StateId::RACE_END));
    machine.RemoveGlobalState(StateId::RACE_END);
    EXPECT_TRUE(machine.HasGlobalState(StateId::RACE_END)) << "queued: counts until the step ends";
    race.Steps(1);
    EXPECT_FALSE(machine.HasGlobalState(StateId::RACE_END));
}

}  // namespace
