/*
 * Keeps subscribers in a list sorted by priority and gives each press to the last entry. Subscribe
 * returns a handle that takes its own entry out again. Completion, failure and disposal all drop
 * the list, so code that reads it checks for null or for the state flags first.
 */
#include "orvenna/view/input/AndroidBackKeySubject.h"

#include <algorithm>

#include "engine/core/Exception.h"

namespace Orvenna::View::Input {

std::shared_ptr<AndroidBackKeySubject> AndroidBackKeySubject::Create() {
    // The constructor is private, which rules out make_shared. Shared ownership is required, since
    // Subscribe calls weak_from_this.
    return std::shared_ptr<AndroidBackKeySubject>(new AndroidBackKeySubject());
}

Engine::Subscription AndroidBackKeySubject::Subscribe(std::function<void(Engine::Unit)> onKeyDown,
                                                      int priority) {
    if (!onKeyDown)
        throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'onKeyDown')");
    std::shared_ptr<AndroidBackKeySubscribe> entry;
    {
        std::lock_guard lock(observerLock_);
        // Both checks precede the first use of outObserver_, which is null in either state. A
        // stopped subject gives back an empty subscription instead of throwing.
        if (isDisposed_) throw Engine::ObjectDisposedException("");
        if (isStopped_) return Engine::Subscription();
        entry = std::make_shared<AndroidBackKeySubscribe>(std::move(onKeyDown), priority);
        outObserver_->push_back(entry);
        // A stable sort keeps equal priorities in arrival order, so back() is the newest of the
        // highest. After priorities 0, 10 and 0 the list reads 0, 0, 10 and the 10 still gets the
        // press.
        std::stable_sort(
            outObserver_->begin(), outObserver_->end(),
            [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    }
    // The subscription holds its gate and a weak link back, so that it outlives the subject
    // harmlessly; a second dispose finds nothing to do.
    struct Gate {
        std::mutex gate;
        std::weak_ptr<AndroidBackKeySubject> parent;
        std::shared_ptr<AndroidBackKeySubscribe> target;
    };
    auto gate = std::make_shared<Gate>();
    gate->parent = weak_from_this();
    gate->target = entry;
    return Engine::Subscription([gate] {
        // Lock order is the gate first, then observerLock_ inside Remove. Clearing the target also
        // lets go of the handler.
        std::lock_guard lock(gate->gate);
        if (auto parent = gate->parent.lock()) parent->Remove(gate->target);
        gate->parent.reset();
        gate->target.reset();
    });
}

void AndroidBackKeySubject::Remove(const std::shared_ptr<AndroidBackKeySubscribe>& entry) {
    std::lock_guard lock(observerLock_);
    if (!outObserver_ || !entry) return;
    // Matches by pointer, so two subscriptions with the same handler and priority stay distinct.
    std::erase(*outObserver_, entry);
}

void AndroidBackKeySubject::OnNext(Engine::Unit value) {
    if (isDisposed_) throw Engine::ObjectDisposedException("");
    if (isStopped_ || !outObserver_ || outObserver_->empty()) return;
    // Held: the subscriber may dispose its own entry while it handles the press.
    std::shared_ptr<AndroidBackKeySubscribe> top = outObserver_->back();
    // Called without observerLock_, which isn't recursive: a handler may therefore subscribe or
    // unsubscribe during the press.
    top->OnNext(value);
}

void AndroidBackKeySubject::OnError(std::exception_ptr error) {
    if (!error) throw Engine::ArgumentNullException("Value cannot be null. (Parameter 'error')");
    std::lock_guard lock(observerLock_);
    if (isDisposed_) throw Engine::ObjectDisposedException("");
    if (isStopped_) return;
    // Subscribers are dropped without being told; the error is only kept for LastError.
    outObserver_.reset();
    isStopped_ = true;
    lastError_ = error;
}

void AndroidBackKeySubject::OnCompleted() {
    std::lock_guard lock(observerLock_);
    if (isDisposed_) throw Engine::ObjectDisposedException("");
    if (isStopped_) return;
    outObserver_.reset();
    isStopped_ = true;
}

// May be repeated. The stopped flag and the last error stay as they were.
void AndroidBackKeySubject::Dispose() {
    std::lock_guard lock(observerLock_);
    outObserver_.reset();
    isDisposed_ = true;
}

}  // namespace Orvenna::View::Input
