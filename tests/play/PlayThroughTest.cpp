#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "launcher/Application.h"
#include "launcher/Driver.h"
#include "support/engine/TemporaryFolder.h"

using Launcher::Application;
using Launcher::Driver;
using Launcher::Options;
using nlohmann::json;

namespace {

// The real game on the shipped content, played through the driver by touches alone, as a
// player's finger would: taps on the HUD's buttons, swipes on the road, a held finger in flight.
class Game {
public:
    Game(const std::filesystem::path& data, bool debugBuild = false) {
        const auto build =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        options_.dataDir = data;
        options_.assets = {build / "assets", build / "generated"};
        options_.country = "JP";
        options_.language = "en";
        options_.debugBuild = debugBuild;
        application_ = std::make_unique<Application>(options_, clock_);
        driver_ = std::make_unique<Driver>(*application_, clock_);
    }

    json Ask(const std::string& command) {
        json answer = json::parse(driver_->Execute(command));
        EXPECT_EQ(answer["ok"], true) << command << ": " << answer.dump();
        return answer;
    }
    json State() { return Ask("state"); }
    std::string Phase() {
        const json state = State();
        return state.contains("phase") ? state["phase"].get<std::string>() : "";
    }
    // Runs until the phase is `phase`, at most `seconds`; false when it never came.
    bool RunUntil(const std::string& phase, double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            if (Phase() == phase) return true;
            Ask("run 0.25");
        }
        return Phase() == phase;
    }
    // A quick stroke of finger 0 from (x, y) by (dx, dy) pixels over two frames.
    void Swipe(int x, int y, int dx, int dy) {
        Ask(fmt("press 0 {} {}", x, y));
        Ask("run 0.017");
        Ask(fmt("move 0 {} {}", x + dx / 2, y + dy / 2));
        Ask("run 0.017");
        Ask(fmt("move 0 {} {}", x + dx, y + dy));
        Ask("run 0.017");
        Ask("release 0");
        Ask("run 0.017");
    }
    void TapRoad(int x, int y) {
        Ask(fmt("press 0 {} {}", x, y));
        Ask("run 0.017");
        Ask("release 0");
        Ask("run 0.017");
    }
    const json& Player(const json& state) { return state["cars"][0]; }
    Application& App() { return *application_; }

private:
    static std::string fmt(const char* pattern, int a, int b) {
        std::string out = pattern;
        out.replace(out.find("{}"), 2, std::to_string(a));
        out.replace(out.find("{}"), 2, std::to_string(b));
        return out;
    }

    Options options_;
    Engine::SimulatedClock clock_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Driver> driver_;
};

// Races the loaded stage from its Start button to the landing: swipes and taps on the road while
// racing, a held finger steering the flight. Returns the landing's points.
int RaceStage(Game& game) {
    EXPECT_TRUE(game.RunUntil("INITIALIZE", 30));
    game.Ask("tap StartButton");
    EXPECT_TRUE(game.RunUntil("PLAYING", 10));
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

    // The order has two stages: one, two, and round to one again.
    for (int expected : {1, 2, 1}) {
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
