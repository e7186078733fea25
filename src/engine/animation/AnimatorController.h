#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

// A trigger that is set, or a bool that equals `value`.
struct AnimatorCondition {
    int parameter = 0;
    bool value = true;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    // Normalized time of the source state; below 1 on a looping clip it holds in every pass.
    float exitTime = 1;
    float duration = 0;  // seconds of cross-fade
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state poses nothing
    float speed = 1;
};

// States with a clip each, parameters, and the transitions between them.
//
// JSON: {"parameters": [{"name": "Right", "type": "bool", "default": false},
//                       {"name": "Jump", "type": "trigger"}],
//        "defaultState": "Idle",  (the first state when absent)
//        "states": [{"name": "Idle", "clip": {...clip...} or "ClipName", "speed": 1}],
//        "transitions": [{"from": "Idle" or "*", "to": "Jump",
//                         "conditions": [{"parameter": "Jump"}, {"parameter": "Right",
//                                         "value": false}],
//                         "exitTime": 0.9, "duration": 0.1}]}
// A transition has an exit time exactly when "exitTime" is given; one without conditions needs
// one. A clip named by a string comes from `clips`, which throws or returns null when it has none.
class AnimatorController {
public:
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(std::string_view)>;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in priority order
    int defaultState = 0;

    // -1 when absent.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    static std::shared_ptr<AnimatorController> FromJson(
        std::string_view text, std::string_view source = "animator controller",
        const ClipSource& clips = {});
};

}  // namespace Engine
