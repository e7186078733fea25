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
    Owner().SetActive(false);
}

void ToggleButtonAnimation::Play(bool toOn) {
    Owner().SetActive(true);
    // A switch set while out of sight (its row not yet shown) has nothing to animate: it ends
    // at once, as the animation would.
    if (!Owner().ActiveInHierarchy()) {
        toOn ? OnToOnAnimationFinished() : OnToOffAnimationFinished();
        return;
    }
    // A switch made before the start finds the animator itself.
    if (!animator_) animator_ = GetComponent<Engine::Animator>();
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
