#pragma once

#include "engine/reactive/Subscription.h"

namespace Engine {

// A slot for one subscription at a time: setting a new one disposes the one it replaces.
class SerialSubscription {
public:
    SerialSubscription() = default;
    SerialSubscription(const SerialSubscription&) = delete;
    SerialSubscription& operator=(const SerialSubscription&) = delete;
    ~SerialSubscription() { Dispose(); }

    // Holds `subscription` and then disposes the previous one; once the slot is disposed, the
    // new one ends at once.
    void Set(Subscription subscription);
    // Ends the held subscription and leaves the slot empty and usable.
    void Clear();
    // Ends the held subscription and every one set later.
    void Dispose();
    bool HasCurrent() const { return current_.IsActive(); }
    bool IsDisposed() const { return disposed_; }

private:
    Subscription current_;
    bool disposed_ = false;
};

}  // namespace Engine
