/*
 * Switches between two buttons with an animation in between. A click or a set value leads to
 * SwitchButton, which stores the state, tells the listeners, hides both buttons and starts the
 * overlay; the overlay's end event then shows the button that fits the state.
 */
#include "orvenna/view/ui/ToggleButton.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "orvenna/view/ui/ToggleButtonAnimation.h"

namespace Orvenna::View::UI {

void ToggleButton::Awake() {
    // The stream hears every switch, like any listener of the event.
    onClick_.Subscribe([this](bool on) { onClickSubject_.OnNext(on); });
}

void ToggleButton::SetIsOn(bool value) {
    if (value != isOn_) SwitchButton(value);
}

void ToggleButton::SwitchButton(bool on) {
    // Stored before the event, so a listener that asks IsOn gets the new value.
    isOn_ = on;
    onClick_.Emit(on);
    // Hidden first: a switch out of sight ends within Play and shows its buttons again there.
    onButton_->Owner().SetActive(false);
    offButton_->Owner().SetActive(false);
    buttonAnimation_.Follow().Play(on);
}

// Reads the stored state and not the direction the animation reports, so the latest switch wins.
void ToggleButton::ShowButtons() {
    onButton_->Owner().SetActive(isOn_);
    offButton_->Owner().SetActive(!isOn_);
}

void ToggleButton::Start() {
    // Shows the initial state without reporting it as a switch.
    ShowButtons();
    onListener_ = onButton_->OnClick().Subscribe([this] { SwitchButton(false); });
    offListener_ = offButton_->OnClick().Subscribe([this] { SwitchButton(true); });
    buttonAnimation_->OnToggleAnimationFinishedAsObervable()
        .Subscribe([this](bool) { ShowButtons(); })
        .AddTo(*this);
}

// The buttons may be destroyed before this component, so each is checked before its listener is
// removed.
void ToggleButton::OnDestroy() {
    if (Engine::Button* button = onButton_.Get()) button->OnClick().Unsubscribe(onListener_);
    if (Engine::Button* button = offButton_.Get()) button->OnClick().Unsubscribe(offListener_);
}

void ToggleButton::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("isOn", isOn_);
    fields.Field("onButton", onButton_);
    fields.Field("offButton", offButton_);
    fields.Field("buttonAnimation", buttonAnimation_);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::ToggleButton);
