#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "app/common/AppLayers.h"
#include "app/common/CoordinateConversion.h"
#include "app/game/car/PlayerCar.h"
#include "app/models/game/StageModel.h"
#include "app/presenters/game/PlayerPresenter.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "app/views/TouchManager.h"
#include "app/views/TouchPad.h"
#include "engine/core/Exception.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRect.h"
#include "support/app/ControlledRace.h"
#include "support/engine/TestRuntime.h"

using App::Common::GameState;
using App::Game::LaneType;
using App::Game::StateId;
using App::Views::TouchManager;

namespace {

// Flick speeds in pixels a second: the upward part alone decides a jump, anything else fast
// enough changes lane by the sign of x.
TEST(PlayerControlTest, FlicksJumpOrChangeLaneByTheirSpeed) {
    struct Case {
        const char* name;
        LaneType start;
        glm::vec2 velocity;
        LaneType lane;
        bool jump;
    };
    const Case cases[] = {
        {"upward 2500: jump", LaneType::CENTER, {0, 2500}, LaneType::CENTER, true},
        {"up 1500 left 2000: lane left", LaneType::CENTER, {-2000, 1500}, LaneType::LEFT, false},
        {"down 3000, x +1: lane right", LaneType::LEFT, {1, -3000}, LaneType::CENTER, false},
        {"1900 left: too slow", LaneType::CENTER, {-1900, 0}, LaneType::CENTER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::ControlledRace game;
        if (c.start == LaneType::LEFT) {
            game.Player().MoveLeft();
            game.race.Run(1.0);
        }
        ASSERT_EQ(game.Player().GetLaneType(), c.start);
        game.Player().GetStateMaschine().ChangeState(StateId::NONE);
        game.Swipe({540, 400}, c.velocity * 0.1f, 0.05);
        EXPECT_EQ(game.Player().GetLaneType(), c.lane);
        EXPECT_EQ(game.Requested() == StateId::JUMP, c.jump);
    }
}

// A release with no game time gone by (paused) measures no speed: no flick, and no division by
// zero that would turn into a lane change.
TEST(PlayerControlTest, AReleaseWhilePausedIsNoFlick) {
    Testing::ControlledRace game;
    game.race.Rig().runtime().SetTimeScale(0);
    game.Swipe({540, 400}, {-300, 0}, 0.05);
    game.Swipe({540, 400}, {0, 300}, 0.05);
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::CENTER);
    EXPECT_NE(game.Requested(), StateId::JUMP);
}

// Two flicks in a row: the second is timed from its own start, not from the first's.
TEST(PlayerControlTest, EachFlickIsTimedFromItsOwnStart) {
    Testing::ControlledRace game;
    game.Swipe({540, 400}, {-250, 0}, 0.05);
    ASSERT_EQ(game.Player().GetLaneType(), LaneType::LEFT);
    game.race.Run(1.0);
    game.Swipe({540, 400}, {250, 0}, 0.05);
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::CENTER);
}

Engine::PointerEventData At(glm::vec2 position) {
    Engine::PointerEventData data;
    data.position = position;
    return data;
}

// A click within 3 px of its press is a tap, which toggles the lane; past the goal line, or with
// the stage's cars gone, touches do nothing.
TEST(PlayerControlTest, TapsToggleTheLaneUntilTheGoalAndSkipCarsThatAreGone) {
    Testing::ControlledRace game;
    TouchManager& surface = *TouchManager::Instance();
    int taps = 0;
    auto watch = surface.OnTapAsObservable().Subscribe([&](glm::vec2) { ++taps; });
    auto tap = [&](float slip) {
        auto down = At({500, 500});
        surface.OnPointerDown(down);
        auto up = At({500 + slip, 500});
        surface.OnPointerUp(up);
        surface.OnPointerClick(up);
    };
    tap(4);
    EXPECT_EQ(taps, 0) << "4 px away is no tap";
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::CENTER);
    tap(3);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::LEFT);
    game.race.Run(1.0);
    tap(0);
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::CENTER);

    game.race.Run(1.0);
    game.Player().GetStateMaschine().AddGlobalState(StateId::RACE_END);
    tap(0);
    game.Swipe({540, 400}, {0, 300}, 0.05);
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::CENTER);
    EXPECT_NE(game.Requested(), StateId::JUMP);

    // A retry: the old stage goes, cars and all, while the phase stays PLAYING.
    auto model = game.stage->Model();
    Engine::SceneObject::DestroyImmediate(game.stage->Owner());
    for (const auto& car : model->CarList()) {
        if (car) Engine::SceneObject::DestroyImmediate(car->Owner());
    }
    ASSERT_EQ(model->Player(), nullptr);
    tap(0);
    game.Swipe({540, 400}, {0, 300}, 0.05);
    EXPECT_TRUE(game.race.Rig().Errors().empty()) << game.race.Rig().Errors().front();
}

