/*
 * Plays whole races through GameSession by text commands and judges them by the phase and state it
 * reports. RaceStage takes one stage from its start screen to the landing, and the tests chain
 * such races to check stage order, pause, retry and progress kept between sessions. The data
 * folder is declared before the session in each test, so it is destroyed after the game that uses
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/engine/TemporaryFolder.h"
#include "support/launcher/GameSession.h"

using Game = Testing::GameSession;
using nlohmann::json;

namespace {

// Races the loaded stage from its Start button to the landing: swipes and taps on the road while
// racing, a held finger steering the flight. Returns the landing's points.
int RaceStage(Game& game) {
    // EXPECT rather than ASSERT, because ASSERT returns no value and cannot stand in a function
    // returning int; a phase that never comes is recorded and the steps below still run.
    EXPECT_TRUE(game.RunUntil("INITIALIZE", 30));
    game.Ask("tap StartButton");
    EXPECT_TRUE(game.RunUntil("PLAYING", 10));
    // At most 100 passes (150 / 1.5), and the phase is looked at only between passes.
    for (double t = 0; t < 150 && game.Phase() == "PLAYING"; t += 1.5) {
        game.Swipe(270, 620, -120, 0);
        game.Ask("run 0.5");
        game.TapRoad(270, 620);
        game.Ask("run 0.5");
        game.Swipe(270, 620, 0, -160);
        game.Ask("run 0.4");
    }
    EXPECT_TRUE(game.RunUntil("GOAL_JUMP_START", 20));
    game.Ask("press 0 270 600");
    game.Ask("run 0.1");
    game.Ask("move 0 330 640");
    const bool landed = game.RunUntil("GOAL_JUMP_END", 20);
    game.Ask("release 0");
    EXPECT_TRUE(landed);
    const json state = game.State();
    // Callers require at least 0, so -1 fails them when the score is not a number, while a landing
    // worth nothing passes.
    return state["score"].is_number() ? state["score"].get<int>() : -1;
}

TEST(PlayThroughTest, TheDefaultOrderIsPlayedRoundAndBackToTheFirstStage) {
    Testing::TemporaryFolder data;
    Game game(data.Path());
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
    EXPECT_EQ(game.State()["stage"], 1);

    // Pause stops the race and Continue resumes it; Retry brings the same stage again.
    game.Ask("tap StartButton");
    ASSERT_TRUE(game.RunUntil("PLAYING", 10));
    game.Ask("run 2");
    game.Ask("tap PauseButton");
    const float paused = game.Player(game.State())["position"];
    game.Ask("run 1");
    EXPECT_FLOAT_EQ(game.Player(game.State())["position"].get<float>(), paused);
    game.Ask("tap ContinueButton");
    game.Ask("run 1");
    EXPECT_GT(game.Player(game.State())["position"].get<float>(), paused);
    game.Ask("tap PauseButton");
    game.Ask("tap RetryButton");
    game.Ask("run 1");
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 20));
    EXPECT_EQ(game.State()["stage"], 1);
    EXPECT_LT(game.Player(game.State())["position"].get<float>(), paused) << "a fresh start";

    // The default order, stages one to eight, and round to one again.
    for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 1}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
        EXPECT_EQ(game.State()["stage"], expected);
        EXPECT_GE(RaceStage(game), 0);
    }
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
    EXPECT_EQ(game.State()["stage"], 2);
    EXPECT_THAT(game.State()["errors"], ::testing::IsEmpty());
}

TEST(PlayThroughTest, ANewStartComesBackAtTheStoredStage) {
    Testing::TemporaryFolder data;
    {
        // The block ends this session before the next one opens, so stage 2 can reach the second
        // game only through the folder.
        Game game(data.Path());
        RaceStage(game);
        ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
        EXPECT_EQ(game.State()["stage"], 2);
    }
    Game again(data.Path());
    ASSERT_TRUE(again.RunUntil("INITIALIZE", 30));
    EXPECT_EQ(again.State()["stage"], 2);
}

TEST(PlayThroughTest, ADebugBuildPlaysAStageWithItsDebugPages) {
    Testing::TemporaryFolder data;
    Game game(data.Path(), true);
    EXPECT_GE(RaceStage(game), 0);
    EXPECT_THAT(game.State()["errors"], ::testing::IsEmpty());
}

}  // namespace
