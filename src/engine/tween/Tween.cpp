/*
 * Turns calls on a tween handle into reads and writes of the node that its copies share. Options
 * are plain writes that take effect when the manager's pass or a sequence next moves the node.
 * Calls that play, pause, reset or kill go through Controllable, which also refuses a nested
 * tween; the others need only a handle that is not empty.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

detail::TweenNode& Tween::Checked() const {
    if (!node_) throw InvalidOperationException("The tween handle is empty.");
    return *node_;
}

detail::TweenNode& Tween::Controllable() const {
    detail::TweenNode& node = Checked();
    if (node.nested) {
        throw InvalidOperationException(
            "A tween inside a sequence is controlled through its sequence.");
    }
    return node;
}

double Tween::Duration(bool includeLoops) const {
    const detail::TweenNode& node = Checked();
    if (!includeLoops) return node.duration;
    return node.IsInfinite() ? std::numeric_limits<double>::infinity() : node.duration * node.loops;
}

double Tween::Elapsed(bool includeLoops) const {
    const detail::TweenNode& node = Checked();
    // position counts the delay too. With a delay of 1, passes of 2 seconds and position 6, 5
    // seconds are active and loop is 2, so the present pass has run 1.
    const double active = std::max(0.0, node.position - node.delay);
    if (includeLoops) return active;
    // An endless tween that was told to complete keeps its old position, so the subtraction below
    // would not give a full pass.
    if (node.completed) return node.duration;
    return std::max(0.0, active - node.loop * node.duration);
}

double Tween::ElapsedPercentage(bool includeLoops) const {
    const double total = Duration(includeLoops);
    if (std::isinf(total)) return 0;
    if (total <= 0) return IsComplete() ? 1 : 0;
    return std::min(1.0, Elapsed(includeLoops) / total);
}

int Tween::CompletedLoops() const {
    const detail::TweenNode& node = Checked();
    // loop is the zero-based index of the present pass and stops at loops - 1, so a finished tween
    // of 3 passes reports 3, not 2.
    return node.completed ? node.loops : node.loop;
}

Tween& Tween::SetDelay(double seconds) {
    Checked().delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    Checked().ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (count == 0 || count < -1) {
        throw ArgumentOutOfRangeException(
            fmt::format("A tween plays at least once, or forever with -1; got {} loops.", count));
    }
    detail::TweenNode& node = Checked();
    node.loops = count;
    node.loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    Checked().relative = relative;
    return *this;
}

Tween& Tween::From() {
    Checked().reversed = true;
    return *this;
}

Tween& Tween::SetUpdate(Phase phase, bool ignoreTimeScale) {
    detail::TweenNode& node = Checked();
    node.phase = phase;
    node.ignoreTimeScale = ignoreTimeScale;
    // The manager registers only Update by itself, so a FixedUpdate tween would not advance unless
    // something had asked for that phase.
    TweenManager::Current().UsePhase(phase);
    return *this;
}

Tween& Tween::SetTimeScale(double scale) {
    // At 0 the tween stands still yet counts as playing; a negative scale would run it backwards.
    Checked().timeScale = std::max(0.0, scale);
    return *this;
}

Tween& Tween::Link(Object& target, int kind, LinkBehaviour behaviour) {
    detail::TweenNode& node = Checked();
    // kind must match the target's real type, since LinkAllowsUpdate casts by it: 1 for a
    // SceneObject, 2 for a Component.
    node.link = Handle<Object>(&target);
    node.linkKind = kind;
    node.linkBehaviour = behaviour;
    return *this;
}

Tween& Tween::SetLink(SceneObject& object, LinkBehaviour behaviour) {
    return Link(object, 1, behaviour);
}

Tween& Tween::SetLink(Component& component, LinkBehaviour behaviour) {
    return Link(component, 2, behaviour);
}

Tween& Tween::SetCallback(Callback detail::TweenNode::*slot, Callback callback) {
    Checked().*slot = std::move(callback);
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    return SetCallback(&detail::TweenNode::onStart, std::move(callback));
}

Tween& Tween::OnUpdate(Callback callback) {
    return SetCallback(&detail::TweenNode::onUpdate, std::move(callback));
}

Tween& Tween::OnComplete(Callback callback) {
    return SetCallback(&detail::TweenNode::onComplete, std::move(callback));
}

Tween& Tween::OnKill(Callback callback) {
    return SetCallback(&detail::TweenNode::onKill, std::move(callback));
}

void Tween::SetPlaying(bool playing) {
    detail::TweenNode& node = Controllable();
    if (node.killed) return;
    // Restamps a tween paused before its first step: made in frame 10 and played in frame 50 ahead
    // of the Update pass, it shows its start there instead of jumping ahead by a frame's time.
    if (playing && !node.playing && node.fresh)
        node.startFrame = Runtime::Current().GetTime().frameCount;
    node.playing = playing;
}

void Tween::Kill(bool complete) {
    Controllable().Kill(complete);
}

void Tween::ResetTo(bool playing) {
    detail::TweenNode& node = Controllable();
    // The manager drops killed tweens from its list, so setting one playing would not bring it
    // back.
    if (node.killed) return;
    node.Reset();
    node.playing = playing;
}

Task<> Tween::AwaitCompletion(CancellationToken token, bool killOnCancel) const {
    return Checked().Wait(std::move(token), killOnCancel);
}

}  // namespace Engine
