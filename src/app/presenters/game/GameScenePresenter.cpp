/*
 * Drives the game from menu to goal and on to the next stage by reacting to phase changes. Code
 * here asks for a phase through ChangeGameState; the model publishes the change and
 * OnGameStateChanged runs that phase's handler, which may ask for another phase at once or after a
 * wait. Awake registers the status model before it subscribes, since stage loading and the phase
 * handlers look that model up. A stage is then loaded, replaced after a goal jump, or reloaded by
 * Retry.
 */
#include "app/presenters/game/GameScenePresenter.h"

#include <chrono>

#include "app/common/Debug.h"
#include "app/common/EventDispatcher.h"
#include "app/data/SceneRecords.h"
#include "app/data/game/GameMessages.h"
#include "app/data/game/StageSceneData.h"
#include "app/models/ModelLocator.h"
#include "app/models/game/GameStatusModel.h"
#include "app/presenters/game/StageScenePresenter.h"
#include "app/views/TouchManager.h"
#include "app/views/TouchPad.h"
#include "app/views/game/UIView.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/reactive/MessageBroker.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/GFAdsService.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/view/scenes/SceneService.h"

namespace App::Presenters::Game {

using Common::ButtonType;
using Common::EventType;
using Common::GameState;
using Models::ModelLocator;
using Models::Game::GameStatusModel;
using Orvenna::GameFramework::RequireService;

namespace {

Orvenna::View::Scenes::SceneService& Scenes() {
    return RequireService<Orvenna::View::Scenes::SceneService>();
}

// Does nothing while no status model is registered.
void ChangeGameState(GameState state) {
    if (auto* status = ModelLocator::Get<GameStatusModel>()) status->ChangeGameState(state);
}

}  // namespace

void GameScenePresenter::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("uiView", uiView_);
    fields.Field("touchPad", touchPad_);
}

void GameScenePresenter::Awake() {
    SceneBase::Awake();
    Initialize();
}

GameStatusModel* GameScenePresenter::gameStatusModel() const {
    return ModelLocator::Get<GameStatusModel>();
}

void GameScenePresenter::Initialize() {
    SetupModels();
    Engine::MessageBroker::Default()
        .Receive<Data::Game::ChangedGameStateData>()
        .Subscribe([this](const Data::Game::ChangedGameStateData& data) {
            OnGameStateChanged(data.GameState);
        })
        .AddTo(*this);
    eventDispatcher_ = &Common::EventDispatcher::Instance();
    // These two stay for the run: they reach the model through the locator, not this script.
    eventDispatcher_->OnCalledEventAsObservable()
        .Subscribe([](const std::shared_ptr<const Common::CommonEvent>& event) {
            if (event->GetEventType() == EventType::GOAL_JUMP_START)
                ChangeGameState(GameState::GOAL_JUMP_START);
        })
        .Detach();
    eventDispatcher_->OnCalledEventAsObservable()
        .Subscribe([](const std::shared_ptr<const Common::CommonEvent>& event) {
            if (event->GetEventType() == EventType::GOAL_JUMP_END)
                ChangeGameState(GameState::GOAL_JUMP_END);
        })
        .Detach();
}

void GameScenePresenter::SetupModels() {
    // A fresh model starts in phase NONE, so the first request for INITIALIZE counts as a change
    // and is published.
    ModelLocator::Set(std::make_shared<GameStatusModel>(), true);
}

int GameScenePresenter::StageIdToLoad() const {
    int id = gameStatusModel()->GetStageId();
    if (App::Debug::isDebugBuild()) {
        // 0 means no override, so stage 0 cannot be forced this way: with 7 from the order, a
        // stored 3 loads 3 and a stored 0 loads 7.
        if (const int debugId = gameStatusModel()->DebugStageID(); debugId != 0) id = debugId;
    }
    return id;
}

Engine::Task<> GameScenePresenter::LoadStage() {
    const int id = StageIdToLoad();
    Orvenna::View::Scenes::IScene* scene =
        co_await Scenes().AddSubSceneAsync(std::make_shared<Data::Game::StageSceneData>(id));
    // Kept for ReloadStageAsync, which has to name the scene it replaces.
    stageScene_ = scene;
    auto* stage = dynamic_cast<StageScenePresenter*>(scene);
    if (!stage) throw Engine::NullReferenceException("the stage scene has no stage script");
    stage->Setup();
}

void GameScenePresenter::OnEnterTransitionFinished() {
    // Subscribed only now, so clicks made while the transition runs do not reach the handler.
    uiView_->OnButtonClickedAsObservable()
        .Subscribe([this](ButtonType type) { OnUIButtonClicked(type); })
        .AddTo(*this);
    Views::TouchManager::Instance();
    ChangeGameState(GameState::INITIALIZE);
    RequireService<Orvenna::GameFramework::GFAdsService>().ShowBannerAd();
}

