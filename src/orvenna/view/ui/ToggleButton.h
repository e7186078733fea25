#pragma once

#include "engine/core/Signal.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Button;
}

namespace Orvenna::View::UI {

class ToggleButtonAnimation;

// An on/off switch of two buttons, the one shown while on and the one shown while off, and an
// overlay that plays the change. A click on the shown button switches; every switch, by click or
// by SetIsOn, is reported with the new state. While a change plays both buttons are hidden, so
// no second click can come; they show again, matching the latest state, when a change ends.
class ToggleButton : public Engine::Component {
public:
    bool IsOn() const { return isOn_; }
    // Switches only when the value differs.
    void SetIsOn(bool value);
    // The new state, on every switch.
    Engine::Observable<bool> OnClickAsObservable() const { return onClickSubject_.AsObservable(); }
    Engine::Signal<bool>& OnClick() { return onClick_; }

    Engine::Button* OnButton() const { return onButton_.Get(); }
    Engine::Button* OffButton() const { return offButton_.Get(); }
    ToggleButtonAnimation* ButtonAnimation() const { return buttonAnimation_.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    void SwitchButton(bool on);
    void ShowButtons();

    bool isOn_ = false;
    Engine::Handle<Engine::Button> onButton_;
    Engine::Handle<Engine::Button> offButton_;
    Engine::Handle<ToggleButtonAnimation> buttonAnimation_;
    Engine::Signal<bool> onClick_;
    Engine::Subject<bool> onClickSubject_;
    int onListener_ = 0, offListener_ = 0;
};

}  // namespace Orvenna::View::UI