// The surface is found, not made again; the pad holds its four subscriptions only while it
// listens, however often PLAYING comes.
TEST(PlayerControlTest, OneSurfaceAndFourSubscriptionsAtMost) {
    Testing::ControlledRace game;
    TouchManager* first = TouchManager::Instance();
    EXPECT_EQ(TouchManager::Instance(), first);
    EXPECT_EQ(first->Owner().Layer(), App::AppLayers::kTouch);
    game.pad->SetupRacingState();
    EXPECT_EQ(game.pad->TouchStreamCount(), 4u);
    game.pad->SetupNotRaceState();
    EXPECT_EQ(game.pad->TouchStreamCount(), 0u);
    EXPECT_FALSE(game.pad->Owner().ActiveSelf());
}

TEST(PlayerControlTest, TheSurfaceNeedsTheTaggedEnvironmentAndItsCamera) {
    Testing::TestRuntime rig;
    EXPECT_THROW(TouchManager::Instance(), Engine::NullReferenceException);
    Engine::SceneObject::Create("Environment").SetTag(std::string(TouchManager::ENVIRONMENT));
    EXPECT_THROW(TouchManager::Instance(), Engine::NullReferenceException);
}

// Screen points land on the canvas relative to its centre; without a canvas, at its anchor.
TEST(PlayerControlTest, ScreenPointsMapOntoTheCanvas) {
    Testing::TestRuntime rig;
    EXPECT_EQ(App::CoordinateConversion::ScreenToCanvas({100, 100, 0}), glm::vec3(0));
    Engine::SceneObject& ui = Engine::SceneObject::CreateWith<Engine::LayoutRect>("UI");
    ui.SetLayer(App::AppLayers::kUI);
    Engine::SceneObject& canvas =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas", &ui.GetTransform());
    auto& rect = static_cast<Engine::LayoutRect&>(canvas.GetTransform());
    rect.SetSizeDelta({540, 960});
    EXPECT_EQ(App::CoordinateConversion::ScreenToCanvas({1080, 1920, 0}), glm::vec3(270, 480, 0));
    EXPECT_EQ(App::CoordinateConversion::ScreenToCanvas({270, 480, 0}), glm::vec3(-135, -240, 0));
}

}  // namespace

namespace {

// In the goal jump the stick moves the car's body each physics step, sideways and down only,
// on top of whatever the body does itself (held still here, so that only the stick moves it).
TEST(PlayerControlTest, TheStickSteersTheBodyInTheGoalJump) {
    Testing::ControlledRace game;
    game.Player().Body().SetIsKinematic(true);
    game.Player().GetStateMaschine().AddGlobalState(App::Game::StateId::RACE_END);
    game.race.Phase(GameState::GOAL_JUMP_START);
    ASSERT_TRUE(game.presenter->IsSteering());
    Engine::Transform& body = game.Player().RailCar().GetTransform();
    constexpr int kSteps = 40;
    auto step = [&](glm::vec2 stick) {
        game.pad->OnTouchBegan({540, 400});
        game.pad->OnTouchUpdate(glm::vec2(540, 400) + stick);
        const glm::vec3 before = body.LocalPosition();
        game.race.Steps(kSteps);
        game.pad->OnTouchEnd(glm::vec2(540, 400) + stick);
        return body.LocalPosition() - before;
    };
    const glm::vec3 still = step({0, 0});
    const glm::vec3 downLeft = (step({-300, -300}) - still) / float(kSteps);
    EXPECT_NEAR(downLeft.x, -0.7071f, 0.02f) << "a unit a step at full deflection";
    EXPECT_NEAR(downLeft.y, -0.7071f, 0.02f);
    const glm::vec3 up = (step({0, 125}) - still) / float(kSteps);
    EXPECT_NEAR(up.y, 0, 0.02f) << "an upward stick does nothing";

    game.race.Phase(GameState::GOAL_JUMP_END);
    EXPECT_FALSE(game.presenter->IsSteering());
}

}  // namespace
