#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine/TemporaryFolder.h"
#include "support/launcher/GameSession.h"

using nlohmann::json;
using Testing::GameSession;

namespace {

// A player who does anything at all, at random: taps on whatever button is showing and anywhere
// else, swipes, several fingers at once, the back key, pause and resume, the network going and
// coming, the debug menu's gesture, typing. Every command and its answer are kept for the last
// few steps, so that a failure shows what led to it.
class RandomPlayer {
public:
    RandomPlayer(const std::filesystem::path& data, bool debugBuild, std::uint32_t seed)
        : data_(data), debugBuild_(debugBuild), chance_(seed) {
        Open();
    }

    GameSession& Game() { return *game_; }
    int Restarts() const { return restarts_; }
    double GameSeconds() const { return seconds_; }
    std::string Recent() const {
        std::string text;
        for (const auto& line : recent_) text += line + "\n";
        return text;
    }

    // One random action; the game is started again on the same data folder when the player
    // chose to quit it.
    void Step() {
        const int pick = Pick({5, 4, 4, 2, 3, 1, 1, 1, 1, 4});
        switch (pick) {
            case 0: TapAButton(); break;
            case 1: Tap(Finger(), X(), Y()); break;
            case 2: Swipe(); break;
            case 3: Fingers(); break;
            case 4: Do("back"); break;
            case 5:
                Do("pause");
                Run(Between(0.05, 3));
                Do("resume");
                break;
            case 6: Do(Between(0, 1) < 0.5 ? "online off" : "online on"); break;
            case 7: Gesture(); break;
            case 8: Do("type " + Text()); break;
            default: Run(Between(0.02, 4)); break;
        }
        if (game_->App().IsQuitting()) {
            Keep("-- the game quit; started again");
            ++restarts_;
            CheckErrors();
            Open();
        }
    }

    // Fails the test when anything was logged as an error.
    void CheckErrors() {
        const json errors = game_->State()["errors"];
        EXPECT_THAT(errors, ::testing::IsEmpty()) << Recent();
    }

private:
    void Open() {
        game_.reset();
        game_ = std::make_unique<GameSession>(data_, debugBuild_);
        Run(3);
    }

    json Do(const std::string& command) {
        // A refused command (nothing of that name showing any more) is part of the game.
        json answer =
            json::parse(game_->App().IsQuitting() ? R"({"ok":true})" : game_->Raw(command));
        Keep(command + " -> " + answer.dump().substr(0, 160));
        return answer;
    }

    void Run(double seconds) {
        Do("run " + std::to_string(seconds));
        seconds_ += seconds;
    }
    void Keep(std::string line) {
        recent_.push_back(std::move(line));
        if (recent_.size() > 40) recent_.pop_front();
    }

    void TapAButton() {
        const json buttons = game_->State()["buttons"];
        if (buttons.empty()) return;
        const auto index =
            std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(chance_);
        Do("tap " + buttons[index].get<std::string>());
    }
    void Tap(int finger, int x, int y) {
        Do(Format("press", finger, x, y));
        Run(Between(0.017, 0.3));
        Do("release " + std::to_string(finger));
        Run(0.017);
    }
    void Swipe() {
        const int finger = Finger(), x = X(), y = Y();
        const int dx = Int(-600, 600), dy = Int(-600, 600);
        Do(Format("press", finger, x, y));
        for (int step = 1; step <= 3; ++step) {
            Run(0.017);
            Do(Format("move", finger, x + dx * step / 3, y + dy * step / 3));
        }
        Run(0.017);
        Do("release " + std::to_string(finger));
        Run(0.017);
    }
    // Two to five fingers down together, moved about, lifted in any order.
    void Fingers() {
        std::vector<int> fingers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(fingers.begin(), fingers.end(), chance_);
        fingers.resize(static_cast<std::size_t>(Int(2, 5)));
        for (int finger : fingers) Do(Format("press", finger, X(), Y()));
        Run(0.017);
        for (int move = Int(0, 3); move > 0; --move) {
            for (int finger : fingers) Do(Format("move", finger, X(), Y()));
            Run(Between(0.017, 0.2));
        }
        std::shuffle(fingers.begin(), fingers.end(), chance_);
        for (int finger : fingers) {
            Do("release " + std::to_string(finger));
            if (Between(0, 1) < 0.5) Run(0.017);
        }
        Run(0.017);
    }
    void Gesture() {
        Keep("-- the debug menu's gesture");
        game_->DebugGesture();
        seconds_ += 4 * 0.017;
    }

    std::string Text() {
        static const char* const kWords[] = {"a", "Rovlet", "12345", "é€😀", " ", "\\n", "<>&"};
        std::string text;
        for (int n = Int(1, 4); n > 0; --n) text += kWords[Int(0, 6)];
        return text;
    }
    static std::string Format(const char* command, int finger, int x, int y) {
        return std::string(command) + " " + std::to_string(finger) + " " + std::to_string(x) + " " +
               std::to_string(y);
    }
    int Pick(std::initializer_list<double> weights) {
        return std::discrete_distribution<int>(weights)(chance_);
    }
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(chance_); }
    double Between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(chance_);
    }
    int Finger() { return Int(0, 9); }
    // Mostly on the screen, now and then past its edges.
    int X() { return Int(-40, 1120); }
    int Y() { return Int(-40, 1960); }

    std::filesystem::path data_;
    bool debugBuild_;
    std::mt19937 chance_;
    std::unique_ptr<GameSession> game_;
    std::deque<std::string> recent_;
    double seconds_ = 0;
    int restarts_ = 0;
};

