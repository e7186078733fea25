/*
 * Turns a pointer click into a signal and completes the tasks of those awaiting the next click.
 * Each waiter stays in waiters_ until Press completes it, OnDestroy cancels it, or a later
 * WaitForClick sweeps it out after its token has cancelled it.
 */
#include "engine/ui/Button.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exception.h"

namespace Engine {

struct Button::Waiter {
    TaskCompletionSource<> source;
    CancellationRegistration registration;
};

Task<> Button::WaitForClick(CancellationToken token) {
    // Cancelling through a token leaves the finished waiter in the list; without this sweep they
    // would pile up on a button that is never pressed.
    std::erase_if(waiters_, [](const auto& w) { return w->source.IsCompleted(); });
    auto waiter = std::make_shared<Waiter>();
    Task<> task = waiter->source.GetTask();
    if (token.IsCancellationRequested()) {
        waiter->source.TrySetCanceled();
        return task;
    }
    if (token.CanBeCanceled()) {
        // The callback holds the waiter weakly, so a long-lived token does not keep it alive once
        // the button has let it go.
        waiter->registration = token.Register([weak = std::weak_ptr<Waiter>(waiter)] {
            if (auto w = weak.lock()) w->source.TrySetCanceled();
        });
    }
    waiters_.push_back(std::move(waiter));
    return task;
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Emit();
    // Taken first: an awaiter that resumes here may wait for the next click.
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& waiter : waiters) waiter->source.TrySetResult();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnDestroy() {
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& waiter : waiters) waiter->source.TrySetCanceled();
}

}  // namespace Engine
