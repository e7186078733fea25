/*
 * Checks three pieces of a stage with hand-worked numbers: the follow camera, the goal's panel
 * field and the ranking of the cars. Each test builds its own RaceRun, puts cars, camera or panels
 * where the expected result is easy to compute, advances by steps or frames and reads the result
 * back. The ranking test also listens on the message broker, so it subscribes before the stage
 * loads, and it relies on the race phase, which decides whether a frame ranks the cars.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/data/game/GameMessages.h"
#include "app/game/camera/CameraController.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/goal/Goal.h"
#include "app/game/layout/RailCarGenerator.h"
#include "app/models/game/GameStatusModel.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/assets/Instantiate.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"

using App::Common::GameState;
using App::Game::PanelType;

namespace {

// The camera's goal and look point for a level body heading +z past the first 90 units, and
// its halving of the gap each step.
TEST(StagePartsTest, TheCameraSitsBehindAndAboveAndClosesHalfTheGapEachStep) {
    Testing::RaceRun race;
    App::Game::PlayerCar& car = race.StraightTrack(400).GeneratePlayer();
    car.SetPosition(100);
    race.Steps(1);
    auto& camera =
        Engine::SceneObject::Create("Camera").AddComponent<App::Game::CameraController>();
    camera.SetDistance(10);
    camera.SetRotateX(30);
    camera.SetOffset({0, 0.5f, 0});
    const glm::vec3 p = car.RailCar().GetTransform().Position();
    // Distance 10 at a pitch of 30 degrees gives 10 * sin 30 = 5 up and 10 * cos 30 = 8.660254
    // back along z; the offset adds another 0.5 in height.
    const glm::vec3 goal = p + glm::vec3(0, 0.5f + 5, -8.660254f);
    // Starts 8 units behind the goal, so the halving can be read off as 8, 4, 2.
    camera.GetTransform().SetPosition(goal + glm::vec3(0, 0, -8));
    camera.FollowTarget(0);  // no step: nothing
    EXPECT_NEAR(glm::length(camera.GetTransform().Position() - goal), 8, 1e-4);
    camera.SetTarget(car.RailCar());
    camera.FollowTarget(0.02f);
    EXPECT_NEAR(glm::length(camera.GetTransform().Position() - goal), 4, 1e-3);
    camera.FollowTarget(0.02f);
    EXPECT_NEAR(glm::length(camera.GetTransform().Position() - goal), 2, 1e-3);
    // With no gap left the step must keep the camera where it is, without overshoot; the pitch is
    // then checked from the goal itself.
    camera.GetTransform().SetPosition(goal);
    camera.FollowTarget(0.02f);
    EXPECT_NEAR(glm::length(camera.GetTransform().Position() - goal), 0, 1e-3);
    EXPECT_NEAR(Engine::Transform::ToEuler(camera.GetTransform().Rotation()).x, 30, 1e-2)
        << "looking down at 30 degrees";
}

// The panel field deals its counted colours over its slots, BLUE where the counts run out.
TEST(StagePartsTest, ThePanelFieldDealsItsColoursOverTheSlots) {
    Testing::RaceRun race;
    // The counts cover three of the four slots, which leaves one for the fallback. S2 sits 20
    // units to the side, so a panel placed at the field's origin instead of at its slot would be
    // noticed.
    race.Content().Write("Test/Field.json", R"({"name": "Field",
        "components": [{"type": "App::Game::GoalPanel",
            "positionList": ["S1", "S2", "S3", "S4"],
            "panelList": [{"type": "ORENGE", "panel": "Course/Panels/Orenge"},
                          {"type": "BLUE", "panel": "Course/Panels/Blue"}],
            "OrengeCount": 2, "BlueCount": 1}],
        "children": [{"name": "S1"}, {"name": "S2", "transform": {"localPosition": [20, 0, 0]}},
                     {"name": "S3"}, {"name": "S4"}]})");
    Engine::SceneObject& field = Engine::Instantiate("Test/Field");
    auto* panels = field.GetComponent<App::Game::GoalPanel>();
    std::vector<PanelType> dealt = panels->CreateList();
    // Sorted because the order of the deal is not part of what is checked, just how many of each
    // colour there are.
    std::sort(dealt.begin(), dealt.end());
    EXPECT_THAT(dealt, testing::ElementsAre(PanelType::BLUE, PanelType::ORENGE, PanelType::ORENGE));
    int oranges = 0, blues = 0;
    for (int i = 0; i < 4; ++i) {
        Engine::Transform& slot = field.GetTransform().GetChild(i);
        // An assertion that stops the test, since the next line reads child 0. It also shows that
        // the CreateList call above put no second panel into a slot.
        ASSERT_EQ(slot.ChildCount(), 1);
        auto* panel = slot.GetChild(0).Owner().GetComponent<App::Game::PointPanel>();
        oranges += panel->Type() == PanelType::ORENGE;
        blues += panel->Type() == PanelType::BLUE;
        EXPECT_EQ(slot.GetChild(0).Position(), slot.Position());
    }
    EXPECT_EQ(oranges, 2);
    // One BLUE from BlueCount and one for the slot beyond the 2 + 1 counted colours.
    EXPECT_EQ(blues, 2) << "the fourth slot gets BLUE";
}

// The set-up's entry and the live ranking: the player 10 from the goal between computer cars
// at 5 and 20 ranks second; the car list keeps its order; no ranking outside PLAYING.
TEST(StagePartsTest, TheStageRanksTheCarsByTheirDistanceToTheGoal) {
    Testing::RaceRun race;
    std::vector<std::pair<int, int>> entries;
    // The entry is published while the stage loads, so a subscription made after LoadStage would
    // miss it.
    auto subscription =
        Engine::MessageBroker::Default().Receive<App::Data::Game::RaceEntryData>().Subscribe(
            [&](const App::Data::Game::RaceEntryData& e) {
                entries.emplace_back(e.EntryCount, e.StageNum);
            });
    auto& stage = race.LoadStage(1);
    EXPECT_THAT(entries, testing::ElementsAre(std::pair(2, 1)));
    const auto& cars = stage.Model()->CarList();
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[0].Get(), stage.Player());
    EXPECT_EQ(cars[1]->GetLaneType(), App::Game::LaneType::LEFT);
    EXPECT_EQ(cars[2]->GetLaneType(), App::Game::LaneType::CENTER);
    // One car's path length serves all three, which puts them 10, 5 and 20 units before the goal.
    const float length = cars[0]->PathLength();
    cars[0]->SetPosition(length - 10);
    cars[1]->SetPosition(length - 5);
    cars[2]->SetPosition(length - 20);
    race.Rig().Frame();
    EXPECT_EQ(cars[0]->RaceRank(), 0) << "not PLAYING: no ranking";
    race.Phase(GameState::PLAYING);
    // Stopped so that the next frame ranks them where they were placed instead of after they have
    // driven on.
    for (const auto& car : cars) car->SetSpeed(0);
    race.Rig().Frame();
    EXPECT_EQ(cars[0]->RaceRank(), 2);
    EXPECT_EQ(cars[1]->RaceRank(), 1);
    EXPECT_EQ(cars[2]->RaceRank(), 3);
    EXPECT_EQ(cars[0].Get(), stage.Player());

    // The marker is looked up under the scene's second root object, so this depends on the order
    // in which the roots are created.
    const glm::vec3 marker = stage.Owner()
                                 .GetScene()
                                 .RootObjects()[1]
                                 ->GetTransform()
                                 .Find("Course/Goal/GoalEnd")
                                 ->Position();
    // Only the ground distance counts: 3 and 4 give 5, while the height of 10 would have made it
    // about 11.2.
    EXPECT_FLOAT_EQ(stage.GetGoalJumpDistance(marker + glm::vec3(3, 10, 4)), 5);
}

}  // namespace
