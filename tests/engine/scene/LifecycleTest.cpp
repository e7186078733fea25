/*
 * Drives small scenes through frames of chosen length and checks which component hooks run, in
 * what order, and what is left after destruction or an exception. Recorder turns its hooks into
 * text entries and sends them through the shared journal pointer, which the fixture aims at its
 * own log for the length of one test. Tests that go in stages clear the log in between, so each
 * comparison covers one stage. Physics steps come every 0.02 s of scaled time, and frame lengths
 * are picked to include or avoid one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Null while no LifecycleTest exists, so writers check it before use.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives, as "name:Hook".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(Name() + ":" + hook);
    }
};

class Idle : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { journal = &log; }
    // Runs before the members go: rig is destroyed next and log after it, so hooks that fire while
    // the runtime is torn down find null and write nothing.
    ~LifecycleTest() override { journal = nullptr; }
    std::vector<std::string> log;
    Testing::TestRuntime rig;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFramesAndPhysicsSteps) {
    SceneObject::Create("A").AddComponent<Recorder>();
    EXPECT_THAT(log, ElementsAre("A:Awake", "A:OnEnable"));
    log.clear();

    rig.Frame(0.02);  // exactly one physics step
    EXPECT_THAT(log, ElementsAre("A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"));
    log.clear();

    // The clock stands at 0.03 after this frame, short of the next step at 0.04.
    rig.Frame(0.01);  // no physics step this frame
    EXPECT_THAT(log, ElementsAre("A:Update", "A:LateUpdate"));
    log.clear();

    rig.Frame(0.05);  // 0.08 in all: steps at 0.04, 0.06 and 0.08
    EXPECT_THAT(log, ElementsAre("A:FixedUpdate", "A:FixedUpdate", "A:FixedUpdate", "A:Update",
                                 "A:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndDisableGoesDownTheTree) {
    SceneObject& parent = SceneObject::Create("P");
    // Switched off before the component is added: on an active object AddComponent runs Awake and
    // OnEnable at once.
    parent.SetActive(false);
    parent.AddComponent<Recorder>();
    SceneObject::Create("C", &parent.GetTransform()).AddComponent<Recorder>();
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"));
    log.clear();

    parent.SetActive(false);
    EXPECT_THAT(log, ElementsAre("P:OnDisable", "C:OnDisable"));
    log.clear();
    // Even with the 0.005 s frame below, the clock stays short of the first physics step at 0.02,
    // so no FixedUpdate shows up in the lists.
    rig.Frame(0.001);
    EXPECT_TRUE(log.empty()) << "a component that never ran gets no Start";

    // The second activation brings OnEnable but no second Awake, and both objects are enabled
    // before either gets its Start in the next frame.
    parent.SetActive(true);
    rig.Frame(0.005);
    EXPECT_THAT(log, ElementsAre("P:OnEnable", "C:OnEnable", "P:Start", "C:Start", "P:Update",
                                 "C:Update", "P:LateUpdate", "C:LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorUpdates) {
    SceneObject& object = SceneObject::Create("A");
    object.SetActive(false);
    // Added while the object is inactive, so that SetEnabled(false) takes hold before activation;
    // otherwise OnEnable would already have run.
    auto& recorder = object.AddComponent<Recorder>();
    recorder.SetEnabled(false);
    object.SetActive(true);
    rig.Frame(0.001);
    EXPECT_THAT(log, ElementsAre("A:Awake"));
    log.clear();
    recorder.SetEnabled(true);
    rig.Frame(0.005);
    EXPECT_THAT(log, ElementsAre("A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEndAndHandlesThenReadEmpty) {
    SceneObject& parent = SceneObject::Create("P");
    parent.AddComponent<Recorder>();
    auto& child = SceneObject::Create("C", &parent.GetTransform()).AddComponent<Recorder>();
    Handle<SceneObject> parentHandle(parent);
    Handle<Recorder> childHandle(child);
    // Gets Start out of the way, so the list below holds only the last frame's hooks.
    rig.Frame();
    log.clear();

    SceneObject::Destroy(parent);
    EXPECT_TRUE(parentHandle) << "still alive until the end of the frame";
    rig.Frame(0.001);
    // An object marked for destruction still gets its full frame. Then OnDisable goes through the
    // whole tree, parent first, before the first OnDestroy.
    EXPECT_THAT(log, ElementsAre("P:Update", "C:Update", "P:LateUpdate", "C:LateUpdate",
                                 "P:OnDisable", "C:OnDisable", "P:OnDestroy", "C:OnDestroy"));
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_THROW(childHandle->Name(), MissingReferenceException);
    EXPECT_EQ(rig.runtime().Scenes().ObjectCount(), 0);
}

// Destroys its own object from inside its Update: safe, the memory outlives the hook.
class SelfDestroyer : public Component {
public:
    void Update() override {
        SceneObject::DestroyImmediate(Owner());
        if (journal) journal->push_back(Owner().IsDestroyed() ? "destroyed" : "alive");
    }
};

TEST_F(LifecycleTest, DestroyingItselfInsideAHookIsSafe) {
    SceneObject::Create("A").AddComponent<SelfDestroyer>();
    // The second frame shows that a destroyed component gets no further Update: the log still has
    // a single entry.
    rig.Frames(2);
    EXPECT_THAT(log, ElementsAre("destroyed"));
}

class Thrower : public Component {
public:
    void Update() override { throw InvalidOperationException("broken update"); }
};

TEST_F(LifecycleTest, AnExceptionInOneHookIsLoggedAndTheFrameGoesOn) {
    SceneObject::Create("Bad").AddComponent<Thrower>();
    SceneObject::Create("Good").AddComponent<Recorder>();
    rig.Frame();
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], ::testing::HasSubstr("broken update"));
    EXPECT_THAT(log, ::testing::Contains("Good:Update"));
    EXPECT_EQ(rig.runtime().ErrorCount(), 1);
}

TEST_F(LifecycleTest, PauseFocusAndQuitReachRunningComponents) {
    SceneObject::Create("A").AddComponent<Recorder>();
    SceneObject& off = SceneObject::Create("Off");
    off.AddComponent<Recorder>();
    // Off has already been awake and enabled, so what keeps it out of the list below is being
    // inactive, not being new.
    off.SetActive(false);
    log.clear();
    rig.runtime().SetPaused(true);
    rig.runtime().SetPaused(true);  // no change, no call
    rig.runtime().SetFocused(false);
    rig.runtime().SetPaused(false);
    rig.runtime().Quit();
    rig.runtime().Quit();
    EXPECT_THAT(log, ElementsAre("A:Pause", "A:Blur", "A:Resume", "A:Quit"));
}

TEST_F(LifecycleTest, TimeScaleStopsScaledTimeAndPhysicsButNotUnscaledTime) {
    rig.runtime().SetTimeScale(0);
    SceneObject::Create("A").AddComponent<Recorder>();
    // Unscaled time adds up to 3 * 0.05 = 0.15, while scaled time grows by 0 a frame and stays
    // exactly 0.
    rig.Frames(3, 0.05);
    const Time& time = rig.runtime().GetTime();
    EXPECT_EQ(time.time, 0);
    EXPECT_DOUBLE_EQ(time.unscaledTime, 0.15);
    EXPECT_THAT(log, ::testing::Not(::testing::Contains("A:FixedUpdate")));
}

TEST_F(LifecycleTest, ALongFrameCountsAsATenthOfASecond) {
    rig.Frame(3.0);
    // The cap applies to the frame's delta; the real-time clock keeps the full 3 s.
    EXPECT_DOUBLE_EQ(rig.runtime().GetTime().deltaTime, 0.1);
    EXPECT_DOUBLE_EQ(rig.runtime().GetTime().realtimeSinceStartup, 3.0);
}

TEST_F(LifecycleTest, TheDestroyTokenFiresWhenTheComponentGoes) {
    auto& idle = SceneObject::Create("A").AddComponent<Idle>();
    // Held by value, so it can still be asked once its component is gone.
    CancellationToken token = idle.DestroyToken();
    EXPECT_FALSE(token.IsCancellationRequested());
    SceneObject::DestroyImmediate(idle.Owner());
    EXPECT_TRUE(token.IsCancellationRequested());
}

}  // namespace
