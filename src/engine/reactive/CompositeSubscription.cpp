#include "engine/reactive/CompositeSubscription.h"

namespace Engine {

void CompositeSubscription::Add(Subscription subscription) {
    if (disposed_) {
        subscription.Dispose();
        return;
    }
    held_.push_back(std::move(subscription));
}

void CompositeSubscription::Clear() {
    // Taken out first: a disposer may add to this composite again.
    std::vector<Subscription> ending;
    ending.swap(held_);
    for (auto& subscription : ending) subscription.Dispose();
}

void CompositeSubscription::Dispose() {
    disposed_ = true;
    Clear();
}

}  // namespace Engine
