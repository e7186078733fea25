#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace Engine {

// What a curve of a clip drives on its target object.
enum class AnimatedProperty {
    LocalPosition,     // axis 0..2
    LocalEulerAngles,  // degrees, axis 0..2
    LocalScale,        // axis 0..2
    Active,            // the object's own switch: on while the value is at least 0.5
    ComponentFloat,    // a float of a component, through AnimationProperties
};

// A call that a clip makes at a time: the animator passes it to the AnimationEventReceiver
// components of its object, which look the function up by name.
struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// Keyframed curves of named properties on objects under the animated one, and events.
//
// JSON: {"name": "Jump", "length": 1, "loop": false,
//        "curves": [{"path": "Body", "property": "localPosition.y", "tangents": "smooth",
//                    "keys": [[0, 0], [0.5, 2], [1, 0]]}],
//        "events": [{"time": 1, "function": "OnJumpFinished", "string": "", "float": 0,
//                    "int": 0}]}
// `path` names children joined by '/', empty (the default) for the animated object itself.
// Properties: localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z, active, or
// Type.field for a float registered with AnimationProperties. `tangents` is "linear" (the
// default) or "smooth"; `length` defaults to the last key or event.
class AnimationClip {
public:
    struct Curve {
        std::string path;
        std::string property;  // as written
        AnimatedProperty kind = AnimatedProperty::LocalPosition;
        int axis = 0;
        AnimationCurve curve;
    };

    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<AnimationEvent> events;  // in time order

    // Parses a clip; bad content throws LoadException naming `source` and the field.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text,
                                                   std::string_view source = "animation clip");
    // Splits "localScale.y" and the like; false for a name that is none of the built-in ones
    // and has no dot (component floats are "Type.field" and are checked when bound).
    static bool ParseProperty(std::string_view property, AnimatedProperty& kind, int& axis);
    // Time order for the events, and the length when it was not given.
    void Finish(bool lengthGiven);
};

}  // namespace Engine
