/*
 * Feeds the race HUD from broker messages for the player's rank and the phase, and from the
 * dispatcher's goal-jump event for the distance. Update does not touch the views: while the phase
 * is PLAYING it polls the cars each frame and publishes the progress of those still alive for
 * whoever listens. A view that is absent is skipped, and the rest of the HUD carries on.
 */
#include "app/presenters/game/GameUIPresenter.h"

#include "app/common/EventDispatcher.h"
#include "app/data/game/GameMessages.h"
#include "app/game/car/BaseCar.h"
#include "app/models/ModelLocator.h"
#include "app/models/game/GameStatusModel.h"
#include "app/models/game/StageModel.h"
#include "app/views/GoalJumpDistance.h"
#include "app/views/PlayerRaceRank.h"
#include "app/views/game/RaceProgressBar.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace App::Presenters::Game {

using Common::GameState;

void GameUIPresenter::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("playerRaceRank", playerRaceRank_);
    fields.Field("progressBar", progressBar_);
    fields.Field("goalJumpDistance", goalJumpDistance_);
}

void GameUIPresenter::SetViews(Views::PlayerRaceRank* rank, Views::Game::RaceProgressBar* bar,
                               Views::GoalJumpDistance* score) {
    playerRaceRank_ = rank;
    progressBar_ = bar;
    goalJumpDistance_ = score;
}

// Looked up on each call rather than kept, because ModelLocator::Set may replace and dispose the
// model.
Models::Game::StageModel* GameUIPresenter::stageModel() const {
    return Models::ModelLocator::Get<Models::Game::StageModel>();
}

Models::Game::GameStatusModel* GameUIPresenter::gameStatusModel() const {
    return Models::ModelLocator::Get<Models::Game::GameStatusModel>();
}

void GameUIPresenter::Awake() {
    SceneBase::Awake();
    eventDispatcher_ = &Common::EventDispatcher::Instance();
    auto& broker = Engine::MessageBroker::Default();
    // Tied to the presenter: nothing may call into a HUD that is gone.
    broker.Receive<Data::Game::PlayerRaceRankData>()
        .Subscribe([this](const Data::Game::PlayerRaceRankData& data) {
            if (playerRaceRank_) playerRaceRank_->ChangeRaceRank(data.PlayerRank);
        })
        .AddTo(*this);
    broker.Receive<Data::Game::ChangedGameStateData>()
        .Subscribe([this](const Data::Game::ChangedGameStateData& data) {
            OnGameStateChanged(data.GameState);
        })
        .AddTo(*this);
    eventDispatcher_->OnCalledEventAsObservable()
        .Subscribe([this](const std::shared_ptr<const Common::CommonEvent>& event) {
            if (event->GetEventType() != Common::EventType::GOAL_JUMP_END) return;
            // The event carries the distance, the phase message does not. GameScenePresenter turns
            // this same event into the GOAL_JUMP_END phase, which shows the view, so the number
            // and the display arrive by separate paths.
            const auto* end = dynamic_cast<const Common::GoalJumpEndEvent*>(event.get());
            if (end && goalJumpDistance_) goalJumpDistance_->ChangeDistance(end->Point());
        })
        .AddTo(*this);
}

void GameUIPresenter::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::PLAYING: DisplayProgressBar(true); break;
        // A retry comes back to INITIALIZE without a finish: its start screen shows no bar either.
        case GameState::INITIALIZE:
        case GameState::FINISH: DisplayProgressBar(false); break;
        case GameState::GOAL_JUMP_END:
            if (goalJumpDistance_) goalJumpDistance_->ShowDistance();
            break;
        case GameState::CHANGE_STAGE:
            // Hides the distance shown at GOAL_JUMP_END, whatever the method's name says;
            // playerRaceRank_ is not involved.
            if (goalJumpDistance_) goalJumpDistance_->HideRaceRank();
            break;
        default: break;
    }
}

// The bar and the stage number are separate objects that are switched together; either may be
// missing.
void GameUIPresenter::DisplayProgressBar(bool display) {
    if (!progressBar_) return;
    if (auto* bar = progressBar_->Bar()) bar->SetActive(display);
    if (auto* number = progressBar_->StageNum()) number->SetActive(display);
}

void GameUIPresenter::DisplayGoalJumpDistance(bool display) {
    if (!goalJumpDistance_) return;
    if (display) {
        goalJumpDistance_->ShowDistance();
    } else {
        goalJumpDistance_->HideRaceRank();
    }
}

void GameUIPresenter::Update() {
    Models::Game::StageModel* stage = stageModel();
    Models::Game::GameStatusModel* status = gameStatusModel();
    // No progress goes out in other phases. A Retry leaves the phase at PLAYING until INITIALIZE,
    // so this still runs while the stage is being replaced.
    if (!stage || !status || status->GetCurrentGameState() != GameState::PLAYING) return;
    auto& broker = Engine::MessageBroker::Default();
    const auto& cars = stage->CarList();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        // A car of a stage being replaced may be gone already; the others keep their index.
        if (const App::Game::BaseCar* car = cars[i].Get()) {
            // With four cars and car 1 gone, the indexes sent are 0, 2 and 3, so a listener can go
            // on matching cars by number.
            broker.Publish(
                Data::Game::DistanceProgressData(static_cast<int>(i), car->DistancePercentage()));
        }
    }
}

}  // namespace App::Presenters::Game

ENGINE_REGISTER_COMPONENT(App::Presenters::Game::GameUIPresenter);
