#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/GameState.h"
#include "engine/reactive/Subscription.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

namespace App::Game {
class BaseCar;
class NPCCar;
class PlayerCar;
class RailCarGenerator;
}  // namespace App::Game
namespace App::Presenters::Game {
class StageScenePresenter;
}
namespace App::Models::Game {
class GameStatusModel;
}

namespace Testing {

// A race as the game runs one: the framework's run, the game's content (the shipped assets and
// the generated models and sounds, behind a folder of the test's own), the stage list and speed
// table handed to their repositories, a game status model, and the goal-jump events turned into
// phases as the game scene does.
class RaceRun {
public:
    explicit RaceRun(std::uint32_t seed = 1);
    ~RaceRun();

    TestRuntime& Rig() { return run_->Rig(); }
    TemporaryFolder& Content() { return content_; }
    App::Models::Game::GameStatusModel& Status();
    void Phase(App::Common::GameState state);

    // Loads a stage scene by its stage id and sets it up.
    App::Presenters::Game::StageScenePresenter& LoadStage(int stageId);

    // A straight, level track of `length` units with its road, and a generator on it whose
    // computer cars start at `offset` + 5 a column. The track's path rises by `rise` over its
    // length (negative: a descent).
    App::Game::RailCarGenerator& StraightTrack(float length = 400, float rise = 0,
                                               float offset = 10);

    // Physics steps of 0.02 s, one frame each.
    void Steps(int count);
    // Frames of 1/60 s until `seconds` have passed.
    void Run(double seconds);

    // Points of each goal-jump end, in order.
    const std::vector<int>& Landings() const { return landings_; }
    int GoalJumpStarts() const { return starts_; }
    std::vector<App::Common::GameState> phases;

private:
    TemporaryFolder data_;
    TemporaryFolder content_;
    std::unique_ptr<FrameworkRun> run_;
    Engine::Subscription events_;
    Engine::Subscription phaseWatch_;
    std::vector<int> landings_;
    int starts_ = 0;
    int tracks_ = 0;
};

}  // namespace Testing
