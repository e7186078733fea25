#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/presenters/game/GameScenePresenter.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "launcher/Application.h"
#include "launcher/Driver.h"
#include "orvenna/view/scenes/SceneService.h"

namespace Testing {

// The real game on the shipped content, played through the driver by touches alone, as a
// player's finger would: taps on the HUD's buttons, swipes on the road, a held finger in flight.
class GameSession {
public:
    explicit GameSession(const std::filesystem::path& data, bool debugBuild = false,
                         const std::string& language = "en") {
        const auto build =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        options_.dataDir = data;
        options_.assets = {build / "assets", build / "generated"};
        options_.country = "JP";
        options_.language = language;
        options_.debugBuild = debugBuild;
        application_ = std::make_unique<Launcher::Application>(options_, clock_);
        driver_ = std::make_unique<Launcher::Driver>(*application_, clock_);
    }

    nlohmann::json Ask(const std::string& command) {
        nlohmann::json answer = nlohmann::json::parse(driver_->Execute(command));
        EXPECT_EQ(answer["ok"], true) << command << ": " << answer.dump();
        return answer;
    }
    // The driver's answer as it is, refused or not.
    std::string Raw(const std::string& command) { return driver_->Execute(command); }
    nlohmann::json State() { return Ask("state"); }
    std::string Phase() {
        const nlohmann::json state = State();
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
    // The debug menu's gesture: two fingers tap twice, quickly.
    void DebugGesture() {
        for (int tap = 0; tap < 2; ++tap) {
            Ask("press 0 400 900");
            Ask("press 1 680 900");
            Ask("run 0.017");
            Ask("release 0");
            Ask("release 1");
            Ask("run 0.017");
        }
    }
    // Brings the game from wherever it is to a race under way: closes what covers the screen
    // with the back key, resumes, lets a race under way end and presses Start. False when no
    // race could be started within `seconds` of game time.
    bool StartARace(double seconds = 240) {
        Ask("resume");
        Ask("online on");
        std::vector<int> down;
        for (const Engine::Touch& touch : Engine::Input::Current().Touches())
            down.push_back(touch.fingerId);
        for (int finger : down) Ask("release " + std::to_string(finger));
        for (double t = 0; t < seconds; t += 0.5) {
            const nlohmann::json state = State();
            if (!state["dialogs"].empty()) {
                Ask("back");
            } else if (state.value("phase", "") == "INITIALIZE" &&
                       nlohmann::json::parse(Raw("tap StartButton"))["ok"] == true) {
                if (RunUntil("PLAYING", 10)) return true;
                // A screen of the ad stand-in over the game took the tap (its diagnostic screen,
                // opened from the debug build's ad-state strip, or a test ad): close it.
                Raw("tap Close");
            }

            Ask("run 0.5");
        }
        return false;
    }
    const nlohmann::json& Player(const nlohmann::json& state) { return state["cars"][0]; }
    Launcher::Application& App() { return *application_; }
    // The game scene's script, once the game scene is loaded; else null.
    App::Presenters::Game::GameScenePresenter* GameScene() const {
        return dynamic_cast<App::Presenters::Game::GameScenePresenter*>(
            Orvenna::View::Scenes::SceneService::FindSceneScript("Game"));
    }

private:
    static std::string fmt(const char* pattern, int a, int b) {
        std::string out = pattern;
        out.replace(out.find("{}"), 2, std::to_string(a));
        out.replace(out.find("{}"), 2, std::to_string(b));
        return out;
    }

    Launcher::Options options_;
    Engine::SimulatedClock clock_;
    std::unique_ptr<Launcher::Application> application_;
    std::unique_ptr<Launcher::Driver> driver_;
};

}  // namespace Testing
