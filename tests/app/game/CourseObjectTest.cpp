#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <fmt/format.h>

#include "app/game/car/PlayerCar.h"
#include "app/game/effect/TireSparkEffect.h"
#include "app/game/goal/Goal.h"
#include "app/game/layout/RailCarGenerator.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::PlayerCar;
using App::Game::StateId;

namespace {

StateId State(App::Game::BaseCar& car) {
    return car.GetStateMaschine().GetCurrentStateId();
}

// A course object in the centre lane, `z` along the straight track.
Engine::SceneObject& Place(Testing::RaceRun& race, const std::string& components, float z,
                           float y = 1.2f) {
    static int count = 0;
    const std::string name = fmt::format("Test/Object{}", ++count);
    race.Content().Write(name + ".json", fmt::format(R"({{"name": "Object",
        "transform": {{"localPosition": [0, {}, {}]}}, "components": [{}]}})",
                                                     y, z, components));
    return Engine::Instantiate(name);
}

struct Driving {
    Testing::RaceRun race;
    PlayerCar* car = nullptr;
    explicit Driving(float length = 400) {
        car = &race.StraightTrack(length).GeneratePlayer();
        race.Steps(2);
    }
    void Go(float speed) {
        race.Phase(GameState::PLAYING);
        race.Steps(1);
        car->SetSpeed(speed);
    }
};

// An obstacle on level track stops the car for good, in MOVE: why the course puts them on
// descents only.
TEST(CourseObjectTest, AnObstacleStopsACarDead) {
    Driving d;
    Place(d.race, R"({"type": "BoxCollider", "size": [2.4, 2.4, 1], "isTrigger": true},
                     {"type": "App::Game::Obstacle"})",
          30);
    d.Go(20);
    d.race.Steps(100);
    EXPECT_FLOAT_EQ(d.car->Speed(), 0);
    EXPECT_EQ(State(*d.car), StateId::MOVE);
    EXPECT_LT(d.car->LanePosition(), 30);
}

// A boost item: picked up, it hides, shows its effect (which hides itself), raises the
// car's floor and ceiling by 2.5 and starts a dash; 0.5 s later it is back.
TEST(CourseObjectTest, AnAccelItemBoostsHidesAndComesBack) {
    Driving d;
    Engine::SceneObject& item =
        Place(d.race, R"({"type": "BoxCollider", "size": [2.2, 2.2, 1], "isTrigger": true},
                         {"type": "App::Game::AccelItem", "effect": "Course/Effects/ItemPickup"})",
              20);
    d.Go(15);
    for (int i = 0; i < 100 && item.ActiveSelf(); ++i) d.race.Steps(1);
    ASSERT_FALSE(item.ActiveSelf());
    EXPECT_FLOAT_EQ(d.car->MinSpeed(), 22.5f);
    EXPECT_FLOAT_EQ(d.car->MaxSpeed(), 32.5f);
    d.race.Steps(1);
    EXPECT_EQ(State(*d.car), StateId::DASH);
    EXPECT_FLOAT_EQ(d.car->Speed(), 20) << "a dash adds 5";
    // The pick-up effects showing, wherever in the scene they are.
    const std::function<int(const Engine::SceneObject&)> showing =
        [&](const Engine::SceneObject& object) {
            int n = object.Name() == "ItemPickup" && object.ActiveInHierarchy();
            for (const auto& child : object.Children()) n += showing(*child);
            return n;
        };
    auto effects = [&] {
        int n = 0;
        for (const auto& root : Engine::SceneObject::Create("Probe").GetScene().RootObjects()) {
            n += showing(*root);
        }
        return n;
    };
    EXPECT_EQ(effects(), 1);
    d.race.Run(0.55);
    EXPECT_TRUE(item.ActiveSelf()) << "respawned";
    EXPECT_EQ(effects(), 0) << "the effect went by itself";
}

