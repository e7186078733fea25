/*
 * Plays one race from the start screen to the score with the shipped HUD and saves a picture at
 * each moment. The test takes the part of the game's flow: it sets each phase and calls the
 * matching view methods itself, while the presenter is given the rank, progress and score views to
 * drive. A moment is reached by running the race on, then a frame is updated, rendered and saved,
 * and the parts that should be there or gone are checked. The logged errors are looked at once, at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "app/data/game/GameMessages.h"
#include "app/data/game/StageDataRepository.h"
#include "app/presenters/game/GameUIPresenter.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "app/views/GoalJumpDistance.h"
#include "app/views/PlayerRaceRank.h"
#include "app/views/game/RaceProgressBar.h"
#include "app/views/game/UIView.h"
#include "engine/assets/Instantiate.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasRenderer.h"
#include "support/app/RaceRun.h"
#include "support/engine/OffscreenScreen.h"

using App::Common::GameState;

namespace {

// The HUD over a real race, drawn at each of its moments. The pictures go to $TEST_OUTPUT_DIR
// (or the temporary folder) to look at; the test checks that the HUD's parts come and go.
TEST(HudShotTest, TheHudOverARace) {
    Testing::RaceRun race;
    auto [window, graphics] = Testing::OpenOffscreenScreen(540, 960, true);
    Engine::SceneObject& hud = Engine::Instantiate("Game/GameHud");
    auto& view = *hud.GetComponent<App::Views::Game::UIView>();
    auto part = [&](const char* path) -> Engine::SceneObject& {
        return hud.GetTransform().Find(path)->Owner();
    };
    Engine::SceneObject::Create("GameUI")
        .AddComponent<App::Presenters::Game::GameUIPresenter>()
        .SetViews(part("Canvas/Safe/Rank").GetComponent<App::Views::PlayerRaceRank>(),
                  part("Canvas/Safe/Progress").GetComponent<App::Views::Game::RaceProgressBar>(),
                  part("Canvas/Safe/Score").GetComponent<App::Views::GoalJumpDistance>());
    // The order list is loaded before the stage and before any phase is set, as this test has no
    // start-up flow that would do it.
    App::Data::Game::StageDataRepository::Instance().LoadStageOrderList();
    race.LoadStage(1);

    const char* folder = std::getenv("TEST_OUTPUT_DIR");
    // A variable that is set but empty counts as unset, so pictures never land in the working
    // directory by accident.
    const std::filesystem::path out =
        folder && *folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
    // The frame comes first so that view changes made just before are in the picture; the pixels
    // are read back after the rendering.
    auto shoot = [&](const char* label) {
        race.Rig().Frame();
        graphics->Render();
        window->ReadPixels().SavePng((out / fmt::format("hud-{}.png", label)).string());
    };
    auto shown = [&](const char* path) {
        // Asks for activity in the hierarchy, so a part whose parent is switched off counts as
        // hidden too.
        return hud.GetTransform().Find(path)->Owner().ActiveInHierarchy();
    };

    race.Phase(GameState::INITIALIZE);
    race.Run(0.5);
    shoot("start");
    EXPECT_TRUE(shown("Canvas/Safe/StartButton") && shown("Canvas/Safe/MenuButton"));

    view.DisplayHomeMenu(false);
    view.DisplayMenuButton(false);
    race.Phase(GameState::READY);
    auto countdown = view.StartCountDown();
    race.Run(0.3);
    shoot("countdown");
    // Together with the 0.3 s above this gives the countdown 3.8 s, by which time its task must be
    // complete.
    race.Run(3.5);
    EXPECT_TRUE(countdown.IsCompleted());
    race.Phase(GameState::PLAYING);
    view.DisplayPauseButton(true);
    view.DisplayPlayerRaceRank(true);
    race.Run(3);
    shoot("playing");
    EXPECT_TRUE(shown("Canvas/Safe/Progress/Bar") && shown("Canvas/Safe/PauseButton"));

    view.DisplayPauseMenu(true);
    shoot("paused");
    // Closed before the race runs on, because the pause menu can set the time scale to 0.
    view.DisplayPauseMenu(false);
    EXPECT_FALSE(shown("Canvas/Filter"));

    race.Phase(GameState::FINISH);
    view.DisplayPlayerRaceRank(false);
    view.DisplayPauseButton(false);
    view.StartGoalSpriteAnimation();
    // A short run, so that the picture shows the goal sprite already on the screen.
    race.Run(0.3);
    shoot("goal");
    EXPECT_TRUE(shown("Canvas/Safe/Goal"));
    EXPECT_FALSE(shown("Canvas/Safe/Progress/Bar"));
    race.Phase(GameState::GOAL_JUMP_END);
    race.Run(0.5);
    shoot("score");
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(race.Rig().Errors().empty()) << race.Rig().Errors().front();
    // The graphics go before the window they draw on, and both before the race is torn down at the
    // end of the scope.
    graphics.reset();
    window.reset();
}

}  // namespace
