#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game/car/PlayerCar.h"
#include "app/game/layout/RailCarGenerator.h"
#include "app/models/game/GameStatusModel.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::LaneType;
using App::Game::NPCCar;
using App::Game::PlayerCar;
using App::Game::StateId;

namespace {

float BodyX(const App::Game::BaseCar& car) {
    return car.RailCar().GetTransform().LocalPosition().x;
}
float BodyY(const App::Game::BaseCar& car) {
    return car.RailCar().GetTransform().LocalPosition().y;
}
StateId State(App::Game::BaseCar& car) {
    return car.GetStateMaschine().GetCurrentStateId();
}

// The player's speed rules, quirks included, on a real car with its template's values.
TEST(CarRulesTest, ThePlayersSpeedRules) {
    Testing::RaceRun race;
    PlayerCar& car = race.StraightTrack().GeneratePlayer();
    race.Steps(1);
    struct Case {
        const char* rule;
        float speed;
        void (PlayerCar::*op)();
        float expected;
    } cases[] = {
        {"a climb between start and floor jumps to the floor", 12, &PlayerCar::Decelerate, 20},
        {"a climb at the start speed keeps it", 10, &PlayerCar::Decelerate, 10},
        {"a climb above the floor brakes by 0.2", 25, &PlayerCar::Decelerate, 24.8f},
        {"accelerating from a stop gives the start speed", 0, &PlayerCar::Accel, 10},
        {"accelerating stops at the ceiling", 29.8f, &PlayerCar::Accel, 30},
        {"a dash adds 5 up to the ceiling", 28, &PlayerCar::Dash, 30},
        {"a dash from a stop gives the start speed", 0, &PlayerCar::Dash, 10},
    };
    for (const Case& c : cases) {
        car.SetSpeed(c.speed);
        (car.*c.op)();
        EXPECT_FLOAT_EQ(car.Speed(), c.expected) << c.rule;
    }
    car.GetAccelItem();
    car.GetAccelItem();
    EXPECT_FLOAT_EQ(car.MinSpeed(), 25);
    EXPECT_FLOAT_EQ(car.MaxSpeed(), 35);
    EXPECT_EQ(car.GetStateMaschine().GetNextStateId(), StateId::DASH);
    car.GetStateMaschine().AddGlobalState(StateId::RACE_END);
    car.SetSpeed(0.1f);
    car.Decelerate();
    EXPECT_FLOAT_EQ(car.Speed(), 0) << "after the goal a climb brakes to a stop";
}

// The slope rule as the car feels it: level track keeps the speed, a descent accelerates each
// step, a climb at the start speed changes nothing.
TEST(CarRulesTest, TheSlopeDecidesOnTheRealTrack) {
    struct Case {
        float rise;
        float expected;  // after 0.5 s of PLAYING
    } cases[] = {{0, 10}, {-100, 10 + 25 * 0.5f}, {80, 10}};
    for (const Case& c : cases) {
        Testing::RaceRun race;
        PlayerCar& car = race.StraightTrack(400, c.rise).GeneratePlayer();
        race.Steps(2);
        race.Phase(GameState::PLAYING);
        race.Steps(25);
        EXPECT_NEAR(car.Speed(), c.expected, 1e-4) << "rise " << c.rise;
        EXPECT_TRUE(car.Grounded());
        EXPECT_NEAR(BodyY(car), App::Game::BaseCar::kBodyHeight, 0.05f) << "rides the road";
    }
}

// State timings in physics steps of 0.02 s: a slide lasts 26 steps and glides the body 3 over;
// a jump lifts the body about 4.5 and comes back to MOVE after 101 steps; a crush holds the car
// still for 26 steps and restarts it at its start speed.
TEST(CarRulesTest, StateTimingsOnRealBodies) {
    Testing::RaceRun race;
    PlayerCar& car = race.StraightTrack(2000).GeneratePlayer();
    race.Steps(2);
    race.Phase(GameState::PLAYING);
    race.Steps(2);
    ASSERT_EQ(State(car), StateId::MOVE);

    car.MoveLeft();
    int steps = 0;
    for (race.Steps(1); State(car) == StateId::SLIDE; race.Steps(1)) ++steps;
    EXPECT_EQ(steps, 26);
    EXPECT_NEAR(BodyX(car), -3, 1e-3);
    EXPECT_EQ(car.GetLaneType(), LaneType::LEFT);
    car.MoveLeft();
    race.Steps(1);
    EXPECT_EQ(State(car), StateId::MOVE) << "already in LEFT: no slide";

    car.GetStateMaschine().ChangeState(StateId::JUMP);
    steps = 0;
    float top = 0;
    for (race.Steps(1); State(car) == StateId::JUMP; race.Steps(1)) {
        ++steps;
        top = std::max(top, BodyY(car));
        car.MoveRight();  // refused in the air
    }
    EXPECT_EQ(steps, 101);
    EXPECT_NEAR(top - App::Game::BaseCar::kBodyHeight, 4.5f, 0.5f);
    race.Steps(10);
    EXPECT_NEAR(BodyY(car), App::Game::BaseCar::kBodyHeight, 0.05f) << "back on the road";
    EXPECT_EQ(car.GetLaneType(), LaneType::LEFT);

    car.SetSpeed(25);
    car.GetStateMaschine().ChangeState(StateId::CRUSH);
    race.Steps(1);
    const float at = car.LanePosition();
    steps = 0;
    for (; State(car) == StateId::CRUSH; race.Steps(1)) ++steps;
    EXPECT_EQ(steps, 26);
    EXPECT_NEAR(car.LanePosition(), at, 0.25f) << "held still";
    EXPECT_FLOAT_EQ(car.Speed(), 10);
}

// The crush rule with real bodies meeting: the player drives into a computer car just ahead in
// its lane.
TEST(CarRulesTest, ThePlayerDrivingIntoACarAhead) {
    struct Case {
        float player, npc;
        float playerAfter;
        bool knockedOut;
    } cases[] = {
        {24, 20, 20, false},  // within 5: the player takes its speed
        {25, 20, 25, true},   // 5 or more: the computer car is knocked out
        {20, 21, 20, false},  // a faster car ahead: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        Testing::RaceRun race;
        auto& generator = race.StraightTrack(400, 0, 10.5f);
        PlayerCar& player = generator.GeneratePlayer();
        NPCCar& npc = generator.GenerateNPC(LaneType::CENTER, 1);  // 15.5: 5.5 ahead
        race.Steps(2);
        race.Phase(GameState::PLAYING);
        player.SetSpeed(c.player);
        npc.SetSpeed(c.npc);
        const float startY = BodyY(npc);
        float topY = startY;
        for (int i = 0; i < 100 && player.Speed() == c.player && State(npc) != StateId::CRUSH;
             ++i) {
            race.Steps(1);
        }
        race.Steps(5);
        for (int i = 0; i < 10; ++i, race.Steps(1)) topY = std::max(topY, BodyY(npc));
        if (c.knockedOut) {
            EXPECT_EQ(State(npc), StateId::CRUSH);
            EXPECT_TRUE(npc.AnimationBoolean("Back"));
            EXPECT_GT(topY - startY, 1) << "thrown up";
            EXPECT_FLOAT_EQ(player.Speed(), c.playerAfter);
        } else {
            EXPECT_EQ(State(npc), StateId::MOVE);
            EXPECT_FLOAT_EQ(player.Speed(), c.playerAfter);
        }
    }
}

// A computer car that runs into the player ahead stops dead and keeps driving state; on level
// track it stays stopped.
TEST(CarRulesTest, AComputerCarDrivingIntoACarAheadStops) {
    Testing::RaceRun race;
    auto& generator = race.StraightTrack(400, 0, -3);
    NPCCar& npc = generator.GenerateNPC(LaneType::CENTER, 1);  // 2, behind the player at 10
    PlayerCar& player = generator.GeneratePlayer();
    race.Steps(2);
    race.Phase(GameState::PLAYING);
    player.SetSpeed(10);
    npc.SetSpeed(18);
    for (int i = 0; i < 100 && npc.Speed() > 0; ++i) race.Steps(1);
    EXPECT_FLOAT_EQ(npc.Speed(), 0);
    EXPECT_LT(npc.LanePosition(), player.LanePosition());
    EXPECT_EQ(State(npc), StateId::MOVE);
    race.Steps(50);
    EXPECT_FLOAT_EQ(npc.Speed(), 0) << "level track gives no speed back";
}

// The tackle: the player slides from CENTER toward LEFT into a computer car beside it; it
// bounces back to CENTER with a new slide (a MoveRight, after which the other car's bools are
// Right off and Left on) and the other car falls into CRUSH.
TEST(CarRulesTest, APlayerSlidingIntoAComputerCarKnocksItOverAndBouncesBack) {
    Testing::RaceRun race;
    auto& generator = race.StraightTrack(400, 0, 5);
    PlayerCar& player = generator.GeneratePlayer();
    NPCCar& npc = generator.GenerateNPC(LaneType::LEFT, 1);  // 10: beside the player
    race.Steps(2);
    race.Phase(GameState::PLAYING);
    race.Steps(1);
    player.MoveLeft();
    bool crushed = false;
    for (int i = 0; i < 30 && !crushed; ++i) {
        race.Steps(1);
        crushed = State(npc) == StateId::CRUSH;
    }
    ASSERT_TRUE(crushed);
    EXPECT_FALSE(npc.AnimationBoolean("Right"));
    EXPECT_TRUE(npc.AnimationBoolean("Left"));
    EXPECT_EQ(player.GetLaneType(), LaneType::CENTER);
    EXPECT_EQ(State(player), StateId::SLIDE);
    race.Steps(40);
    EXPECT_NEAR(BodyX(player), 0, 0.05f) << "back in its lane";
}

// Past the goal the player's body ignores contacts; a computer car's still reacts.
TEST(CarRulesTest, AfterTheGoalThePlayersBodyIgnoresContacts) {
    Testing::RaceRun race;
    auto& generator = race.StraightTrack(400, 0, 10.5f);
    PlayerCar& player = generator.GeneratePlayer();
    NPCCar& npc = generator.GenerateNPC(LaneType::CENTER, 1);
    race.Steps(2);
    race.Phase(GameState::PLAYING);
    player.GetStateMaschine().AddGlobalState(StateId::RACE_END);
    player.SetSpeed(30);
    npc.SetSpeed(10);
    race.Steps(40);
    EXPECT_NE(State(npc), StateId::CRUSH);
    EXPECT_FLOAT_EQ(player.Speed(), 30);
}

}  // namespace
