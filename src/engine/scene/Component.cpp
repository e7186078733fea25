/*
 * Links a component to its owner, which supplies its name and transform, and to the runtime's hook
 * lists, which the default per-frame hooks make it leave.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

const std::string& Component::Name() const {
    return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag is recorded, and a component being destroyed is not started
    // or stopped again.
    if (owner_ && !IsDestroyed()) owner_->RefreshActivation();
}

bool Component::IsActiveAndEnabled() const {
    return running_;
}

CancellationToken Component::DestroyToken() {
    if (!destroySource_) {
        destroySource_ = std::make_unique<CancellationTokenSource>();
        // A token first asked for after destruction has begun comes already cancelled.
        if (IsDestroyed()) destroySource_->Cancel();
    }
    return destroySource_->Token();
}

// The empty defaults take the component off their hook's list for good.
void Component::FixedUpdate() {
    // The bit makes Runtime::Register skip this hook if the component is registered again.
    emptyHooks_ |= 1;
    Runtime::Current().DropHook(*this, 0);
}

void Component::Update() {
    emptyHooks_ |= 2;
    Runtime::Current().DropHook(*this, 1);
}

void Component::LateUpdate() {
    emptyHooks_ |= 4;
    Runtime::Current().DropHook(*this, 2);
}

}  // namespace Engine
