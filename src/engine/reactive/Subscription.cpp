/*
 * Moves, ends and hands over the one disposer a subscription holds. An empty dispose_ is what
 * marks a subscription as over, so every path that takes the disposer out also clears the field.
 */
#include "engine/reactive/Subscription.h"

#include "engine/reactive/CompositeSubscription.h"
#include "engine/reactive/OwnerHooks.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Subscription::Subscription(Subscription&& other) noexcept : dispose_(std::move(other.dispose_)) {
    // A moved-from std::function has an unspecified value; left uncleared, the source might still
    // count as active and dispose twice.
    other.dispose_ = nullptr;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        dispose_ = std::move(other.dispose_);
        other.dispose_ = nullptr;
    }
    return *this;
}

void Subscription::Dispose() {
    if (!dispose_) return;
    // Taken out first: the disposer may reach this subscription again.
    auto dispose = std::move(dispose_);
    dispose_ = nullptr;
    dispose();
}

void Subscription::AddTo(Component& owner) && {
    if (!IsActive()) return;
    if (auto hooks = detail::OwnerHooks::For(owner)) {
        hooks->ties.Add(std::move(*this));
    } else {
        // The component is already going, so there is nothing to tie to.
        Dispose();
    }
}

void Subscription::AddTo(SceneObject& owner) && {
    std::move(*this).AddTo(owner.GetTransform());
}

void Subscription::AddTo(CompositeSubscription& owner) && {
    owner.Add(std::move(*this));
}

}  // namespace Engine
