/*
 * Builds a stage and follows its phases. Awake subscribes to the phases and to the goal;
 * FadeTransition calls Setup once the scene is loaded, and the order of its steps matters, as
 * SetupRailCar adds cars to the model that SetUpModel made. From then on Update ranks the cars
 * through ranking_ while the phase is PLAYING. An arrival at the goal asks the status model for
 * FINISH, and END is passed straight on to CHANGE_STAGE.
 */
#include "app/presenters/game/StageScenePresenter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/common/EventDispatcher.h"
#include "app/data/game/GameMessages.h"
#include "app/data/game/StageDataRepository.h"
#include "app/game/camera/CameraController.h"
#include "app/game/car/PlayerCar.h"
#include "app/game/goal/Goal.h"
#include "app/game/layout/RailCarGenerator.h"
#include "app/models/game/GameStatusModel.h"
#include "app/models/game/StageModel.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Exception.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace App::Presenters::Game {

using Common::GameState;
using Models::ModelLocator;
using Models::Game::GameStatusModel;

namespace {
// For callers that cannot go on without the model, so its absence throws. Update looks it up
// itself and skips the frame instead.
GameStatusModel& Status() {
    auto* status = ModelLocator::Get<GameStatusModel>();
    if (!status) throw Engine::NullReferenceException("no game status model is registered");
    return *status;
}
}  // namespace

void StageScenePresenter::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("threeDObjectParent", threeDObjectParent_);
    fields.Field("railCarGenerator", railCarGenerator_);
    fields.Field("cameraController", cameraController_);
    fields.Field("goal", goal_);
    fields.Field("goalEndPos", goalEndPos_);
}

void StageScenePresenter::Awake() {
    SceneBase::Awake();
    eventDispatcher_ = &Common::EventDispatcher::Instance();
    Engine::MessageBroker::Default()
        .Receive<Data::Game::ChangedGameStateData>()
        .Subscribe([this](const Data::Game::ChangedGameStateData& data) {
            OnGameStateChanged(data.GameState);
        })
        .AddTo(*this);
    goal_->IsPlayerGoal().Subscribe([this](bool isGoal) { CheckFinish(isGoal); }).AddTo(*this);
}

App::Game::Goal& StageScenePresenter::GoalLine() const {
    return *goal_;
}

void StageScenePresenter::Setup() {
    SetUpModel();
    SetupRailCar();
    SetupEnv();
}

void StageScenePresenter::SetUpModel() {
    stageModel_ = std::make_shared<Models::Game::StageModel>();
    // Makes the model findable by its type, which is how PlayerPresenter reaches the player's car.
    ModelLocator::Set(stageModel_, true);
}

void StageScenePresenter::SetupRailCar() {
    App::Game::RailCarGenerator& generator = *railCarGenerator_;
    player_ = &generator.GeneratePlayer();
    stageModel_->AddCar(player_);
    cameraController_->SetTarget(player_->RailCar());
    for (int i = 0; i < 2; ++i) {
        // i = 0 gives LEFT and i = 1 gives CENTER, both with 1 as the second argument, since i / 2
        // is 0 for either in whole numbers; a third car would get LEFT and 2.
        const auto lane = i % 2 == 0 ? App::Game::LaneType::LEFT : App::Game::LaneType::CENTER;
        stageModel_->AddCar(&generator.GenerateNPC(lane, i / 2 + 1));
    }
    // Counted after the last car is in. The message leaves the player out, so three cars are
    // announced as 2, and an order number of 0 goes out as 1.
    const int cars = static_cast<int>(stageModel_->CarList().size());
    Engine::MessageBroker::Default().Publish(
        Data::Game::RaceEntryData(cars - 1, Status().StageOrderNum() + 1));
    ranking_.clear();
    for (const auto& car : stageModel_->CarList()) ranking_.emplace_back(car.Get());
    // A car's lane change glides it with a tween of its x, and all of them may glide at once, one
    // glide ending as the next begins: their memory is ready before the race.
    Engine::Tweens::Prepare<float>(2 * cars);
}

void StageScenePresenter::SetupEnv() {
    const auto data = std::dynamic_pointer_cast<Data::Game::StageSceneData>(SceneData());
    // The cast gives null both for missing data and for data of another type, so either one
    // throws.
    if (!data) throw Engine::NullReferenceException("the stage scene has no stage data");
    auto& repository = Data::Game::StageDataRepository::Instance();
    const Data::Game::StageTheme theme = repository.GetStageTheme(data->StageId());
    // TitleScenePresenter fills this table with Ocean and Sky. A theme without an entry throws,
    // and by then Setup has already generated the cars.
    auto it = repository.EnvObjects().find(theme);
    if (it == repository.EnvObjects().end()) {
        throw Engine::KeyNotFoundException(
            fmt::format("no environment for the theme {}", Data::Game::ToString(theme)));
    }
    Engine::Transform* parent = threeDObjectParent_.Get();
    Engine::Transform* env = parent ? parent->Find(STAGE_ENV_NAME) : nullptr;
    Engine::Instantiate(it->second, env);
}

void StageScenePresenter::Update() {
    // There is no model until Setup has run, and frames may pass before that.
    if (!stageModel_) return;
    auto* status = ModelLocator::Get<GameStatusModel>();
    if (!status || status->GetCurrentGameState() != GameState::PLAYING) return;
    GetCurrentPlayerRaceRank();
}

void StageScenePresenter::GetCurrentPlayerRaceRank() {
    // During a retry the old cars go while the phase is still PLAYING: rank the cars still there.
    std::erase_if(ranking_, [](const auto& car) { return !car; });
    // The comparison dereferences the handles, so the empty ones must be gone by now. Distances of
    // 12, 5 and 9 give ranks 3, 1 and 2. Cars at equal distances still get different ranks, in no
    // fixed order.
    std::sort(ranking_.begin(), ranking_.end(),
              [](const auto& a, const auto& b) { return CompareByDistance(*a, *b) < 0; });
    for (std::size_t i = 0; i < ranking_.size(); ++i) {
        ranking_[i]->SetRank(static_cast<int>(i) + 1);
    }
}

int StageScenePresenter::CompareByDistance(const App::Game::BaseCar& a,
                                           const App::Game::BaseCar& b) {
    const float da = a.GetDistanceToGoal(), db = b.GetDistanceToGoal();
    return da < db ? -1 : da > db ? 1 : 0;
}

void StageScenePresenter::CheckFinish(bool isGoal) {
    if (isGoal) Status().ChangeGameState(GameState::FINISH);
}

void StageScenePresenter::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::READY: Ready(); break;
        case GameState::PLAYING: Playing(); break;
        case GameState::FINISH: Finish(); break;
        case GameState::END: ReturnHome(); break;
        default: break;
    }
}

void StageScenePresenter::ReturnHome() {
    Status().ChangeGameState(GameState::CHANGE_STAGE);
}

float StageScenePresenter::GetGoalJumpDistance(glm::vec3 position) const {
    const glm::vec3 end = goalEndPos_->Position();
    const float dx = position.x - end.x, dz = position.z - end.z;
    // Height is left out, so offsets of 3 in x and 4 in z give 5. The rounding goes through
    // hundredths: 12.347 becomes 1234.7, then 1235, then 12.35.
    return std::nearbyint(std::sqrt(dx * dx + dz * dz) * 100.0f) / 100.0f;
}

}  // namespace App::Presenters::Game

ENGINE_REGISTER_COMPONENT(App::Presenters::Game::StageScenePresenter);
