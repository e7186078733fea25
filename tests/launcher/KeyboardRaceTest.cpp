#include <gtest/gtest.h>

#include "launcher/DesktopControls.h"
#include "support/app/ControlledRace.h"

using App::Game::LaneType;
using App::Game::StateId;

namespace {

// The keyboard's finger goes through the camera's ray to the touch surface, the pad and the
// presenter, and moves the real car.
TEST(PlayerControlTest, ArrowKeysSteerAndJumpThePlayerThroughTheTouchSurface) {
    Testing::ControlledRace game;
    Launcher::DesktopControls keys;
    ASSERT_EQ(game.Player().GetLaneType(), LaneType::CENTER);
    keys.OnKey(Engine::Key::Left, true);
    game.race.Rig().Frames(10);
    keys.OnKey(Engine::Key::Left, false);
    game.race.Rig().Frames(3);
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::LEFT);

    game.race.Run(1.0);  // the slide ends
    keys.OnKey(Engine::Key::Up, true);
    game.race.Rig().Frames(2);
    keys.OnKey(Engine::Key::Up, false);
    bool jumped = false;
    for (int i = 0; i < 10 && !jumped; ++i) {
        game.race.Rig().Frame();
        jumped = game.Player().GetStateMaschine().GetCurrentStateId() == StateId::JUMP;
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(game.Player().GetLaneType(), LaneType::LEFT) << "an upward flick is no lane change";
    EXPECT_TRUE(game.race.Rig().Errors().empty()) << game.race.Rig().Errors().front();
}

}  // namespace
