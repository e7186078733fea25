#include "engine/reactive/Subscription.h"

#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/reactive/CompositeSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

// The tie lives in the token's callback list until the owner goes, so a subscription that ended
// early costs its owner a few bytes until then.
void TieTo(const CancellationToken& token, Subscription subscription) {
    if (!subscription.IsActive()) return;
    if (token.IsCancellationRequested()) {
        subscription.Dispose();
        return;
    }
    struct Tie {
        Subscription subscription;
        CancellationRegistration registration;
    };
    auto tie = std::make_shared<Tie>();
    tie->subscription = std::move(subscription);
    tie->registration = token.Register([tie] { tie->subscription.Dispose(); });
}

}  // namespace

Subscription::Subscription(Subscription&& other) noexcept : dispose_(std::move(other.dispose_)) {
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
    TieTo(owner.DestroyToken(), std::move(*this));
}

void Subscription::AddTo(SceneObject& owner) && {
    TieTo(owner.GetTransform().DestroyToken(), std::move(*this));
}

void Subscription::AddTo(CompositeSubscription& owner) && {
    owner.Add(std::move(*this));
}

}  // namespace Engine