void GameScenePresenter::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::INITIALIZE: InitializePhase(); break;
        case GameState::READY: ReadyPhase(); break;
        case GameState::PLAYING: PlayingPhase(); break;
        case GameState::FINISH: FinishPhase(); break;
        case GameState::RESULT: ResultPhase(); break;
        case GameState::GOAL_JUMP_END: GoalJumpEndPhase(); break;
        case GameState::CHANGE_STAGE: ChangeStagePhase(); break;
        // GOAL_JUMP_START and END need no work from this script.
        default: break;
    }
}

void GameScenePresenter::InitializePhase() {
    uiView_->DisplayHomeMenu(true);
    uiView_->DisplayMenuButton(true);
    touchPad_->SetupNotRaceState();
}

void GameScenePresenter::ReadyPhase() {
    ReadyPhaseAsync().Forget();
}

Engine::Task<> GameScenePresenter::ReadyPhaseAsync() {
    uiView_->DisplayHomeMenu(false);
    uiView_->DisplayMenuButton(false);
    // The phase stays READY until the count-down ends; a second Start in that time changes
    // nothing, because ChangeGameState ignores a phase that is already set.
    co_await uiView_->StartCountDown();
    ChangeGameState(GameState::PLAYING);
}

void GameScenePresenter::PlayingPhase() {
    touchPad_->SetupRacingState();
    uiView_->DisplayPauseButton(true);
    uiView_->DisplayPlayerRaceRank(true);
}

void GameScenePresenter::FinishPhase() {
    uiView_->DisplayPlayerRaceRank(false);
    uiView_->DisplayPauseMenu(false);
    uiView_->DisplayPauseButton(false);
    uiView_->StartGoalSpriteAnimation();
    // The order advances at the finish, not at the stage change: a stage loaded after this is the
    // next one, while a Retry during the race still finds the old position.
    gameStatusModel()->NextOrderNumber();
}

void GameScenePresenter::ResultPhase() {
    // Runs inside the publishing of RESULT, so subscribers that come after this one receive END
    // before RESULT.
    ChangeGameState(GameState::END);
}

void GameScenePresenter::GoalJumpEndPhase() {
    GoalJumpEndPhaseAsync().Forget();
}

Engine::Task<> GameScenePresenter::GoalJumpEndPhaseAsync() {
    co_await Engine::Tasks::Delay(std::chrono::milliseconds(kGoalJumpEndWaitMs));
    ChangeGameState(GameState::CHANGE_STAGE);
}

void GameScenePresenter::ReloadStage() {
    ReloadStageAsync().Forget();
}

Engine::Task<> GameScenePresenter::ReloadStageAsync() {
    // Chosen before the wait, so a change of position during the fade does not affect this load.
    const int id = StageIdToLoad();
    Orvenna::View::Scenes::IScene* scene = co_await Scenes().ReplaceSubSceneAsync(
        stageScene_.Get(), std::make_shared<Data::Game::StageSceneData>(id),
        std::make_shared<Data::Scenes::FadeTransitionData>());
    stageScene_ = scene;
    // Comes after the swap, so that StageScene() already gives the new stage when INITIALIZE is
    // handled and the home menu returns.
    ChangeGameState(GameState::INITIALIZE);
}

void GameScenePresenter::OnUIButtonClicked(ButtonType type) {
    OnUIButtonClickedAsync(type).Forget();
}

Engine::Task<> GameScenePresenter::OnUIButtonClickedAsync(ButtonType type) {
    switch (type) {
        case ButtonType::Start: ChangeGameState(GameState::READY); break;
        // Shows the menu only: the phase stays PLAYING, which lets Continue do no more than hide
        // it.
        case ButtonType::Pause: uiView_->DisplayPauseMenu(true); break;
        case ButtonType::Retry:
            // Hides here what PlayingPhase and Pause showed, because FinishPhase does not run on
            // this path and the phase stays as it is until the new stage is in.
            uiView_->DisplayPauseMenu(false);
            uiView_->DisplayPauseButton(false);
            uiView_->DisplayPlayerRaceRank(false);
            ReloadStage();
            break;
        case ButtonType::Continue: uiView_->DisplayPauseMenu(false); break;
        case ButtonType::Menu:
            co_await RequireService<Orvenna::GameFramework::GFDialogService>().ShowSettingDialog();
            break;
    }
}

}  // namespace App::Presenters::Game

ENGINE_REGISTER_COMPONENT(App::Presenters::Game::GameScenePresenter);
