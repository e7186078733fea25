#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/FrameScheduler.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

enum class LoopType { Restart, Yoyo };
// What a link does: kill the tween when its object is destroyed, and optionally hold it still
// while the object is inactive (a component: not active and enabled).
enum class LinkBehaviour { KillOnDestroy, PauseWhileInactive };

namespace detail {

// The shared state behind a Tween handle: its settings, where it is on its timeline, and who
// waits for it. The manager advances top-level nodes; a sequence moves the nodes it holds.
//
// A timeline is the delay, then `loops` passes of `duration` seconds (forever for -1). Going to a
// position applies the value there and fires what was crossed: OnStart when the first pass
// begins, OnUpdate after each move, OnComplete once the end is reached.
class TweenNode : public std::enable_shared_from_this<TweenNode> {
public:
    TweenNode();
    virtual ~TweenNode();
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Settings.
    double delay = 0;
    double duration = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    Phase phase = Phase::Update;
    bool ignoreTimeScale = false;
    double timeScale = 1;
    bool relative = false;
    bool reversed = false;  // From(): play from the end value to the present one
    Handle<Object> link;
    int linkKind = 0;  // 0 none, 1 scene object, 2 component
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // State.
    double position = 0;  // seconds since the start of the delay
    int loop = 0;
    bool started = false;
    bool completed = false;
    bool playing = true;
    bool killed = false;
    bool nested = false;  // held by a sequence, which moves it
    bool fresh = true;    // not yet seen by the manager
    // The frame the tween was made or, made paused, first set playing in: its time counts from
    // that frame's, as a delay's does, wherever in the frame that happened.
    std::int64_t startFrame = 0;

    bool IsInfinite() const { return loops < 0; }
    // Delay plus every pass; infinity when it loops forever.
    double FullDuration() const;
    // Moves to `target` seconds (clamped to the timeline) and fires what was crossed.
    void Goto(double target);
    // Back to the start, firing nothing; applies the start value when it had begun.
    void Reset();
    // Ends the tween: jumps to the end first when asked, fires OnKill, settles the waiters.
    void Kill(bool complete);
    Task<> Wait(CancellationToken token, bool killOnCancel);
    // Kills the tween when its linked object is gone; false when it must not move this frame.
    bool LinkAllowsUpdate();
    // False once a linked object is destroyed.
    bool LinkAlive() const;

protected:
    // Called once, when the first pass begins: value tweens read their start value here.
    virtual void Setup() {}
    // Shows the pass at progress t, 0..1, after yoyo reversal and before easing.
    virtual void Apply(double t) = 0;
    // A restart loop is about to begin its next pass.
    virtual void OnLoopRestart() {}
    // Reset() back to the start: shows the start.
    virtual void OnReset() { Apply(0); }

private:
    void ApplyPass(int pass, double local);
    struct Waiter {
        int id;
        TaskCompletionSource<> source;
        CancellationRegistration registration;
    };
    // Mostly one waits, held in the node (which comes from a kept free list); the rest in order.
    std::optional<Waiter> firstWaiter_;
    std::vector<Waiter> waiters_;
    int nextWaiter_ = 1;
};

// Runs a user callback; a throw is logged and goes no further.
void Fire(const std::function<void()>& callback);

}  // namespace detail
}  // namespace Engine
