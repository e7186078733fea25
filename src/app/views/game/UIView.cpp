/*
 * Connects the HUD's parts to the code that runs the game's phases. Start merges the button clicks
 * into onButtonClicked_, tagged by button type, and the Display methods switch parts on and off.
 * DisplayPauseMenu combines several of them and also changes the runtime's time scale, which
 * reaches beyond this view. The countdown can be awaited, while the goal animation is started and
 * left to run.
 */
#include "app/views/game/UIView.h"

#include "app/common/Debug.h"
#include "app/views/GoalSpriteAnimation.h"
#include "app/views/PlayerRaceRank.h"
#include "app/views/StartCountdown.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace App::Views::Game {

using Common::ButtonType;

namespace {

// Switches the whole object that owns the part, not just the component, so whatever else sits on
// that object goes with it.
void Show(Engine::Component* part, bool display) {
    if (part) part->Owner().SetActive(display);
}

}  // namespace

void UIView::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("startButton", startButton_);
    fields.Field("countdown", countdown_);
    fields.Field("goalSpriteAnimation", goalSpriteAnimation_);
    fields.Field("playerRaceRank", playerRaceRank_);
    fields.Field("pauseButton", pauseButton_);
    fields.Field("retryButton", retryButton_);
    fields.Field("continueButton", continueButton_);
    fields.Field("menuButton", menuButton_);
    fields.Field("filter", filter_);
}

void UIView::Start() {
    if (goalSpriteAnimation_) goalSpriteAnimation_->PreparePicture();
    const std::pair<Engine::Button*, ButtonType> buttons[] = {
        {startButton_.Get(), ButtonType::Start}, {pauseButton_.Get(), ButtonType::Pause},
        {retryButton_.Get(), ButtonType::Retry}, {continueButton_.Get(), ButtonType::Continue},
        {menuButton_.Get(), ButtonType::Menu},
    };
    for (auto [button, type] : buttons) {
        if (!button) continue;
        // The type is captured by value because the loop variable is gone by the time a click
        // arrives.
        Orvenna::View::UI::ListenClick(*button, [this, type] {
            onButtonClicked_.OnNext(type);
        }).AddTo(*this);
    }
}

void UIView::DisplayHomeMenu(bool display) {
    Show(startButton_.Get(), display);
}
void UIView::DisplayMenuButton(bool display) {
    Show(menuButton_.Get(), display);
}
void UIView::DisplayPauseButton(bool display) {
    Show(pauseButton_.Get(), display);
}
void UIView::DisplayRetryButton(bool display) {
    Show(retryButton_.Get(), display);
}
void UIView::DisplayContinueButton(bool display) {
    Show(continueButton_.Get(), display);
}
void UIView::DisplayFilter(bool display) {
    // The filter is held as a scene object, not a component, so Show does not fit it.
    if (filter_) filter_->SetActive(display);
}

void UIView::DisplayPauseMenu(bool display) {
    DisplayPauseButton(!display);
    DisplayFilter(display);
    DisplayRetryButton(display);
    DisplayContinueButton(display);
    // Closing sets the scale to exactly 1 and does not restore an earlier value, so a slow motion
    // in force before the pause would be lost.
    if (!App::Debug::isDebugBuild()) Engine::Runtime::Current().SetTimeScale(display ? 0 : 1);
}

void UIView::DisplayPlayerRaceRank(bool display) {
    if (!playerRaceRank_) return;
    if (display) {
        playerRaceRank_->ShowRaceRank();
    } else {
        playerRaceRank_->HideRaceRank();
    }
}

Engine::Task<> UIView::StartCountDown() {
    // The caller resumes when the countdown's animation has finished; without a countdown there is
    // nothing to wait for.
    if (countdown_) co_await countdown_->StartAnimation();
}

void UIView::StartGoalSpriteAnimation() {
    // The task is let go, so the caller is neither held up nor told when the animation ends.
    if (goalSpriteAnimation_) goalSpriteAnimation_->GoalTextAnimation().Forget();
}

void UIView::DisplayGoalSprite(bool display) {
    if (goalSpriteAnimation_) goalSpriteAnimation_->SetSpriteActive(display);
}

}  // namespace App::Views::Game

ENGINE_REGISTER_COMPONENT(App::Views::Game::UIView);
