#pragma once

#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/FrameScheduler.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

namespace Engine {

class SceneObject;
class Component;

// A handle to a running tween or sequence (see Tweens:: for making one). Copies share the tween.
// A tween starts playing at once: the first update of its phase after it is made shows its start
// (time counts from there), and it is killed when it completes. A killed tween stays readable
// and ignores control calls. Set options before the first update, and before adding a tween to
// a sequence; a tween inside a sequence is moved by the sequence and cannot be controlled alone.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

    bool IsValid() const { return node_ != nullptr; }
    // Not yet killed (nor completed, which kills it).
    bool IsActive() const { return node_ && !node_->killed; }
    bool IsPlaying() const { return IsActive() && node_->playing; }
    bool IsComplete() const { return node_ && node_->completed; }
    // Seconds of one pass, or of every pass (infinity when it loops forever); no delay.
    double Duration(bool includeLoops = true) const;
    // Seconds played after the delay: in all, or in the present pass.
    double Elapsed(bool includeLoops = true) const;
    // Elapsed over Duration, 0..1.
    double ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;

    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // `count` passes in all, -1 for ever; yoyo plays every second pass backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value back to the value at the start.
    Tween& From();
    // The phase that advances it: Update (frame time) or FixedUpdate (0.02 s a physics step, so
    // it moves only on steps). With `ignoreTimeScale` an Update tween runs on unscaled time.
    Tween& SetUpdate(Phase phase, bool ignoreTimeScale = false);
    Tween& SetTimeScale(double scale);
    // Killed when the object is destroyed; see LinkBehaviour.
    Tween& SetLink(SceneObject& object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    Tween& SetLink(Component& component, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    using Callback = std::function<void()>;
    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);

    void Play() { SetPlaying(true); }
    void Pause() { SetPlaying(false); }
    // Ends it; with `complete` it first jumps to its end value and fires OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Back to the start (delay included) and playing.
    void Restart() { ResetTo(true); }
    // Back to the start and paused.
    void Rewind() { ResetTo(false); }

    // Completes when the tween completes; cancelled when it is killed without completing.
    Task<> ToTask() const { return AwaitCompletion({}); }
    // As ToTask; `token` also ends the wait with a cancellation at the next Update, and kills
    // the tween as well when `killOnCancel`.
    Task<> AwaitCompletion(CancellationToken token, bool killOnCancel = false) const;

    detail::TweenNode* Node() const { return node_.get(); }
    const std::shared_ptr<detail::TweenNode>& NodePtr() const { return node_; }

protected:
    detail::TweenNode& Checked() const;
    // Checked(), and refuses a tween that a sequence moves.
    detail::TweenNode& Controllable() const;

    std::shared_ptr<detail::TweenNode> node_;

private:
    Tween& Link(Object& target, int kind, LinkBehaviour behaviour);
    Tween& SetCallback(Callback detail::TweenNode::*slot, Callback callback);
    void SetPlaying(bool playing);
    void ResetTo(bool playing);
};

}  // namespace Engine
