#pragma once

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Animator;
}

namespace Orvenna::View::UI {

// The overlay that plays a toggle's switch: its object shows only while a transition plays. The
// animator's states "ToggleOn" and "ToggleOff" end with the events OnToOnAnimationFinished and
// OnToOffAnimationFinished, which report the direction and hide the object again.
class ToggleButtonAnimation : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    ToggleButtonAnimation();

    void Play(bool toOn);
    // True when the transition to on ended, false for off.
    Engine::Observable<bool> OnToggleAnimationFinishedAsObervable() const {
        return onToggleAnimationFinished_.AsObservable();
    }
    void OnToOnAnimationFinished();
    void OnToOffAnimationFinished();
    Engine::Animator* GetAnimator() const { return animator_.Get(); }

    void Start() override;
    void DescribeFields(Engine::FieldVisitor& fields) override;

private:
    Engine::Handle<Engine::Animator> animator_;
    bool started_ = false;
    Engine::Subject<bool> onToggleAnimationFinished_;
};

}  // namespace Orvenna::View::UI
