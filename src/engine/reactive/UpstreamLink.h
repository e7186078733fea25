#pragma once

#include "engine/reactive/Subscription.h"

namespace Engine::detail {

// The upstream subscription of an operator that can end it from inside a delivery, even one
// that comes before the subscribe call has returned the subscription.
struct UpstreamLink {
    Subscription upstream;
    bool stopped = false;

    void Set(Subscription subscription) {
        if (stopped) {
            subscription.Dispose();
        } else {
            upstream = std::move(subscription);
        }
    }
    void Stop() {
        stopped = true;
        upstream.Dispose();
    }
};

}  // namespace Engine::detail
