#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/AnimationProperties.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetReference.h"
#include "engine/scene/Component.h"

namespace Engine {

class Transform;

// Plays an AnimatorController on its object: one state at a time, cross-fading into the next
// when a transition's conditions hold. Each Update (on scaled frame time): the playing states
// advance; the events they crossed fire; a finished cross-fade ends; the pose is sampled and
// written; then, unless a cross-fade runs, the first transition that holds begins (taking the
// triggers it tested), and one without a cross-fade poses its new state at once.
// While a cross-fade runs, each property blends from the old state's value to the new one's (a
// property only one of them animates blends with its value from before the animator touched it;
// `active` switches half way). An event fires once each time a pass of its clip crosses it.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // The stored controller (a .controller.json), set when the animator wakes unless code has set
    // one already.
    AssetReference<AnimatorController> controller;
    void Awake() override;
    void DescribeFields(FieldVisitor& fields) override;

    // Enters the default state, with every parameter at its default; null stops the animator.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Unknown names and wrong types are logged as warnings and change nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Jumps to `state` at a normalized time, with no cross-fade; events there fire on the next
    // Update.
    void Play(std::string_view state, float normalizedTime = 0);
    // Empty without a controller.
    std::string_view CurrentStateName() const;
    std::string_view NextStateName() const;
    bool IsInTransition() const { return transitioning_; }
    // Seconds played over the clip's length; goes past 1 (loops count up, a clip that holds its
    // end keeps counting). 1 for a state with no clip or an empty one.
    float NormalizedTime() const;
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

    // One step of `seconds`; Update calls it with the frame's scaled time.
    void Advance(float seconds);
    void Update() override;

private:
    struct Playback {
        int state = -1;
        float time = 0;      // seconds since the state was entered
        float previous = 0;  // time before the latest step
        bool fresh = true;   // events exactly at `previous` still fire
    };
    struct Target {
        Handle<Transform> transform;
        glm::vec3 position{0}, euler{0}, scale{1};
        std::uint8_t dirty = 0;  // 1 position, 2 euler angles, 4 scale
    };
    struct Binding {
        std::string_view path, property;  // owned by the clip's curve
        AnimatedProperty kind = AnimatedProperty::LocalPosition;
        int axis = 0;
        int target = -1;
        Handle<SceneObject> object;
        Handle<Component> component;
        const AnimationProperties::Entry* entry = nullptr;
        float rest = 0, a = 0, b = 0;
        bool hasA = false, hasB = false;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void Enter(int state, float time);
    const AnimationClip* ClipOf(const Playback& playback) const;
    float ClipLength(const Playback& playback) const;
    float NormalizedTimeOf(const Playback& playback) const;
    bool Holds(const AnimatorTransition& transition) const;
    void CheckTransitions();
    // False when an event handler moved the animator elsewhere.
    bool FireEvents(Playback& playback);
    const std::vector<int>& BindingsOf(int state);
    int Bind(const AnimationClip::Curve& curve);
    void Sample(const Playback& playback, bool intoB);
    // Samples the playing states and writes the blend.
    void Pose();
    void Apply(float weight);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> parameters_;
    Playback current_, next_;
    bool transitioning_ = false;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    float speed_ = 1;
    std::uint64_t generation_ = 0;  // counts state changes
    std::vector<Target> targets_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> stateBindings_;  // per state, per curve; -1 unbound
    std::vector<bool> stateBound_;
};

}  // namespace Engine