// A dash lane: the first touch starts a dash, and every step on it raises floor and ceiling by
// 0.2 and accelerates.
TEST(CourseObjectTest, ADashLaneDashesAndRaisesTheCeilingEachStep) {
    Driving d;
    Place(d.race,
          R"({"type": "BoxCollider", "size": [2.6, 1, 8]}, {"type": "App::Game::DashLane"})", 20,
          -0.5f);
    d.Go(15);
    for (int i = 0; i < 100 && State(*d.car) != StateId::DASH; ++i) d.race.Steps(1);
    ASSERT_EQ(State(*d.car), StateId::DASH);
    d.race.Steps(40);
    const float raised = d.car->MaxSpeed() - 30;
    EXPECT_GT(raised, 0.2f * 8);  // 8 units at about 20 a second: some 20 steps on the lane
    EXPECT_LT(raised, 0.2f * 30);
    EXPECT_FLOAT_EQ(d.car->MinSpeed() - 20, raised);
}

// A curve shows the sparks from its speed border up, and they go when the car leaves it.
TEST(CourseObjectTest, ACurveShowsSparksFromItsSpeedBorderOn) {
    for (float speed : {29.9f, 30.0f}) {
        Driving d;
        Place(d.race, R"({"type": "BoxCollider", "size": [14, 4, 30], "isTrigger": true},
                         {"type": "App::Game::Curve"})",
              60);
        d.Go(speed);
        d.car->GetStateMaschine().ChangeState(StateId::IDLE);  // keep the speed as set
        d.race.Steps(1);
        d.car->SetSpeed(speed);
        bool shown = false;
        for (int i = 0; i < 150; ++i) {  // 90 units: through the zone and out
            d.race.Steps(1);
            shown = shown || d.car->TireSpark()->IsAnyEffectActive();
        }
        EXPECT_EQ(shown, speed >= 30) << speed;
        EXPECT_FALSE(d.car->TireSpark()->IsAnyEffectActive()) << "off once past the curve";
    }
}

// Every car crossing the goal line has finished, but only the player's body wins; each body
// leaving it flies off at its speed + 50, and only the player's launch starts the goal jump.
TEST(CourseObjectTest, TheGoalLineFinishesEveryCarAndLaunchesItsBody) {
    Testing::RaceRun race;
    auto& generator = race.StraightTrack(400);
    PlayerCar& player = generator.GeneratePlayer();
    App::Game::NPCCar& rival = generator.GenerateNPC(App::Game::LaneType::LEFT, 1);
    Engine::SceneObject& line =
        Place(race, R"({"type": "BoxCollider", "size": [14, 6, 2], "isTrigger": true},
                       {"type": "App::Game::Goal"})",
              40);
    auto& goal = *line.GetComponent<App::Game::Goal>();
    race.Steps(2);
    race.Phase(GameState::PLAYING);
    race.Steps(1);
    player.SetSpeed(20);
    rival.SetSpeed(20);
    for (int i = 0; i < 200 && rival.OnRail(); ++i) race.Steps(1);
    ASSERT_FALSE(rival.OnRail()) << "the rival at " << rival.LanePosition();
    EXPECT_TRUE(rival.GetStateMaschine().HasGlobalState(StateId::RACE_END));
    EXPECT_FALSE(goal.IsPlayerGoal().Value());
    EXPECT_EQ(race.GoalJumpStarts(), 0);
    EXPECT_FLOAT_EQ(rival.Speed(), 0) << "the cart stops";

    for (int i = 0; i < 200 && player.OnRail(); ++i) race.Steps(1);
    ASSERT_FALSE(player.OnRail()) << "the player at " << player.LanePosition();
    EXPECT_TRUE(goal.IsPlayerGoal().Value());
    EXPECT_TRUE(player.GetStateMaschine().HasGlobalState(StateId::RACE_END));
    EXPECT_EQ(race.GoalJumpStarts(), 1);
    EXPECT_NEAR(player.Body().Velocity().z, 70, 0.5f) << "20 + 50";
    EXPECT_EQ(player.Body().Constraints(), Engine::RigidbodyConstraints::kFreezeRotation);
}

}  // namespace
