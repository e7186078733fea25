#pragma once

#include <string_view>

#include "app/common/GameState.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/scenes/SceneBase.h"

namespace App::Common {
class EventDispatcher;
}
namespace App::Models::Game {
class GameStatusModel;
class StageModel;
}  // namespace App::Models::Game
namespace App::Views {
class GoalJumpDistance;
class PlayerRaceRank;
}  // namespace App::Views
namespace App::Views::Game {
class RaceProgressBar;
}

namespace App::Presenters::Game {

// Feeds the HUD from the race: the player's rank to the rank label, the landing's points to the
// score label, the phases to the progress bar and score label; and while the race runs, every
// car's progress, each frame, as DistanceProgressData by its place in the stage's car list.
class GameUIPresenter final : public Orvenna::View::Scenes::SceneBase {
public:
    static constexpr std::string_view STAGE_ENV_NAME = "StageEnv";

    void Awake() override;
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    // The parts it feeds, for a scene that builds its HUD apart from this script.
    void SetViews(Views::PlayerRaceRank* rank, Views::Game::RaceProgressBar* bar,
                  Views::GoalJumpDistance* score);

    Models::Game::StageModel* stageModel() const;
    Models::Game::GameStatusModel* gameStatusModel() const;

private:
    void OnGameStateChanged(Common::GameState state);
    void DisplayProgressBar(bool display);
    void DisplayGoalJumpDistance(bool display);

    Engine::Handle<Views::PlayerRaceRank> playerRaceRank_;
    Engine::Handle<Views::Game::RaceProgressBar> progressBar_;
    Engine::Handle<Views::GoalJumpDistance> goalJumpDistance_;
    Common::EventDispatcher* eventDispatcher_ = nullptr;
};

}  // namespace App::Presenters::Game
