#pragma once

#include <functional>

namespace Engine {

class Component;
class SceneObject;
class CompositeSubscription;

// A live subscription to a stream. One rule holds everywhere: a Subscription ends what it holds
// when it is disposed, replaced or destroyed. Every call that subscribes returns one and the type
// is [[nodiscard]], so a result dropped by mistake fails to compile instead of unsubscribing in
// silence. To keep a subscription, hold it, tie it to an owner with AddTo, or let it go with
// Detach, after which it lasts as long as its stream does.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    // `dispose` runs once, on the first Dispose (or destruction) of this subscription.
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept;
    // Disposes the subscription that this one held.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    // Ends the subscription; later calls do nothing. Safe while the stream is delivering, and
    // after the runtime that ran the stream has gone.
    void Dispose();
    // Gives the subscription up without ending it: it runs until its stream ends.
    void Detach() { dispose_ = nullptr; }
    // True until disposed or detached.
    bool IsActive() const { return static_cast<bool>(dispose_); }

    // Hands the subscription to an owner that disposes it when the owner is destroyed: a
    // component, a scene object (through its transform), or a composite. A component ends its
    // subscriptions after its destruction has been reported on OnDestroyAsObservable, so a
    // subscription tied to a component hears of that component's end. An owner that is being
    // destroyed, or a disposed composite, ends the subscription at once. One whose stream has
    // ended early stays with its owner, a few bytes, until the owner goes.
    void AddTo(Component& owner) &&;
    void AddTo(SceneObject& owner) &&;
    void AddTo(CompositeSubscription& owner) &&;

private:
    std::function<void()> dispose_;
};

}  // namespace Engine
