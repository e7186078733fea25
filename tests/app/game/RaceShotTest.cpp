/*
 * Races stages 1 and 2 with an offscreen window and takes a picture at four moments of each race.
 * Every picture is saved as a PNG, and the car's position is projected through the race camera and
 * checked against bounds on the screen. The phases are set by hand up to PLAYING; from there the
 * loop steps the race and watches for the curve and the goal jump until the car lands.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "app/game/camera/CameraController.h"
#include "app/game/car/PlayerCar.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "support/app/RaceRun.h"
#include "support/engine/OffscreenScreen.h"

using App::Common::GameState;

namespace {

// The race camera on a real stage, drawn: at the start, in a curve, in the goal jump and above
// the panels, the player's car sits in the lower middle of the portrait screen, in front of the
// camera and at a size that reads. The pictures go to $TEST_OUTPUT_DIR (or the temporary
// folder) to look at.
TEST(RaceShotTest, TheRaceCameraFramesThePlayersCar) {
    for (int stageId : {1, 2}) {
        Testing::RaceRun race;
        auto [window, graphics] = Testing::OpenOffscreenScreen(270, 480);
        auto& stage = race.LoadStage(stageId);
        auto& player = *stage.Player();
        Engine::Camera* camera = nullptr;
        // Looks at root objects only, not their children; if several carry a camera, the last one
        // wins.
        for (const auto& root : player.Owner().GetScene().RootObjects()) {
            if (auto* c = root->GetComponent<Engine::Camera>()) camera = c;
        }
        ASSERT_NE(camera, nullptr);

        // An unset or empty variable both fall back to the temporary folder.
        const char* folder = std::getenv("TEST_OUTPUT_DIR");
        const std::filesystem::path out = folder && *folder
                                              ? std::filesystem::path(folder)
                                              : std::filesystem::temp_directory_path();
        // Runs a frame before drawing. On a 270 by 480 screen the bounds are x from 54 to 216 and
        // y from 72 to 288.
        auto shoot = [&](const char* label) {
            race.Rig().Frame();
            graphics->Render();
            const Engine::Image picture = window->ReadPixels();
            picture.SavePng((out / fmt::format("race-{}-{}.png", stageId, label)).string());
            const glm::vec3 p =
                camera->WorldToScreenPoint(player.RailCar().GetTransform().Position());
            const glm::vec2 screen = Engine::Screen::Current().Size();
            EXPECT_GT(p.z, 3) << label << ": in front of the camera";
            EXPECT_GT(p.x, screen.x * 0.2f) << label;
            EXPECT_LT(p.x, screen.x * 0.8f) << label;
            EXPECT_GT(p.y, screen.y * 0.15f) << label;
            EXPECT_LT(p.y, screen.y * 0.6f) << label;
        };
        race.Phase(GameState::INITIALIZE);
        race.Run(1);
        shoot("start");
        race.Phase(GameState::PLAYING);
        bool curve = false, jump = false;
        for (int i = 0; i < 3000 && race.Landings().empty(); ++i) {
            race.Steps(1);
            // Compares the heading with both 0 and 360, since a slight turn can read as either:
            // 350 is only 10 degrees off straight and is no curve, while 340 is 20 off and counts.
            if (!curve && std::abs(player.GetTransform().EulerAngles().y - 0) > 15 &&
                std::abs(player.GetTransform().EulerAngles().y - 360) > 15 && player.OnRail()) {
                race.Steps(10);
                shoot("curve");
                curve = true;
            }
            if (!jump && race.GoalJumpStarts() && player.LanePosition() > 0) {
                race.Steps(40);
                shoot("jump");
                jump = true;
            }
        }
        // Fails the test if either moment never came, as its picture and checks would otherwise be
        // skipped silently.
        EXPECT_TRUE(curve && jump);
        race.Run(0.5);
        shoot("panels");
        // Releases the graphics before the window, and both before the race ends with this pass.
        graphics.reset();
        window.reset();
    }
}

}  // namespace
