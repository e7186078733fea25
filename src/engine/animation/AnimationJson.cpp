// Loading clips and controllers from JSON text.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/JsonDocumentReader.h"
#include "engine/core/Exception.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

using Reader = JsonDocumentReader;
using Kind = JsonDocumentReader::Kind;

// Reads one clip, either a whole document or one written inside a controller's state. The path
// says where the clip sits, and each nested field adds to it, so that an error can name the exact
// place. Fail does not return: the code after each check relies on the value being good.
std::shared_ptr<AnimationClip> ReadClip(const Reader& in, const Json& json,
                                        const std::string& path) {
    in.RequireObject(json, path);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = in.String(json, path, "name", "");
    clip->loop = in.Bool(json, path, "loop", false);
    // Remembered apart from the value, because a missing length and a written 0 both read as 0,
    // and only the missing one is to be worked out by Finish.
    const bool lengthGiven = json.contains("length");
    clip->length = in.Number(json, path, "length", 0);
    if (clip->length < 0) in.Fail(Reader::Join(path, "length"), "should not be negative");

    const Json& curves = in.Array(json, path, "curves");
    // The is_array test lets a document without curves pass as one with an empty list; events,
    // parameters, transitions and conditions are read the same way.
    for (std::size_t i = 0; curves.is_array() && i < curves.size(); ++i) {
        const std::string at = Reader::Index(Reader::Join(path, "curves"), i);
        const Json& c = curves[i];
        in.RequireObject(c, at);
        AnimationClip::Curve curve;
        curve.path = in.String(c, at, "path", "");
        curve.property = in.String(c, at, "property", "", true);
        // Fills kind and axis while checking. A component float passes on its spelling alone, so a
        // wrong type or field name does not show up here.
        if (!AnimationClip::ParseProperty(curve.property, curve.kind, curve.axis)) {
            in.Fail(Reader::Join(at, "property"),
                    fmt::format("'{}' is not a property that clips can animate", curve.property));
        }
        const std::string tangents = in.String(c, at, "tangents", "linear");
        if (tangents != "linear" && tangents != "smooth") {
            in.Fail(Reader::Join(at, "tangents"), "should be \"linear\" or \"smooth\"");
        }
        std::vector<Keyframe> keys;
        const Json& list = in.Member(c, at, "keys", Kind::Array, true);
        for (std::size_t k = 0; k < list.size(); ++k) {
            const Json& key = list[k];
            // The size is tested before the elements are touched, and their types before get,
            // which would otherwise throw the JSON library's own error without the field's place.
            // [0.5, 2] is time 0.5 and value 2; [0.5] and [0.5, "2"] are refused.
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
                in.Fail(Reader::Index(Reader::Join(at, "keys"), k),
                        "should be [time, value], two numbers");
            }
            keys.push_back({key[0].get<float>(), key[1].get<float>()});
        }
        // The curve's constructor judges the number and order of the keys. Its exception knows
        // nothing of the document, so it is turned into a load error that names the keys field:
        // [[0, 0], [0, 1]] ends up here.
        try {
            curve.curve = AnimationCurve(
                std::move(keys), tangents == "smooth" ? TangentMode::Smooth : TangentMode::Linear);
        } catch (const ArgumentException& error) {
            in.Fail(Reader::Join(at, "keys"), error.PlainMessage());
        }
        clip->curves.push_back(std::move(curve));
    }

    const Json& events = in.Array(json, path, "events");
    for (std::size_t i = 0; events.is_array() && i < events.size(); ++i) {
        const std::string at = Reader::Index(Reader::Join(path, "events"), i);
        const Json& e = events[i];
        in.RequireObject(e, at);
        AnimationEvent event;
        event.time = in.Number(e, at, "time", 0, true);
        event.function = in.String(e, at, "function", "", true);
        event.stringParameter = in.String(e, at, "string", "");
        event.floatParameter = in.Number(e, at, "float", 0);
        // The cast drops any fraction, so 2.9 arrives as 2 and -2.9 as -2.
        event.intParameter = static_cast<int>(in.Number(e, at, "int", 0));
        // Only the lower end is checked; an event later than a given length is accepted.
        if (event.time < 0) in.Fail(Reader::Join(at, "time"), "should not be negative");
        clip->events.push_back(std::move(event));
    }
    // Has to follow both lists, since a length that was not given comes from the last key or event
    // among them.
    clip->Finish(lengthGiven);
    return clip;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text,
                                                       std::string_view source) {
    Reader in(source);
    // The parsed document is a temporary that lives until ReadClip returns, which is enough
    // because the clip copies the strings and numbers it keeps.
    return ReadClip(in, in.Parse(text), "");
}

