#include "orvenna/view/ui/ToggleButtonAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Orvenna::View::UI {

ToggleButtonAnimation::ToggleButtonAnimation() {
    HandleEvent("OnToOnAnimationFinished", [this](const auto&) { OnToOnAnimationFinished(); });
    HandleEvent("OnToOffAnimationFinished", [this](const auto&) { OnToOffAnimationFinished(); });
}

void ToggleButtonAnimation::Start() {
    if (!animator_) animator_ = GetComponent<Engine::Animator>();
    started_ = true;
    Owner().SetActive(false);
}

void ToggleButtonAnimation::Play(bool toOn) {
    // Before the start (a row still being made) there is nothing to animate, and the start
    // hides the overlay; the switch only reports that it has ended.
    if (!started_) {
        onToggleAnimationFinished_.OnNext(toOn);
        return;
    }
    Owner().SetActive(true);
    // Out of sight, the switch ends at once, as the animation would.
    if (!Owner().ActiveInHierarchy()) {
        toOn ? OnToOnAnimationFinished() : OnToOffAnimationFinished();
        return;
    }
    animator_.Follow().Play(toOn ? "ToggleOn" : "ToggleOff");
}

void ToggleButtonAnimation::OnToOnAnimationFinished() {
    onToggleAnimationFinished_.OnNext(true);
    Owner().SetActive(false);
}

void ToggleButtonAnimation::OnToOffAnimationFinished() {
    onToggleAnimationFinished_.OnNext(false);
    Owner().SetActive(false);
}

void ToggleButtonAnimation::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("animator", animator_);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::ToggleButtonAnimation);
