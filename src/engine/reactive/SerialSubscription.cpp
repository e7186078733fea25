/*
 * Fills or empties the slot before the old subscription's disposer runs, so a disposer that
 * reaches this slot finds its new state.
 */
#include "engine/reactive/SerialSubscription.h"

namespace Engine {

void SerialSubscription::Set(Subscription subscription) {
    if (disposed_) {
        subscription.Dispose();
        return;
    }
    Subscription previous = std::move(current_);
    current_ = std::move(subscription);
    previous.Dispose();
}

void SerialSubscription::Clear() {
    Subscription previous = std::move(current_);
    previous.Dispose();
}

void SerialSubscription::Dispose() {
    // Set first: a Set made by the disposer then ends its subscription.
    disposed_ = true;
    Clear();
}

}  // namespace Engine
