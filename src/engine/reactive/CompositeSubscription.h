#pragma once

#include <vector>

#include "engine/reactive/Subscription.h"

namespace Engine {

// Many subscriptions that end together: on Clear, on Dispose, or with the composite itself.
class CompositeSubscription {
public:
    CompositeSubscription() = default;
    CompositeSubscription(const CompositeSubscription&) = delete;
    CompositeSubscription& operator=(const CompositeSubscription&) = delete;
    ~CompositeSubscription() { Dispose(); }

    // Once the composite is disposed, a subscription added to it ends at once.
    void Add(Subscription subscription);
    // Ends every held subscription, in the order they were added; the composite stays usable.
    void Clear();
    // Ends every held subscription and every one added later.
    void Dispose();
    bool IsDisposed() const { return disposed_; }
    // Subscriptions held, including those whose streams have ended since.
    std::size_t Count() const { return held_.size(); }

private:
    std::vector<Subscription> held_;
    bool disposed_ = false;
};

}  // namespace Engine
