/*
 * Keeps a tween's clock and carries it from its first step to its end. Goto takes an absolute
 * position, splits it into a pass and a time within that pass, and hands Apply a progress value;
 * the manager and sequences both drive tweens this way. Reaching the end only sets completed. Kill
 * then settles the tasks still waiting, and that flag decides between success and cancellation.
 */
#include "engine/tween/TweenNode.h"

#include <cmath>

#include "engine/async/Tasks.h"
#include "engine/core/Guarded.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine::detail {

void Fire(const std::function<void()>& callback) {
    if (callback) RunGuarded(callback);
}

TweenNode::TweenNode() = default;
TweenNode::~TweenNode() = default;

double TweenNode::FullDuration() const {
    if (IsInfinite()) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per pass: 1 second of delay and 3 passes of 2 seconds make 7.
    return delay + duration * loops;
}

void TweenNode::ApplyPass(int pass, double local) {
    // A zero-length pass counts as finished, with t at 1. Odd yoyo passes are mirrored: 0.5 of 2
    // seconds gives 0.25, shown as 0.75.
    double t = duration > 0 ? local / duration : 1.0;
    if (loopType == LoopType::Yoyo && pass % 2 == 1) t = 1 - t;
    Apply(t);
}

void TweenNode::Goto(double target) {
    const double full = FullDuration();
    if (target > full) target = full;
    if (target < 0) target = 0;
    position = target;
    if (target < delay && target < full) {
        if (completed) completed = false;
        return;
    }
    if (!started) {
        // Set before Setup and onStart, so a sequence already refuses new items inside its own
        // start callback.
        started = true;
        Setup();
        Fire(onStart);
    }
    const double active = target - delay;
    int pass;
    double local;
    bool end = false;
    if (duration <= 0) {
        pass = IsInfinite() ? 0 : loops - 1;
        local = 0;
        end = !IsInfinite();
    } else if (!IsInfinite() && active >= duration * loops) {
        // The exact end needs its own case: 3 passes of 2 seconds at 6 would floor to pass 3, one
        // beyond the last index.
        pass = loops - 1;
        local = duration;
        end = true;
    } else {
        pass = static_cast<int>(std::floor(active / duration));
        local = active - pass * duration;
    }
    // Passes crossed on the way: each is shown at its end once, so that what happens at a pass's
    // end (a sequence's callbacks) is not skipped. Very many are skipped to the last one.
    if (pass - loop > 3) loop = pass - 1;
    while (loop < pass) {
        ApplyPass(loop, duration);
        ++loop;
        // A yoyo turns round at the end instead, so a sequence has to keep its cursor there to
        // fire callbacks on the way back.
        if (loopType == LoopType::Restart) OnLoopRestart();
    }
    loop = pass;
    ApplyPass(pass, local);
    Fire(onUpdate);
    if (end && !completed) {
        completed = true;
        Fire(onComplete);
    } else if (!end) {
        // Leaving the end again, as a child of a yoyo sequence does, lets onComplete fire at the
        // next arrival.
        completed = false;
    }
}

void TweenNode::Reset() {
    position = 0;
    loop = 0;
    completed = false;
    if (started) OnReset();
}

void TweenNode::Kill(bool complete) {
    if (killed) return;
    // A tween whose linked object is gone leaves it alone, even when asked to finish.
    if (complete && !completed && LinkAlive()) {
        if (IsInfinite()) {
            // An endless tween has no final position to go to, so the present pass is shown at its
            // end.
            ApplyPass(loop, duration);
            completed = true;
            Fire(onComplete);
        } else {
            Goto(FullDuration());
        }
    }
    killed = true;
    playing = false;
    Fire(onKill);
    // Moved out first: a resumed awaiter may start or kill tweens.
    std::optional<Waiter> first;
    first.swap(firstWaiter_);
    std::vector<Waiter> waiters;
    waiters.swap(waiters_);
    const auto settle = [this](Waiter& waiter) {
        waiter.registration.Dispose();
        // The flag decides, not the argument: the manager calls Kill(false) on finished tweens,
        // and their awaiters still get a result.
        if (completed) {
            waiter.source.TrySetResult();
        } else {
            waiter.source.TrySetCanceled();
        }
    };
    if (first) settle(*first);
    for (auto& waiter : waiters) settle(waiter);
}

Task<> TweenNode::Wait(CancellationToken token, bool killOnCancel) {
    if (killed) return completed ? Tasks::CompletedTask() : Tasks::FromCanceled();
    if (token.IsCancellationRequested()) {
        if (killOnCancel) Kill(false);
        return Tasks::FromCanceled();
    }
    Waiter& waiter =
        firstWaiter_ || !waiters_.empty() ? waiters_.emplace_back() : firstWaiter_.emplace();
    waiter.id = nextWaiter_++;
    Task<> task = waiter.source.GetTask();
    if (token.CanBeCanceled()) {
        // Weak, because the node itself owns the registration that holds this callback. The waiter
        // is found again by id, since by then the vector may have moved it or Kill may have
        // settled it.
        std::weak_ptr<TweenNode> weak = weak_from_this();
        const int id = waiter.id;
        waiter.registration = token.Register([weak, id, killOnCancel] {
            PostCancellation([weak, id, killOnCancel] {
                auto node = weak.lock();
                if (!node) return;
                if (killOnCancel) {
                    node->Kill(false);
                    return;
                }
                if (node->firstWaiter_ && node->firstWaiter_->id == id) {
                    // Copied out before the slot is cleared, because settling it may resume code
                    // that changes the waiters.
                    TaskCompletionSource<> source = node->firstWaiter_->source;
                    node->firstWaiter_.reset();
                    source.TrySetCanceled();
                    return;
                }
                auto& list = node->waiters_;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (it->id != id) continue;
                    TaskCompletionSource<> source = it->source;
                    list.erase(it);
                    source.TrySetCanceled();
                    return;
                }
            });
        });
    }
    return task;
}

bool TweenNode::LinkAlive() const {
    if (linkKind == 0) return true;
    const Object* target = link.Get();
    return target && !target->IsDestroyed();
}

bool TweenNode::LinkAllowsUpdate() {
    if (linkKind == 0) return true;
    Object* target = link.Get();
    if (!LinkAlive()) {
        Kill(false);
        return false;
    }
    // A pause here leaves playing and position untouched, so time spent inactive is not made up
    // later.
    if (linkBehaviour != LinkBehaviour::PauseWhileInactive) return true;
    if (linkKind == 1) return static_cast<SceneObject*>(target)->ActiveInHierarchy();
    return static_cast<Component*>(target)->IsActiveAndEnabled();
}

}  // namespace Engine::detail
