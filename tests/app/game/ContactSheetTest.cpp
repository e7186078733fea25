/*
 * Drives each shipped stage through a simulated race and tiles three offscreen screenshots of it
 * into one PNG. A lambda renders the current frame and hands the pixels to the copy helper, which
 * places them by column and stage row. Race, window and renderer are made anew for each stage;
 * only the sheet outlives the loop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/game/car/PlayerCar.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "support/app/RaceRun.h"
#include "support/app/StageDriver.h"
#include "support/engine/OffscreenScreen.h"

using App::Common::GameState;

namespace {

constexpr int kWidth = 180, kHeight = 320;

// Copies four bytes per pixel without bounds checks, so the picture must fit a kWidth by kHeight
// cell inside the sheet. With a sheet 540 wide, column 1, row 2 starts at pixel (2 * 320) * 540 +
// 180 = 345780.
void Paste(Engine::Image& sheet, const Engine::Image& picture, int column, int row) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t from = (static_cast<std::size_t>(y) * picture.width + x) * 4;
            const std::size_t to = ((static_cast<std::size_t>(row) * kHeight + y) * sheet.width +
                                    column * kWidth + x) *
                                   4;
            for (int c = 0; c < 4; ++c) sheet.pixels[to + c] = picture.pixels[from + c];
        }
    }
}

// Every stage from the race camera, a row each: the start, the middle of the race and the goal
// jump, for people to look at. Drawn only when ROVLET_CONTACT_SHEET names the PNG to write.
TEST(ContactSheetTest, EveryStageAtTheStartMidRaceAndInTheGoalJump) {
    const char* target = std::getenv("ROVLET_CONTACT_SHEET");
    if (!target || !*target) GTEST_SKIP() << "set ROVLET_CONTACT_SHEET to a PNG path";
    const std::vector<int> stages = Testing::ShippedStageIds();
    Engine::Image sheet(kWidth * 3, kHeight * static_cast<int>(stages.size()));
    for (std::size_t row = 0; row < stages.size(); ++row) {
        Testing::RaceRun race;
        auto [window, graphics] = Testing::OpenOffscreenScreen(kWidth, kHeight);
        auto& stage = race.LoadStage(stages[row]);
        auto& player = *stage.Player();
        auto shoot = [&](int column) {
            race.Rig().Frame();
            graphics->Render();
            Paste(sheet, window->ReadPixels(), column, static_cast<int>(row));
        };
        race.Phase(GameState::INITIALIZE);
        race.Run(1);
        shoot(0);
        race.Phase(GameState::PLAYING);
        bool middle = false;
        // The cap of 6000 steps, 120 s at 0.02 s each, ends the loop for a car that never reaches
        // the goal.
        for (int i = 0; i < 6000 && !race.GoalJumpStarts(); ++i) {
            race.Steps(1);
            if (!middle && player.LanePosition() > player.PathLength() * 0.55f) {
                shoot(1);
                middle = true;
            }
        }
        race.Steps(40);
        shoot(2);
        // A failed expectation doesn't stop the test, so the remaining stages are still drawn and
        // the sheet is saved.
        EXPECT_TRUE(middle && race.GoalJumpStarts()) << stages[row];
        graphics.reset();
        window.reset();
    }
    sheet.SavePng(target);
    EXPECT_TRUE(std::filesystem::exists(target));
}

}  // namespace