struct Seeded {
    bool debugBuild;
    std::uint32_t seed;
};

// ROVLET_ENDURANCE set: an hour of game time for each seed; else a few minutes.
double GameSecondsPerSeed() {
    return std::getenv("ROVLET_ENDURANCE") ? 3600 : 180;
}

class RandomInputTest : public ::testing::TestWithParam<Seeded> {};

TEST_P(RandomInputTest, NothingFailsAndARaceCanStillBeStartedAfterwards) {
    Testing::TemporaryFolder data;
    RandomPlayer player(data.Path(), GetParam().debugBuild, GetParam().seed);
    const double seconds = GameSecondsPerSeed();
    for (int step = 0; player.GameSeconds() < seconds; ++step) {
        player.Step();
        if (step % 50 == 0) {
            player.CheckErrors();
            if (HasFailure()) return;
        }
    }
    player.CheckErrors();
    const bool started = player.Game().StartARace();
    EXPECT_TRUE(started) << player.Recent() << player.Game().State().dump();
    player.CheckErrors();
    std::cout << "game seconds " << player.GameSeconds() << ", started again " << player.Restarts()
              << " times\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTest,
                         ::testing::Values(Seeded{false, 1}, Seeded{false, 2}, Seeded{true, 3},
                                           Seeded{true, 4}),
                         [](const auto& info) {
                             return std::string(info.param.debugBuild ? "Debug" : "Release") +
                                    "Seed" + std::to_string(info.param.seed);
                         });

// What the random player found, played out on purpose.

// A close button tapped while its dialog slides in, or out after the back key, is no error: the
// dialog takes no touches until it is shown.
TEST(RandomInputFindingsTest, ADialogStillSlidingTakesNoTouches) {
    Testing::TemporaryFolder data;
    GameSession game(data.Path());
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
    game.Ask("tap MenuButton");
    // The first frame its close button is on the screen, the body is still sliding in.
    bool tapped = false;
    for (int frame = 0; frame < 60 && !tapped; ++frame) {
        tapped = json::parse(game.Raw("tap CloseButton"))["ok"] == true;
        if (!tapped) game.Ask("run 0.016");
    }
    ASSERT_TRUE(tapped);
    game.Ask("run 1");
    EXPECT_THAT(game.State()["dialogs"], ::testing::ElementsAre("UserSettingsDialog"));
    game.Ask("back");
    game.Ask("tap CloseButton");
    game.Ask("run 1");
    const json state = game.State();
    EXPECT_THAT(state["dialogs"], ::testing::IsEmpty());
    EXPECT_THAT(state["errors"], ::testing::IsEmpty());
    game.Ask("tap MenuButton");
    game.Ask("run 1");
    game.Ask("tap CloseButton");
    game.Ask("run 1");
    EXPECT_THAT(game.State()["dialogs"], ::testing::IsEmpty()) << "a shown dialog's button works";
}

// Once the last dialog has gone, its dimmed background fades out without taking the touches
// meant for the screen below it.
TEST(RandomInputFindingsTest, StartAnswersAsSoonAsTheLastDialogHasGone) {
    Testing::TemporaryFolder data;
    GameSession game(data.Path());
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
    game.Ask("tap MenuButton");
    game.Ask("run 1");
    game.Ask("back");
    for (int frame = 0; frame < 120 && !game.State()["dialogs"].empty(); ++frame)
        game.Ask("run 0.016");
    ASSERT_THAT(game.State()["dialogs"], ::testing::IsEmpty());
    game.Ask("tap StartButton");
    EXPECT_EQ(game.Phase(), "READY");
}

// A retry from the pause menu brings the start screen back without the last race's rank.
TEST(RandomInputFindingsTest, ARetryShowsTheStartScreenWithoutTheRaceRank) {
    Testing::TemporaryFolder data;
    GameSession game(data.Path());
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
    game.Ask("tap StartButton");
    ASSERT_TRUE(game.RunUntil("PLAYING", 10));
    game.Ask("run 1");
    EXPECT_THAT(game.State()["texts"], ::testing::Contains("RANK"));
    game.Ask("tap PauseButton");
    game.Ask("tap RetryButton");
    ASSERT_TRUE(game.RunUntil("INITIALIZE", 20));
    game.Ask("run 1");
    EXPECT_THAT(game.State()["texts"], ::testing::Not(::testing::Contains("RANK")));
}

// The rig stands for a phone with no one at it: a page the player asks for is recorded in the
// service log, and no browser is started on the machine that runs the tests.
TEST(RandomInputFindingsTest, TheRigRecordsAPageWithoutOpeningIt) {
    Testing::TemporaryFolder data, bin;
    bin.Write("xdg-open", "#!/bin/sh\ntouch \"$0.ran\"\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.Path().string() + ":" + path).c_str(), 1);
    {
        GameSession game(data.Path());
        ASSERT_TRUE(game.RunUntil("INITIALIZE", 30));
        game.Ask("tap MenuButton");
        game.Ask("run 1");
        game.Ask("tap Privacy Policy");
        game.Ask("run 1");
        EXPECT_THAT(game.State()["errors"], ::testing::IsEmpty());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(bin.Exists("xdg-open.ran")) << "a browser was started";
    EXPECT_THAT(data.Read("services.jsonl"), ::testing::HasSubstr(R"("call":"OpenURL")"));
}

}  // namespace
