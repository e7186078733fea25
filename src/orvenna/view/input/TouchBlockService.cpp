/*
 * Makes each of the two blockers on its first Block request and forwards later requests to it, so
 * the nested count lives in the blocker and not here. Handles are the only link kept: when a
 * blocker is destroyed its count goes with it, and the next Block request makes a new one.
 */
#include "orvenna/view/input/TouchBlockService.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace Orvenna::View::Input {

TouchBlocker& TouchBlockService::CreateBlocker(const char* name, Engine::Transform* parent,
                                               Engine::Handle<TouchBlocker>& slot) {
    Engine::SceneObject& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>(name, parent);
    // The slot's handle reads empty once the object goes, so nothing else needs to watch it.
    auto& blocker = object.AddComponent<TouchBlocker>();
    slot = &blocker;
    return blocker;
}

void TouchBlockService::BlockLocal() {
    TouchBlocker* blocker = localBlocker_.Get();
    if (!blocker) blocker = &CreateBlocker("LocalTouchBlocker", nullptr, localBlocker_);
    blocker->Block();
}

void TouchBlockService::UnblockLocal() {
    // With no blocker alive there is nothing to undo, so an Unblock without a Block does not
    // create one.
    if (TouchBlocker* blocker = localBlocker_.Get()) blocker->Unblock();
}

void TouchBlockService::BlockGlobal() {
    TouchBlocker* blocker = globalBlocker_.Get();
    if (!blocker) blocker = &CreateBlocker("GlobalTouchBlocker", &GetTransform(), globalBlocker_);
    blocker->Block();
}

void TouchBlockService::UnblockGlobal() {
    if (TouchBlocker* blocker = globalBlocker_.Get()) blocker->Unblock();
}

bool TouchBlockService::IsLocalBlocking() const {
    const TouchBlocker* blocker = localBlocker_.Get();
    // A missing blocker counts as not blocking, so asking is possible before the first Block.
    return blocker && !blocker->IsDestroyed() && blocker->IsBlocking();
}

bool TouchBlockService::IsGlobalBlocking() const {
    const TouchBlocker* blocker = globalBlocker_.Get();
    return blocker && !blocker->IsDestroyed() && blocker->IsBlocking();
}

}  // namespace Orvenna::View::Input

ENGINE_REGISTER_COMPONENT(Orvenna::View::Input::TouchBlockService);
