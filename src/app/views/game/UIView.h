#pragma once

#include "app/common/ButtonType.h"
#include "engine/async/Task.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine
namespace App::Views {
class GoalSpriteAnimation;
class PlayerRaceRank;
class StartCountdown;
}  // namespace App::Views

namespace App::Views::Game {

// The game screen's HUD as the phases drive it: its five buttons' clicks as one stream, and
// showing and hiding of each part. Missing parts are skipped.
class UIView final : public Engine::Component {
public:
    void Start() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

    Engine::Observable<Common::ButtonType> OnButtonClickedAsObservable() const {
        return onButtonClicked_.AsObservable();
    }

    // The Start button.
    void DisplayHomeMenu(bool display);
    void DisplayMenuButton(bool display);
    void DisplayPauseButton(bool display);
    void DisplayRetryButton(bool display);
    void DisplayContinueButton(bool display);
    void DisplayFilter(bool display);
    // Open: filter, Retry and Continue shown, pause button hidden, and outside debug builds the
    // game stops (time scale 0). Closed: the reverse, time scale 1.
    void DisplayPauseMenu(bool display);
    void DisplayPlayerRaceRank(bool display);
    Engine::Task<> StartCountDown();
    // Runs on its own.
    void StartGoalSpriteAnimation();
    void DisplayGoalSprite(bool display);

private:
    Engine::Handle<Engine::Button> startButton_;
    Engine::Handle<StartCountdown> countdown_;
    Engine::Handle<GoalSpriteAnimation> goalSpriteAnimation_;
    Engine::Handle<PlayerRaceRank> playerRaceRank_;
    Engine::Handle<Engine::Button> pauseButton_;
    Engine::Handle<Engine::Button> retryButton_;
    Engine::Handle<Engine::Button> continueButton_;
    Engine::Handle<Engine::Button> menuButton_;
    Engine::Handle<Engine::SceneObject> filter_;
    Engine::Subject<Common::ButtonType> onButtonClicked_;
};

}  // namespace App::Views::Game
