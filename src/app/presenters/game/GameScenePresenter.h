#pragma once

#include <memory>

#include "app/common/ButtonType.h"
#include "app/common/GameState.h"
#include "engine/async/Task.h"
#include "engine/scene/Handle.h"
#include "orvenna/view/scenes/IScene.h"
#include "orvenna/view/scenes/SceneBase.h"

namespace App::Common {
class EventDispatcher;
}
namespace App::Models::Game {
class GameStatusModel;
}
namespace App::Views {
class TouchPad;
}
namespace App::Views::Game {
class UIView;
}

namespace App::Presenters::Game {

// The script of the game scene, which stays for the rest of the run once the title has handed
// over. It owns the game phase: one handler per phase, the goal-jump events turned into phases,
// the HUD's five buttons, and exactly one stage loaded as a sub-scene: the first while the fade
// transition brings the game scene in, the next through the fade after each goal jump and the
// same one again on a retry. It also asks for the banner once and opens the settings dialog.
class GameScenePresenter final : public Orvenna::View::Scenes::SceneBase {
public:
    // Milliseconds of game time between the landing and the change of stage.
    static constexpr int kGoalJumpEndWaitMs = 900;

    void Awake() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;
    void OnEnterTransitionFinished() override;

    void Initialize();
    void SetupModels();
    // Loads the current stage as a sub-scene and sets it up; the fade transition awaits it while
    // it brings the game scene in.
    Engine::Task<> LoadStage();
    // Replaces the stage through the fade transition, then enters INITIALIZE. Runs on its own.
    void ReloadStage();
    void OnGameStateChanged(Common::GameState state);
    void OnUIButtonClicked(Common::ButtonType type);
    // Nothing: the Retry button is handled with the others.
    void Retry() {}

    void InitializePhase();
    void ReadyPhase();
    void PlayingPhase();
    void FinishPhase();
    void ResultPhase();
    void GoalJumpEndPhase();
    void ChangeStagePhase() { ReloadStage(); }

    Orvenna::View::Scenes::IScene* StageScene() const { return stageScene_.Get(); }
    Models::Game::GameStatusModel* gameStatusModel() const;

private:
    // The stage id to load: the order's, or in debug builds a stored override.
    int StageIdToLoad() const;
    Engine::Task<> ReadyPhaseAsync();
    Engine::Task<> GoalJumpEndPhaseAsync();
    Engine::Task<> ReloadStageAsync();
    Engine::Task<> OnUIButtonClickedAsync(Common::ButtonType type);

    Engine::Handle<Views::Game::UIView> uiView_;
    Engine::Handle<Views::TouchPad> touchPad_;
    Common::EventDispatcher* eventDispatcher_ = nullptr;
    Orvenna::View::Scenes::SceneScriptRef stageScene_;
};

}  // namespace App::Presenters::Game
