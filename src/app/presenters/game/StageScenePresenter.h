#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "app/common/GameState.h"
#include "app/data/game/StageSceneData.h"
#include "orvenna/view/scenes/SceneBase.h"

namespace App::Common {
class EventDispatcher;
}
namespace App::Models::Game {
class StageModel;
}

namespace App::Game {
class BaseCar;
class CameraController;
class Goal;
class PlayerCar;
class RailCarGenerator;
}  // namespace App::Game

namespace App::Presenters::Game {

// The script of a stage scene, loaded with a StageSceneData. Setup() makes the stage's model, puts
// the player's car and two computer cars on the path, points the camera at the player's body,
// announces the entry and places the theme's environment. While PLAYING it ranks the cars each
// frame by their distance to the goal; the player's arrival at the goal line makes the phase
// FINISH.
class StageScenePresenter final : public Orvenna::View::Scenes::SceneBase {
public:
    static constexpr std::string_view STAGE_ENV_NAME = "StageEnv";

    void Awake() override;
    void Update() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    void Setup();
    void SetUpModel();
    void SetupRailCar();
    void SetupEnv();
    void GetCurrentPlayerRaceRank();
    static int CompareByDistance(const App::Game::BaseCar& a, const App::Game::BaseCar& b);
    void CheckFinish(bool isGoal);
    void OnGameStateChanged(Common::GameState state);
    // The stage's own steps at READY, PLAYING and FINISH: none so far.
    void Ready() {}
    void Playing() {}
    void Finish() {}
    void ReturnHome();
    // Horizontal distance to the goal area's end marker, rounded to two decimals.
    float GetGoalJumpDistance(glm::vec3 position) const;

    Models::Game::StageModel* Model() const { return stageModel_.get(); }
    App::Game::PlayerCar* Player() const { return player_; }
    App::Game::Goal& GoalLine() const;
    float GoalJumpDistance() const { return goalJumpDistance_; }
    void SetGoalJumpDistance(float distance) { goalJumpDistance_ = distance; }
    // The cars by their distance to the goal, nearest first, as of the last frame.
    const std::vector<Engine::Handle<App::Game::BaseCar>>& Ranking() const { return ranking_; }

private:
    Engine::Handle<Engine::Transform> threeDObjectParent_;
    Engine::Handle<App::Game::RailCarGenerator> railCarGenerator_;
    Engine::Handle<App::Game::CameraController> cameraController_;
    Engine::Handle<App::Game::Goal> goal_;
    Engine::Handle<Engine::Transform> goalEndPos_;

    Common::EventDispatcher* eventDispatcher_ = nullptr;
    std::shared_ptr<Models::Game::StageModel> stageModel_;
    App::Game::PlayerCar* player_ = nullptr;
    std::vector<Engine::Handle<App::Game::BaseCar>> ranking_;
    float goalJumpDistance_ = 0;
};

}  // namespace App::Presenters::Game
