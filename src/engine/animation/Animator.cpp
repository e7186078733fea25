/*
 * Turns elapsed time into events, state changes and written properties. Advance moves the
 * playbacks, lets FireEvents call receivers, ends a finished fade, poses, and then looks for a
 * transition. Pose goes through Sample, which fills the a and b sides of shared bindings, and
 * Apply, which blends them and writes to the scene. Event handlers may call back into the
 * animator, so generation_ is compared before and after such calls to notice that the state has
 * moved on. Bindings are made the first time a state is sampled and last until the controller is
 * replaced.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Animator::Animator() = default;
Animator::~Animator() = default;

// Bindings hold string views into the old controller's clips and indices into targets_, so all of
// it is dropped together. Nothing is written back to the scene: objects keep their last pose, and
// later bindings take their rest values from there.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    targets_.clear();
    bindings_.clear();
    stateBindings_.clear();
    stateBound_.clear();
    parameters_.clear();
    transitioning_ = false;
    // A default Playback has state -1, which makes Advance and the name lookups do nothing while
    // there is no controller.
    current_ = next_ = {};
    if (!controller_) return;
    for (const auto& p : controller_->parameters) parameters_.push_back(p.defaultValue);
    // One slot per state is made here and the outer vector is not resized afterwards, so the
    // reference BindingsOf returns stays valid while Sample uses it.
    stateBindings_.resize(controller_->states.size());
    stateBound_.assign(controller_->states.size(), false);
    Enter(controller_->defaultState, 0);
}

// Turns a name into an index into parameters_, or -1 after a warning. Having no controller counts
// as an unknown name.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        Log::Warning("Animator on '{}': no parameter named '{}'.", Name(), name);
        return -1;
    }
    if (controller_->parameters[static_cast<std::size_t>(index)].type != type) {
        Log::Warning("Animator on '{}': the parameter '{}' is not a {}.", Name(), name,
                     type == AnimatorParameterType::Bool ? "bool" : "trigger");
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger);
    if (p >= 0) parameters_[static_cast<std::size_t>(p)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger);
    if (p >= 0) parameters_[static_cast<std::size_t>(p)] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int p = Parameter(name, AnimatorParameterType::Bool);
    if (p >= 0) parameters_[static_cast<std::size_t>(p)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameterType::Bool);
    return p >= 0 && parameters_[static_cast<std::size_t>(p)];
}

// Drops any running fade without finishing it. The pose is not written here; the next Advance does
// that.
void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator on '{}': no state named '{}'.", Name(), state);
        return;
    }
    transitioning_ = false;
    Enter(index, 0);
    // Enter has to run first, because ClipLength reads the clip of current_. Setting previous as
    // well skips the events before the start point: on a 2 second clip, 0.5 starts at 1.0, so an
    // event at 0.4 stays silent while one at exactly 1.0 still fires.
    current_.time = current_.previous = normalizedTime * ClipLength(current_);
}

void Animator::Enter(int state, float time) {
    current_ = {state, time, time, true};
    ++generation_;
}

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || current_.state < 0) return {};
    return controller_->states[static_cast<std::size_t>(current_.state)].name;
}

std::string_view Animator::NextStateName() const {
    if (!controller_ || !transitioning_) return {};
    return controller_->states[static_cast<std::size_t>(next_.state)].name;
}

const AnimationClip* Animator::ClipOf(const Playback& playback) const {
    if (!controller_ || playback.state < 0) return nullptr;
    return controller_->states[static_cast<std::size_t>(playback.state)].clip.get();
}

float Animator::ClipLength(const Playback& playback) const {
    const AnimationClip* clip = ClipOf(playback);
    return clip ? clip->length : 0;
}

float Animator::NormalizedTimeOf(const Playback& playback) const {
    const float length = ClipLength(playback);
    // Without a length the state counts as finished, so an exit time of up to 1 holds at once.
    return length > 0 ? playback.time / length : 1;
}

float Animator::NormalizedTime() const {
    return NormalizedTimeOf(current_);
}

void Animator::Update() {
    Advance(Runtime::Current().GetTime().DeltaTime());
}

void Animator::Advance(float seconds) {
    if (!controller_ || current_.state < 0) return;
    const auto step = [&](Playback& playback) {
        const float speed = controller_->states[static_cast<std::size_t>(playback.state)].speed;
        playback.previous = playback.time;
        playback.time += seconds * speed_ * speed;
    };
    step(current_);
    if (transitioning_) {
        step(next_);
        // The fade follows the animator's speed but not the speed of either state, so a speed of 0
        // freezes the fade too.
        fadeElapsed_ += seconds * speed_;
    }
    // False means a handler changed the state or destroyed the animator. The rest of the step was
    // meant for the old state, so only the pose is brought up to date.
    if (!FireEvents(current_) || (transitioning_ && !FireEvents(next_))) {
        Pose();
        return;
    }
    // The incoming state keeps the time it gathered during the fade, so its clip goes on without a
    // jump. Transitions out of it can be taken in this same step.
    if (transitioning_ && fadeElapsed_ >= fadeDuration_) {
        current_ = next_;
        transitioning_ = false;
        ++generation_;
    }
    Pose();
    if (transitioning_) return;
    // A state left at once still shows where it got to; the new one is posed over it.
    const std::uint64_t generation = generation_;
    CheckTransitions();
    // Only a transition without a fade needs a second pose; a fade gets its first blend on the
    // next step.
    if (generation != generation_ && !transitioning_) Pose();
}

void Animator::Pose() {
    // The flags are cleared first so that a property the playing states no longer animate is left
    // alone by Apply.
    for (auto& binding : bindings_) binding.hasA = binding.hasB = false;
    Sample(current_, false);
    if (transitioning_) Sample(next_, true);
    Apply(transitioning_ && fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 0);
}

// For a trigger only its being set counts; the condition's value is ignored.
bool Animator::Holds(const AnimatorTransition& transition) const {
    for (const auto& condition : transition.conditions) {
        const auto index = static_cast<std::size_t>(condition.parameter);
        const bool value = parameters_[index];
        if (controller_->parameters[index].type == AnimatorParameterType::Trigger) {
            if (!value) return false;
        } else if (value != condition.value) {
            return false;
        }
    }
    if (!transition.hasExitTime) return true;
    const float normalized = NormalizedTimeOf(current_);
    const AnimationClip* clip = ClipOf(current_);
    if (clip && clip->loop && transition.exitTime < 1) {
        // Only the fraction of the current pass is compared. With an exit time of 0.9, 2.95 passes
        // (0.95) and 3.05 does not (0.05). An exit time of 1 or more is compared with the full
        // count instead, so 2 means after two passes.
        return normalized - std::floor(normalized) >= transition.exitTime;
    }
    return normalized >= transition.exitTime;
}

void Animator::CheckTransitions() {
    const AnimatorTransition* taken = nullptr;
    // Transitions from any state come first.
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const auto& t : controller_->transitions) {
            const bool fromAny = t.from < 0;
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && t.from != current_.state) continue;
            // Without this, a condition that stays true would restart the state on each step. A
            // transition that names its own state as source may still re-enter it.
            if (fromAny && t.to == current_.state) continue;
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    // Only the triggers of the transition taken are used up; others stay set until a later
    // transition takes them or ResetTrigger clears them.
    for (const auto& condition : taken->conditions) {
        const auto index = static_cast<std::size_t>(condition.parameter);
        if (controller_->parameters[index].type == AnimatorParameterType::Trigger) {
            parameters_[index] = false;
        }
    }
    if (taken->duration <= 0) {
        Enter(taken->to, 0);
        return;
    }
    next_ = {taken->to, 0, 0, true};
    transitioning_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = taken->duration;
    ++generation_;
}

// Fires the events in the interval (previous, time], so one lying on a step boundary is not fired
// twice. A fresh playback includes the start as well, which lets an event at time 0 fire.
bool Animator::FireEvents(Playback& playback) {
    const bool fresh = playback.fresh;
    playback.fresh = false;
    const AnimationClip* clip = ClipOf(playback);
    if (!clip || clip->events.empty()) return true;
    const std::uint64_t generation = generation_;
    const float from = playback.previous;
    const float to = playback.time;
    const float length = clip->length;
    int firstPass = 0, lastPass = 0;
    if (clip->loop && length > 0) {
        firstPass = static_cast<int>(std::floor(from / length));
        lastPass = static_cast<int>(std::floor(to / length));
        // A very long step replays at most the last three passes: going from 0.5 to 10.5 on a 1
        // second clip covers passes 8, 9 and 10.
        if (lastPass - firstPass > 2) firstPass = lastPass - 2;
    }
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const auto& event : clip->events) {
            const float at = static_cast<float>(pass) * length + event.time;
            if (!(at > from || (fresh && at >= from)) || at > to) continue;
            bool handled = false;
            for (const auto& component : Owner().Components()) {
                auto* receiver = dynamic_cast<AnimationEventReceiver*>(component.get());
                if (!receiver || component->IsDestroyed()) continue;
                RunGuarded([&] { handled = receiver->Dispatch(event) || handled; });
                // The first receiver to handle the event ends the search, so component order
                // decides who gets it.
                if (handled) break;
            }
            if (!handled) {
                Log::Warning("Animator on '{}': nothing handles the event '{}'.", Name(),
                             event.function);
            }
            // After a state change the clip and its events may belong to a replaced controller, so
            // the loops must end before touching them again.
            if (generation != generation_ || IsDestroyed()) return false;
        }
    }
    return true;
}

const std::vector<int>& Animator::BindingsOf(int state) {
    const auto index = static_cast<std::size_t>(state);
    if (!stateBound_[index]) {
        // Set before binding, so a curve that fails is warned about once for this state and not
        // tried again on later steps.
        stateBound_[index] = true;
        if (const AnimationClip* clip = controller_->states[index].clip.get()) {
            // Failed curves are stored as -1 too, since Sample pairs bindings with curves by
            // position.
            for (const auto& curve : clip->curves) stateBindings_[index].push_back(Bind(curve));
        }
    }
    return stateBindings_[index];
}

// States that animate the same property share one binding. That lets a fade blend them, and keeps
// the rest value from the first time it was bound.
int Animator::Bind(const AnimationClip::Curve& curve) {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].path == curve.path && bindings_[i].property == curve.property) {
            return static_cast<int>(i);
        }
    }
    Transform* transform = GetTransform().Find(curve.path);
    if (!transform) {
        Log::Warning("Animator on '{}': no object at the path '{}'.", Name(), curve.path);
        return -1;
    }
    Binding binding;
    binding.path = curve.path;
    binding.property = curve.property;
    binding.kind = curve.kind;
    binding.axis = curve.axis;
    binding.object = &transform->Owner();
    switch (curve.kind) {
        case AnimatedProperty::Active:
            binding.rest = transform->Owner().ActiveSelf() ? 1.0f : 0.0f;
            break;
        case AnimatedProperty::ComponentFloat: {
            binding.entry = AnimationProperties::Current().Find(curve.property);
            Component* component =
                binding.entry ? binding.entry->find(transform->Owner()) : nullptr;
            if (!component) {
                Log::Warning("Animator on '{}': '{}' at the path '{}' is not animatable.", Name(),
                             curve.property, curve.path);
                return -1;
            }
            binding.component = component;
            binding.rest = binding.entry->get(*component);
            break;
        }
        default: {
            // Curves on the same transform share a Target, so their axes are gathered into one
            // vector before being written.
            for (std::size_t i = 0; i < targets_.size(); ++i) {
                if (targets_[i].transform.Get() == transform) binding.target = static_cast<int>(i);
            }
            if (binding.target < 0) {
                binding.target = static_cast<int>(targets_.size());
                targets_.push_back({transform, transform->LocalPosition(),
                                    transform->LocalEulerAngles(), transform->LocalScale(), 0});
            }
            const Target& target = targets_[static_cast<std::size_t>(binding.target)];
            const glm::vec3& rest = curve.kind == AnimatedProperty::LocalPosition ? target.position
                                    : curve.kind == AnimatedProperty::LocalScale  ? target.scale
                                                                                  : target.euler;
            binding.rest = rest[curve.axis];
        }
    }
    bindings_.push_back(binding);
    return static_cast<int>(bindings_.size()) - 1;
}

void Animator::Sample(const Playback& playback, bool intoB) {
    const AnimationClip* clip = ClipOf(playback);
    if (!clip) return;
    const std::vector<int>& bound = BindingsOf(playback.state);
    float time = playback.time;
    if (clip->loop && clip->length > 0) {
        // At 5 seconds a looping 2 second clip is sampled at 1; a clip that doesn't loop holds its
        // last moment.
        time = std::fmod(time, clip->length);
    } else if (time > clip->length) {
        time = clip->length;
    }
    for (std::size_t i = 0; i < bound.size(); ++i) {
        if (bound[i] < 0) continue;
        Binding& binding = bindings_[static_cast<std::size_t>(bound[i])];
        const float value = clip->curves[i].curve.Evaluate(time);
        (intoB ? binding.b : binding.a) = value;
        (intoB ? binding.hasB : binding.hasA) = true;
    }
}

void Animator::Apply(float weight) {
    for (auto& target : targets_) {
        target.dirty = 0;
        if (Transform* t = target.transform.Get()) {
            // Position and scale are read again so that axes without a curve keep what other code
            // set. Euler angles are not: their undriven axes keep the cached values.
            target.position = t->LocalPosition();
            target.scale = t->LocalScale();
        }
    }
    for (auto& binding : bindings_) {
        if (!binding.hasA && !binding.hasB) continue;
        // A side that lacks the property uses the rest value: fading from rest 0 to 4 at weight
        // 0.25 gives 1.
        const float a = binding.hasA ? binding.a : binding.rest;
        const float b = binding.hasB ? binding.b : binding.rest;
        const float value = transitioning_ ? a + (b - a) * weight : a;
        switch (binding.kind) {
            case AnimatedProperty::Active:
                if (SceneObject* object = binding.object.Get()) {
                    const bool active =
                        transitioning_ ? (weight < 0.5f ? a : b) >= 0.5f : value >= 0.5f;
                    if (object->ActiveSelf() != active) object->SetActive(active);
                }
                break;
            case AnimatedProperty::ComponentFloat:
                if (Component* component = binding.component.Get()) {
                    binding.entry->set(*component, value);
                }
                break;
            default: {
                Target& target = targets_[static_cast<std::size_t>(binding.target)];
                const int axis = binding.axis;
                if (binding.kind == AnimatedProperty::LocalPosition) {
                    target.position[axis] = value;
                    target.dirty |= 1;
                } else if (binding.kind == AnimatedProperty::LocalEulerAngles) {
                    target.euler[axis] = value;
                    target.dirty |= 2;
                } else {
                    target.scale[axis] = value;
                    target.dirty |= 4;
                }
            }
        }
    }
    for (auto& target : targets_) {
        Transform* t = target.transform.Get();
        if (!t || target.dirty == 0) continue;
        if (target.dirty & 1) t->SetLocalPosition(target.position);
        if (target.dirty & 2) t->SetLocalEulerAngles(target.euler);
        if (target.dirty & 4) t->SetLocalScale(target.scale);
    }
}

}  // namespace Engine
