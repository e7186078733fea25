/*
 * Catches touches by switching the raycast flag of one graphic, with a count deciding when the
 * flag goes off again.
 */
#include "orvenna/view/input/TouchBlocker.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "orvenna/view/ui/InvisibleRaycastTarget.h"

namespace Orvenna::View::Input {

void TouchBlocker::Awake() {
    auto& canvas = Owner().AddComponent<Engine::Canvas>();
    Owner().AddComponent<Engine::GraphicRaycaster>();
    canvas.renderMode = Engine::RenderMode::ScreenSpaceOverlay;
    canvas.overrideSorting = true;
    canvas.SetSortingOrder(DefaultSortingOrder);
    auto& target = Owner().AddComponent<UI::InvisibleRaycastTarget>();
    target.raycastTarget = false;
    blocker_ = &target;
}

void TouchBlocker::SetBlocker(Engine::Graphic* blocker) {
    blocker_ = blocker;
}

bool TouchBlocker::IsBlocking() const {
    const Engine::Graphic* blocker = blocker_.Get();
    return blocker && blocker->raycastTarget;
}

void TouchBlocker::Block() {
    blocker_->raycastTarget = true;
    ++count_;
}

void TouchBlocker::Unblock() {
    // Two Blocks and one Unblock leave 1 and the flag stays on; the second Unblock gives 0 and
    // clears it. Without the clamp a surplus Unblock would leave -1, and a later Block and Unblock
    // pair would end at -1 again with the flag still on.
    count_ = std::max(0, count_ - 1);
    if (count_ == 0) blocker_->raycastTarget = false;
}

}  // namespace Orvenna::View::Input

ENGINE_REGISTER_COMPONENT(Orvenna::View::Input::TouchBlocker);