// Reads parameters, then states, then transitions, and the order matters: transitions refer to the
// other two by name in the text but by index in memory, so both lists must be complete first.
// Those indices are positions in the vectors, so sorting or removing entries afterwards would
// point transitions at the wrong ones.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 std::string_view source,
                                                                 const ClipSource& clips) {
    Reader in(source);
    const Json json = in.Parse(text);
    in.RequireObject(json, "");
    auto controller = std::make_shared<AnimatorController>();

    const Json& parameters = in.Array(json, "", "parameters");
    for (std::size_t i = 0; parameters.is_array() && i < parameters.size(); ++i) {
        const std::string at = Reader::Index("parameters", i);
        in.RequireObject(parameters[i], at);
        AnimatorParameter p;
        p.name = in.String(parameters[i], at, "name", "", true);
        const std::string type = in.String(parameters[i], at, "type", "bool");
        if (type != "bool" && type != "trigger") {
            in.Fail(Reader::Join(at, "type"), "should be \"bool\" or \"trigger\"");
        }
        p.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
        p.defaultValue = in.Bool(parameters[i], at, "default", false);
        // Looked up before the new parameter is added, so it cannot find itself. Names must be
        // unique because conditions find their parameter by name alone.
        if (controller->FindParameter(p.name) >= 0) {
            in.Fail(Reader::Join(at, "name"), fmt::format("'{}' is named twice", p.name));
        }
        controller->parameters.push_back(std::move(p));
    }

    const Json& states = in.Member(json, "", "states", Kind::Array, true);
    if (states.empty()) in.Fail("states", "needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = Reader::Index("states", i);
        const Json& s = states[i];
        in.RequireObject(s, at);
        AnimatorState state;
        state.name = in.String(s, at, "name", "", true);
        state.speed = in.Number(s, at, "speed", 1);
        // Zero is allowed; only a negative speed is refused.
        if (state.speed < 0) in.Fail(Reader::Join(at, "speed"), "should not be negative");
        if (controller->FindState(state.name) >= 0) {
            in.Fail(Reader::Join(at, "name"), fmt::format("'{}' is named twice", state.name));
        }
        auto clip = s.find("clip");
        // A clip may be written in place, named by a string, or left out; null counts as left out,
        // and the state then has no clip.
        if (clip != s.end() && clip->is_object()) {
            state.clip = ReadClip(in, *clip, Reader::Join(at, "clip"));
        } else if (clip != s.end() && clip->is_string()) {
            const auto name = clip->get<std::string>();
            // A caller that gave no clip source and a source that returns nothing end in the same
            // error, so a named clip is never silently dropped.
            if (clips) state.clip = clips(name);
            if (!state.clip) {
                in.Fail(Reader::Join(at, "clip"), fmt::format("no clip named '{}'", name));
            }
        } else if (clip != s.end() && !clip->is_null()) {
            in.Fail(Reader::Join(at, "clip"), "should be a clip object or a clip's name");
        }
        controller->states.push_back(std::move(state));
    }

    // When the field is absent the controller keeps the default it was made with. When present it
    // must match, and being read after the whole list it can name any state.
    if (json.contains("defaultState")) {
        const std::string name = in.String(json, "", "defaultState", "");
        controller->defaultState = controller->FindState(name);
        if (controller->defaultState < 0) {
            in.Fail("defaultState", fmt::format("no state named '{}'", name));
        }
    }

    // Turns a state's name into its index: with states Idle, Run and Jump, "Jump" gives 2. Where
    // allowAny is set, "*" gives -1 for any state without a lookup, so a state that is really
    // called "*" cannot be picked as a source. The index test below would take that -1 for a
    // failure, so the "*" case has to return first.
    const auto stateField = [&](const Json& t, const std::string& at, const char* key,
                                bool allowAny) {
        const std::string name = in.String(t, at, key, "", true);
        if (allowAny && name == "*") return -1;
        const int index = controller->FindState(name);
        if (index < 0) in.Fail(Reader::Join(at, key), fmt::format("no state named '{}'", name));
        return index;
    };
    const Json& transitions = in.Array(json, "", "transitions");
    for (std::size_t i = 0; transitions.is_array() && i < transitions.size(); ++i) {
        const std::string at = Reader::Index("transitions", i);
        const Json& t = transitions[i];
        in.RequireObject(t, at);
        AnimatorTransition transition;
        transition.from = stateField(t, at, "from", true);
        transition.to = stateField(t, at, "to", false);
        // Kept as a flag because exitTime reads as 1 when absent, and the number alone could not
        // tell that from a written 1.
        transition.hasExitTime = t.contains("exitTime");
        transition.exitTime = in.Number(t, at, "exitTime", 1);
        transition.duration = in.Number(t, at, "duration", 0);
        if (transition.duration < 0) {
            in.Fail(Reader::Join(at, "duration"), "should not be negative");
        }
        const Json& conditions = in.Array(t, at, "conditions");
        for (std::size_t c = 0; conditions.is_array() && c < conditions.size(); ++c) {
            const std::string cat = Reader::Index(Reader::Join(at, "conditions"), c);
            in.RequireObject(conditions[c], cat);
            const std::string name = in.String(conditions[c], cat, "parameter", "", true);
            AnimatorCondition condition;
            condition.parameter = controller->FindParameter(name);
            if (condition.parameter < 0) {
                in.Fail(Reader::Join(cat, "parameter"),
                        fmt::format("no parameter named '{}'", name));
            }
            // A condition that gives only its parameter asks for true; a false one has to be
            // written out.
            condition.value = in.Bool(conditions[c], cat, "value", true);
            transition.conditions.push_back(condition);
        }
        // With neither, nothing would say when the transition is due. A bare from and to is
        // refused, while adding "exitTime": 1 is enough.
        if (transition.conditions.empty() && !transition.hasExitTime) {
            in.Fail(at, "needs a condition or an exit time");
        }
        // Transitions keep the order of the document.
        controller->transitions.push_back(std::move(transition));
    }
    return controller;
}

}  // namespace Engine
