/*
 * Tests keyframe curves, the loading of clips and controllers from JSON, and the animator that
 * plays them on a small scene. The fixture builds a car whose children match the curve paths in
 * kCar; tests set parameters or call Play, run time forward, then read transforms, the Glow value,
 * heard events and log lines. Time moves in binary fractions, so sums of steps land exactly on
 * keys and event times. A parameter change takes effect in the next frame, so tests run one before
 * they look at the state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A component with a plain float, there to be animated through a property that the fixture
// registers itself, in contrast to the transform's properties.
class Glow : public Component {
public:
    float amount = 0;
};

// Writes the events it receives as "function:string:float:int".
class Listener : public Component, public AnimationEventReceiver {
public:
    // Only these two names get a handler, so an event with another name, such as "Nobody", goes
    // unhandled. Fields left out of the JSON show as empty or 0: a Tick with int 7 is heard as
    // "Tick::0:7".
    Listener() {
        for (const char* name : {"Landed", "Tick"}) {
            HandleEvent(name, [this](const AnimationEvent& e) {
                heard.push_back(fmt::format("{}:{}:{}:{}", e.function, e.stringParameter,
                                            e.floatParameter, e.intParameter));
            });
        }
    }
    std::vector<std::string> heard;
};

// Idle loops a bob of the body; Jump lifts it and lands; Slide leans it; Crush flattens it.
constexpr const char* kCar = R"({
  "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Right", "type": "bool"},
                 {"name": "Back", "type": "bool"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"loop": true, "length": 1,
      "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}],
      "events": [{"time": 0.25, "function": "Tick", "int": 7}]}},
    {"name": "Jump", "clip": {
      "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 2]]},
                 {"path": "Body", "property": "Glow.amount", "keys": [[0, 0], [0.5, 1]]}],
      "events": [{"time": 0.5, "function": "Landed", "string": "hard", "float": 0.5}]}},
    {"name": "Slide", "speed": 2, "clip": {"length": 1,
      "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 4], [1, 4]]}]}},
    {"name": "Crush", "clip": {"curves": [
      {"path": "Body", "property": "localScale.y", "keys": [[0, 1], [0.25, 0.25]]},
      {"path": "Body/Flag", "property": "active", "keys": [[0, 1], [0.1, 0]]}]}}
  ],
  "transitions": [
    {"from": "*", "to": "Crush", "conditions": [{"parameter": "Back"}]},
    {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
    {"from": "Jump", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Slide", "conditions": [{"parameter": "Right"}], "duration": 0.25},
    {"from": "Slide", "to": "Idle", "conditions": [{"parameter": "Right", "value": false}]}
  ]
})";

// The car carries the animator and the listener, and Body with its child Flag hangs below it, so
// the curve paths "Body" and "Body/Flag" are relative to the animator's own object.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
        : car(SceneObject::Create("Car")),
          body(SceneObject::Create("Body", &car.GetTransform())),
          flag(SceneObject::Create("Flag", &body.GetTransform())),
          glow(body.AddComponent<Glow>()),
          listener(car.AddComponent<Listener>()),
          animator(car.AddComponent<Animator>()) {
        // Registered before the controller is loaded, because loading checks property names and
        // kCar has a curve on "Glow.amount".
        AnimationProperties::Current().Register<Glow>(
            "Glow", "amount", [](Glow& g) { return g.amount; },
            [](Glow& g, float v) { g.amount = v; });
        animator.SetController(AnimatorController::FromJson(kCar, "car.json"));
    }
    // In 16ths of a second, exact in binary.
    void Advance(double seconds) { rig.RunFor(seconds, 1.0 / 16); }
    glm::vec3 Body() const { return body.GetTransform().LocalPosition(); }

    // Must stay the first member: members are initialized in the order they are declared, and the
    // objects below need a running runtime. For the same reason car comes before body, and body
    // before flag and glow.
    Testing::TestRuntime rig;
    SceneObject& car;
    SceneObject& body;
    SceneObject& flag;
    Glow& glow;
    Listener& listener;
    Animator& animator;
};

TEST(AnimationCurveTest, LinearAndSmoothCurvesPassThroughTheirKeys) {
    const std::vector<Keyframe> keys{{0, 0}, {1, 2}, {3, 0}};
    AnimationCurve linear(keys, TangentMode::Linear);
    AnimationCurve smooth(keys, TangentMode::Smooth);
    for (const auto& curve : {linear, smooth}) {
        // Outside its keys a curve holds the nearest key's value: time -1 gives the first key's 0
        // and time 9 the last key's 0.
        EXPECT_EQ(curve.Evaluate(-1), 0);
        EXPECT_EQ(curve.Evaluate(1), 2);
        EXPECT_EQ(curve.Evaluate(3), 0);
        EXPECT_EQ(curve.Evaluate(9), 0);
    }
    // Half way from (0, 0) to (1, 2) is 1, and time 2 is half way from (1, 2) down to (3, 0),
    // which is 1 again.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(linear.Evaluate(2), 1);
    // The smooth one is flat at the ends, so it starts slower than the line and peaks at the key.
    EXPECT_LT(smooth.Evaluate(0.1f), linear.Evaluate(0.1f));
    // Just before and just after the peak the smooth curve must not swing above the key's value of
    // 2.
    EXPECT_LE(smooth.Evaluate(0.9f), 2.0f);
    EXPECT_LE(smooth.Evaluate(1.1f), 2.0f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 1.0f);  // symmetric about the peak's slope of 0
    // Key times have to rise strictly, so two keys at time 0 are refused, and so is a curve
    // without keys.
    EXPECT_THROW(AnimationCurve({{0, 0}, {0, 1}}, TangentMode::Linear), ArgumentException);
    EXPECT_THROW(AnimationCurve({}, TangentMode::Linear), ArgumentException);
}

// Each case pairs faulty JSON with a part of the message it must cause, usually the path to the
// field, with indices counted from 0. The number 1e999 is too large for a double and counts as
// malformed JSON. The "wavy" case has an empty key list too, yet the tangents are what gets
// reported.
TEST(AnimationJsonTest, BadContentNamesTheSourceAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    } clips[] = {
        {"{", "jump.json: malformed JSON"},
        {R"({"loop": 1e999})", "jump.json: malformed JSON"},
        {R"({"curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})",
         "jump.json: curves[0].property: 'localPosition.w' is not"},
        {R"({"curves": [{"property": "active", "keys": [[0, 1], [1]]}]})",
         "curves[0].keys[1]: should be [time, value]"},
        {R"({"curves": [{"property": "active", "keys": [[1, 1], [0, 0]]}]})",
         "curves[0].keys: Curve keys must rise"},
        {R"({"curves": [{"property": "active", "keys": [], "tangents": "wavy"}]})",
         "curves[0].tangents"},
        {R"({"loop": 1})", "loop: should be true or false"},
        {R"({"events": [{"time": 1}]})", "events[0].function: is missing"},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.json);
        try {
            AnimationClip::FromJson(c.json, "jump.json");
            // Reached only if the load did not throw; an exception of another type escapes the
            // catch and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const LoadException& error) {
            EXPECT_THAT(error.PlainMessage(), HasSubstr(c.message));
        }
    }
    Case controllers[] = {
        {R"({"states": []})", "car.json: states: needs at least one state"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: needs a condition or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "Go"}]}]})",
         "transitions[0].conditions[0].parameter: no parameter named 'Go'"},
        {R"({"states": [{"name": "A", "clip": "Missing"}]})",
         "states[0].clip: no clip named 'Missing'"},
        {R"({"states": [{"name": "A", "clip": {"length": -1}}]})", "states[0].clip.length"},
    };
    for (const auto& c : controllers) {
        SCOPED_TRACE(c.json);
        EXPECT_THROW(
            {
                try {
                    AnimatorController::FromJson(c.json, "car.json");
                } catch (const LoadException& error) {
                    EXPECT_THAT(error.PlainMessage(), HasSubstr(c.message));
                    // Thrown on after the message check, so that EXPECT_THROW still sees the
                    // exception; a load that succeeds fails there.
                    throw;
                }
            },
            LoadException);
    }
}

TEST(AnimationJsonTest, ClipsReadTheirFieldsAndNamedClipsComeFromTheSource) {
    auto clip = AnimationClip::FromJson(R"({"name": "Wave", "curves": [
        {"path": "A/B", "property": "localEulerAngles.z", "tangents": "smooth",
         "keys": [[0, 0], [0.75, 90]]}],
        "events": [{"time": 1.5, "function": "Late"}, {"time": 0.25, "function": "Early"}]})");
    EXPECT_EQ(clip->name, "Wave");
    EXPECT_FALSE(clip->loop);
    // No length is given, so the later of the last key at 0.75 and the last event at 1.5 sets it.
    EXPECT_EQ(clip->length, 1.5f) << "the last key or event";
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].kind, AnimatedProperty::LocalEulerAngles);
    // Axes count from 0, so z is 2.
    EXPECT_EQ(clip->curves[0].axis, 2);
    EXPECT_EQ(clip->curves[0].curve.Mode(), TangentMode::Smooth);
    // The JSON lists "Late" first; loading puts the events in order of time.
    EXPECT_EQ(clip->events[0].function, "Early");

    // The lookup gives null for unknown names. State B has no clip at all, which is allowed and
    // doesn't count as a missing one.
    auto controller = AnimatorController::FromJson(
        R"({"states": [{"name": "A", "clip": "Wave"}, {"name": "B"}]})", "c",
        [&](std::string_view name) { return name == "Wave" ? clip : nullptr; });
    EXPECT_EQ(controller->states[0].clip, clip);
    // Without a "defaultState" the first state is the one to start in.
    EXPECT_EQ(controller->defaultState, 0);
}

TEST_F(AnimatorTest, TriggersAreTakenByTheTransitionAndExitTimeReturns) {
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    Advance(0.25);
    EXPECT_FLOAT_EQ(Body().y, 0.5f);
    animator.SetTrigger("Jump");
    // This frame takes the transition and enters Jump at time 0. The next 0.25 s are therefore
    // half of its 0.5 s clip: y is half of 2 and the glow half of 1.
    rig.Frame(1.0 / 16);
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    Advance(0.25);
    EXPECT_FLOAT_EQ(Body().y, 1.0f);
    EXPECT_FLOAT_EQ(glow.amount, 0.5f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    Advance(0.25);  // the clip's end: normalized time 1
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // Jump's last frame still writes its end values before Idle takes over. Idle has a curve for
    // the body's height but none for the glow, so the glow keeps its 1.
    EXPECT_FLOAT_EQ(glow.amount, 1.0f) << "what only Jump animates stays where Jump left it";
    Advance(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "the trigger was used up";

    // Set and reset with no frame between them, so no transition ever sees the trigger.
    animator.SetTrigger("Jump");
    animator.ResetTrigger("Jump");
    Advance(0.25);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolsCrossFadeAndAnyStateTransitionsWin) {
    Advance(0.5);  // Idle at its peak: y = 1
    animator.SetBool("Right", true);
    EXPECT_TRUE(animator.GetBool("Right"));
    // The fade starts in this frame with none of its 0.25 s used up, so the 0.125 s that follow
    // are exactly half of it.
    rig.Frame(1.0 / 16);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_EQ(animator.NextStateName(), "Slide");
    Advance(0.125);  // half of the fade: x goes from its rest of 0 half way to Slide's 4
    EXPECT_FLOAT_EQ(Body().x, 2.0f);
    Advance(0.125);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "Slide");
    // Slide's time already runs during the fade: 0.25 s at speed 2 is 0.5 of its length of 1.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f) << "Slide plays at twice the speed";
    EXPECT_FLOAT_EQ(Body().x, 4.0f);

    animator.SetBool("Right", false);
    // The way back has no duration, so a single frame completes it.
    rig.Frame(1.0 / 16);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetBool("Back", true);
    rig.Frame(1.0 / 16);
    EXPECT_EQ(animator.CurrentStateName(), "Crush");
    Advance(0.25);
    EXPECT_FLOAT_EQ(body.GetTransform().LocalScale().y, 0.25f);
    // The "active" curve reaches 0 at 0.1 s and holds it, so at 0.25 s the flag is off.
    EXPECT_FALSE(flag.ActiveSelf());
    // Back is still true, so the transition from any state stays open; taking it again would
    // restart Crush.
    Advance(0.5);
    EXPECT_EQ(animator.CurrentStateName(), "Crush") << "no transition from any state to itself";

    // An unknown name and a trigger call on a bool parameter are both misuse: neither throws nor
    // changes Right, and the two calls leave two lines in the log.
    animator.SetBool("Missing", true);
    animator.SetTrigger("Right");
    EXPECT_EQ(animator.GetBool("Right"), false);
    EXPECT_EQ(std::count_if(rig.Lines().begin(), rig.Lines().end(),
                            [](const std::string& line) {
                                return line.find("parameter") != std::string::npos;
                            }),
              2);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    Advance(3.5);  // Idle loops: ticks at 0.25, 1.25, 2.25 and 3.25
    EXPECT_THAT(listener.heard, ElementsAre("Tick::0:7", "Tick::0:7", "Tick::0:7", "Tick::0:7"));
    listener.heard.clear();

    // Jumping again from the start lands again.
    animator.Play("Jump", 0.5f);
    Advance(0.25);
    // Crush has no events and serves only to leave Jump, so that the next Play enters it anew.
    animator.Play("Crush");
    Advance(0.5);
    animator.Play("Jump");
    // Reaches the landing at 0.5 s. Any time left for Idle after that is too short for its Tick at
    // 0.25, so the list holds landings only.
    Advance(0.5);
    EXPECT_THAT(listener.heard, ElementsAre("Landed:hard:0.5:0", "Landed:hard:0.5:0"));
}

TEST_F(AnimatorTest, AnEventAtTheStartFiresOnEntryAndUnhandledOnesWarn) {
    auto controller = AnimatorController::FromJson(R"({"states": [
        {"name": "Flash", "clip": {"loop": true, "length": 0.5,
         "events": [{"time": 0, "function": "Tick"}, {"time": 0.1, "function": "Nobody"}]}},
        {"name": "Hold", "clip": {"events": [{"time": 0.5, "function": "Landed"}]}}]})");
    animator.SetController(controller);
    rig.Frame(1.0 / 16);
    EXPECT_THAT(listener.heard, ElementsAre("Tick::0:0"));
    Advance(0.5);
    EXPECT_EQ(listener.heard.size(), 2u) << "and at the start of the next pass";
    // At most 0.5625 s have run. The event at 0.1 has been passed once, and the second pass would
    // reach it only at 0.6, hence one warning.
    EXPECT_EQ(std::count_if(rig.Lines().begin(), rig.Lines().end(),
                            [](const std::string& line) {
                                return line.find("nothing handles the event 'Nobody'") !=
                                       std::string::npos;
                            }),
              1);
    // An event without a handler is a warning and must not count as an error.
    EXPECT_TRUE(rig.Errors().empty());

    // A clip that holds its end fires its last event once, however long it stays.
    listener.heard.clear();
    animator.Play("Hold");
    Advance(2);
    EXPECT_THAT(listener.heard, ElementsAre("Landed::0:0"));
    // Hold's length is 0.5, taken from its event, so 2 s are 4 lengths: normalized time keeps
    // counting past 1 even though the clip doesn't loop.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 4.0f);
}

TEST_F(AnimatorTest, AnimatesOnlyWhileRunningAndSurvivesItsTargetsGoing) {
    Advance(0.25);
    car.SetActive(false);
    // Time spent inactive doesn't count: had Idle gone on, it would be at its peak of 1 instead of
    // 0.5.
    Advance(0.25);
    car.SetActive(true);
    EXPECT_FLOAT_EQ(Body().y, 0.5f);
    // Crush's curves now point at objects that are gone; the states must still change, and without
    // errors. The fixture's body reference can't be used from here on, so the remaining checks ask
    // only the animator and the log.
    SceneObject::DestroyImmediate(body);
    animator.SetBool("Back", true);
    Advance(0.5);
    EXPECT_EQ(animator.CurrentStateName(), "Crush");
    EXPECT_TRUE(rig.Errors().empty());
}

}  // namespace
